// The window modes as an X11 window manager sees them: under a display of
// its own (xvfb_main.cpp) with openbox managing the window.

#include "core/channels/method_channel.h"
#include "core/media/media_fullscreen_registry.h"
#include "desktop/desktop_window_service.h"
#include "desktop/quick_window_manager.h"
#include "desktop/x11/x11_window_hints.h"
#include "support/run_task.h"

#include <QProcess>
#include <QQuickWindow>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

TEST(DesktopWindowServiceX11Test, TheWindowManagerSeesMaximisedOnTopAndSkipTaskbar) {
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty()) GTEST_SKIP() << "openbox is not installed";
    QProcess windowManager;
    windowManager.start(openbox, {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(windowManager.waitForStarted());
    // A window mapped before the window manager runs would miss its requests.
    const auto managed = [] {
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return xprop.waitForFinished() && xprop.readAllStandardOutput().contains("window id");
    };
    ASSERT_TRUE(spinUntil(managed, 60s)) << "openbox took the display";

    quorvinel::MethodChannel::setHandler("quorvinel/window_safety",
                                         [](const QString&, const QVariant&) -> quorvinel::Task<QVariant> { co_return true; });
    QQuickWindow window;
    quorvinel::QuickWindowManager manager(&window);
    quorvinel::DesktopWindowService service;
    service.setWindowManager(&manager);
    service.setTrayAvailable([] { return true; });
    service.setProcessExit([](int) {});
    const auto hasState = [&](const char* atom) { return quorvinel::x11::netWmState(&window).contains(atom); };

    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return hasState("_NET_WM_STATE_MAXIMIZED_VERT") && hasState("_NET_WM_STATE_MAXIMIZED_HORZ"); }, 60s))
        << "a normal start ends maximised";

    runTask(service.enterCompactPlayerMode());
    EXPECT_TRUE(spinUntil([&] { return hasState("_NET_WM_STATE_ABOVE") && !hasState("_NET_WM_STATE_MAXIMIZED_VERT"); }, 30s));
    EXPECT_TRUE(spinUntil([&] { return window.size() == QSize(460, 278); }, 30s)) << window.width() << "x" << window.height();

    runTask(service.exitCompactPlayerMode());
    EXPECT_TRUE(spinUntil([&] { return !hasState("_NET_WM_STATE_ABOVE") && hasState("_NET_WM_STATE_MAXIMIZED_VERT"); }, 30s))
        << "maximised again, no longer on top";

    // Skip-taskbar on a shown window goes through the window manager.
    manager.setSkipTaskbar(true);
    EXPECT_TRUE(spinUntil([&] { return hasState("_NET_WM_STATE_SKIP_TASKBAR"); }, 30s));
    manager.setSkipTaskbar(false);
    EXPECT_TRUE(spinUntil([&] { return !hasState("_NET_WM_STATE_SKIP_TASKBAR"); }, 30s));

    // The state to come back to is the one the window has taken from the
    // window manager's answer, which may trail the property by a moment.
    ASSERT_TRUE(spinUntil([&] { return window.windowStates() == Qt::WindowMaximized; }, 30s))
        << int(window.windowStates());
    runTask(service.hideToBackground());
    EXPECT_FALSE(window.isVisible());
    runTask(service.showAndFocus());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(spinUntil([&] { return hasState("_NET_WM_STATE_MAXIMIZED_VERT"); }, 30s)) << "shown in the state it had";
    EXPECT_FALSE(hasState("_NET_WM_STATE_SKIP_TASKBAR"));
    // And the window has taken that answer: a full screen asked for before
    // it has is asked for from the state it had while hidden, and the window
    // manager keeps the maximised atoms beside full screen.
    ASSERT_TRUE(spinUntil([&] { return window.windowStates() == Qt::WindowMaximized; }, 30s))
        << int(window.windowStates());

    // A player's media full screen: the window manager sees full screen
    // while the token is held, then the maximised window again.
    const int token = quorvinel::MediaFullscreenRegistry::instance().acquire();
    EXPECT_TRUE(spinUntil([&] { return hasState("_NET_WM_STATE_FULLSCREEN"); }, 30s));
    // The window's own state follows the window manager's answer.
    EXPECT_TRUE(spinUntil([&] { return window.windowStates() == Qt::WindowFullScreen; }, 30s))
        << int(window.windowStates());
    quorvinel::MediaFullscreenRegistry::instance().release(token);
    EXPECT_TRUE(spinUntil([&] { return !hasState("_NET_WM_STATE_FULLSCREEN") && hasState("_NET_WM_STATE_MAXIMIZED_VERT"); }, 30s))
        << "out of full screen, maximised as before";
    EXPECT_TRUE(spinUntil([&] { return window.windowStates() == Qt::WindowMaximized; }, 30s))
        << int(window.windowStates());

    // The compact window asked for from the full-screen player: neither full
    // screen nor maximised, at its own size; then back to maximised.
    // Full screen, maximised kept or not: when the window manager had taken
    // both the way out of full screen and this way back in before the window
    // read its answer, the window reads one unchanged full-screen state and
    // keeps what it asked for (maximised and full screen).
    const int fullToken = quorvinel::MediaFullscreenRegistry::instance().acquire();
    ASSERT_TRUE(spinUntil([&] { return (window.windowStates() & Qt::WindowFullScreen) && hasState("_NET_WM_STATE_FULLSCREEN"); }, 30s))
        << int(window.windowStates());
    runTask(service.enterCompactPlayerMode());
    EXPECT_TRUE(spinUntil([&] {
        return hasState("_NET_WM_STATE_ABOVE") && !hasState("_NET_WM_STATE_FULLSCREEN")
               && !hasState("_NET_WM_STATE_MAXIMIZED_VERT") && window.size() == QSize(460, 278);
    }, 30s)) << window.width() << "x" << window.height() << " " << quorvinel::x11::netWmState(&window).join(' ').toStdString();
    quorvinel::MediaFullscreenRegistry::instance().release(fullToken);
    runTask(service.exitCompactPlayerMode());
    EXPECT_TRUE(spinUntil([&] { return !hasState("_NET_WM_STATE_ABOVE") && hasState("_NET_WM_STATE_MAXIMIZED_VERT"); }, 30s))
        << "maximised again";

    // A button held at the X server, as the views' long presses ask it.
    EXPECT_EQ(quorvinel::x11::pointerButtonDown(), std::optional<bool>(false));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (!xdotool.isEmpty()) {
        EXPECT_EQ(QProcess::execute(xdotool, {QStringLiteral("mousedown"), QStringLiteral("1")}), 0);
        EXPECT_EQ(quorvinel::x11::pointerButtonDown(), std::optional<bool>(true));
        EXPECT_EQ(QProcess::execute(xdotool, {QStringLiteral("mouseup"), QStringLiteral("1")}), 0);
        EXPECT_EQ(quorvinel::x11::pointerButtonDown(), std::optional<bool>(false));
    }

    quorvinel::MethodChannel::removeHandler("quorvinel/window_safety");
    windowManager.terminate();
    windowManager.waitForFinished();
}
