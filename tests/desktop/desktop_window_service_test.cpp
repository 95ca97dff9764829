#include "core/channels/method_channel.h"
#include "core/media/media_fullscreen_registry.h"
#include "desktop/desktop_tray_service.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "desktop/desktop_window_service.h"
#include "desktop/quick_window_manager.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QQuickWindow>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::DesktopWindowService;
using quorvinel::MediaFullscreenRegistry;
using quorvinel::MethodChannel;
using quorvinel::Task;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;

namespace {

class FakeWindow : public quorvinel::WindowManager {
public:
    QStringList calls;
    bool fullScreen = false, maximized = false, minimized = false, visible = false, preventClose = false;

    bool isFullScreen() const override { return fullScreen; }
    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool isVisible() const override { return visible; }
    void setFullScreen(bool on) override { calls << QStringLiteral("fullScreen:%1").arg(on); fullScreen = on; }
    void maximize() override { calls << "maximize"; maximized = true; }
    void unmaximize() override { calls << "unmaximize"; maximized = false; }
    void restore() override { calls << "restore"; minimized = false; }
    void minimize() override { calls << "minimize"; minimized = true; }
    void setSize(QSize s) override { calls << QStringLiteral("size:%1x%2").arg(s.width()).arg(s.height()); }
    void setMinimumSize(QSize s) override { calls << QStringLiteral("min:%1x%2").arg(s.width()).arg(s.height()); }
    void center() override { calls << "center"; }
    void setSkipTaskbar(bool skip) override { calls << QStringLiteral("skipTaskbar:%1").arg(skip); }
    void setTitle(const QString& title) override { calls << "title:" + title; }
    void show() override { calls << "show"; visible = true; }
    void hide() override { calls << "hide"; visible = false; }
    void focus() override { calls << "focus"; }
    void setPreventClose(bool on) override { calls << QStringLiteral("preventClose:%1").arg(on); preventClose = on; }
    void close() override { calls << "close"; visible = false; }
    std::optional<QRect> bounds() const override { return geometry; }
    void setPosition(QPoint p) override { calls << QStringLiteral("pos:%1,%2").arg(p.x()).arg(p.y()); }
    std::optional<QRect> geometry = QRect(40, 30, 1280, 820);
};

struct WindowFixture : ::testing::Test {
    FakeWindow window;
    DesktopWindowService service;
    int fits = 0;
    QList<int> exits;
    bool tray = true;

    void SetUp() override {
        service.setWindowManager(&window);
        service.setTrayAvailable([this] { return tray; });
        service.setProcessExit([this](int code) { exits << code; });
        MethodChannel::setHandler("quorvinel/window_safety", [this](const QString&, const QVariant&) -> Task<QVariant> {
            ++fits;
            co_return QVariant(true);
        });
    }
    void TearDown() override { MethodChannel::removeHandler("quorvinel/window_safety"); }
};

const QStringList kSetUp = {"preventClose:1", "size:1280x820", "center", "min:720x480", "skipTaskbar:0", "title:Quorvinel"};

}  // namespace

TEST_F(WindowFixture, NormalStartConfiguresThenShowsFocusesAndMaximises) {
    window.maximized = true;
    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("maximize"); }));
    QStringList expected = {"preventClose:1", "unmaximize"};
    expected += kSetUp.mid(1);
    expected += {"skipTaskbar:0", "show", "focus", "fullScreen:0", "maximize"};
    EXPECT_EQ(window.calls, expected);
    EXPECT_EQ(fits, 0) << "a maximised window is not fitted";

    // A second call does nothing, whatever its flag.
    window.calls.clear();
    runTask(service.ensureInitialized(true));
    EXPECT_TRUE(window.calls.isEmpty());
}

TEST_F(WindowFixture, HiddenStartHidesToTrayOrMinimisesWithoutOne) {
    runTask(service.ensureInitialized(true));
    ASSERT_TRUE(spinUntil([&] { return window.calls.contains("hide"); }));
    EXPECT_EQ(window.calls, kSetUp + QStringList({"skipTaskbar:1", "hide"}));

    FakeWindow other;
    DesktopWindowService noTray;
    noTray.setWindowManager(&other);
    noTray.setTrayAvailable([] { return false; });
    runTask(noTray.ensureInitialized(true));
    EXPECT_EQ(other.calls.mid(kSetUp.size()), QStringList({"show", "minimize"}));
}

TEST_F(WindowFixture, ShowAndFocusFitsUnlessMaximisedOrInMediaFullScreen) {
    runTask(service.showAndFocus(false));
    EXPECT_EQ(fits, 1);
    window.maximized = true;
    runTask(service.showAndFocus(false));
    EXPECT_EQ(fits, 1);

    window.maximized = false;
    const int token = MediaFullscreenRegistry::instance().acquire();
    window.calls.clear();
    runTask(service.showAndFocus(false));
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"})) << "full screen stays as it is";
    EXPECT_EQ(fits, 1);
    MediaFullscreenRegistry::instance().release(token);
}

// Closing drives the real window under the offscreen platform: the manager
// turns the close into a request, and the service decides.
struct RealWindowFixture : WindowFixture {
    QQuickWindow quickWindow;
    quorvinel::QuickWindowManager manager{&quickWindow};
    quorvinel::test::FakeClock clock;

    void SetUp() override {
        WindowFixture::SetUp();
        service.setWindowManager(&manager);
        runTask(service.ensureInitialized(false));
        ASSERT_TRUE(spinUntil([&] { return quickWindow.isVisible(); }));
    }
};

TEST_F(RealWindowFixture, TheSystemTitleBarIsHidden) {
    EXPECT_TRUE(quickWindow.flags().testFlag(Qt::FramelessWindowHint)) << "the app draws its own window buttons";
    manager.setTitleBarHidden(false);
    EXPECT_FALSE(quickWindow.flags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(RealWindowFixture, CloseHidesToTrayUntilExitThenProcessEnds) {
    EXPECT_FALSE(quickWindow.close()) << "the window stays";
    ASSERT_TRUE(spinUntil([&] { return !quickWindow.isVisible(); }));
    clock.advance(1000ms);
    EXPECT_TRUE(exits.isEmpty()) << "hidden to the tray, still running";

    runTask(service.showAndFocus());
    EXPECT_TRUE(quickWindow.isVisible());
    runTask(service.exitApplication());
    EXPECT_FALSE(quickWindow.isVisible()) << "exit closes the window for real";
    clock.advance(349ms);
    EXPECT_TRUE(exits.isEmpty()) << "the process ends 350 ms after the close";
    clock.advance(1ms);
    EXPECT_EQ(exits, QList<int>({0}));
}

TEST_F(RealWindowFixture, CloseWithoutTrayExits) {
    tray = false;
    quickWindow.close();
    clock.advance(350ms);
    EXPECT_EQ(exits, QList<int>({0}));
}

TEST_F(WindowFixture, MessagesCompactModeNarrowsTheWindowAndRestoresIt) {
    runTask(service.enterMessagesCompactMode());
    EXPECT_TRUE(service.isMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "fullScreen:0", "min:380x620", "size:430x820", "focus"}));
    EXPECT_EQ(fits, 1);
    // Entering again only brings the window up.
    window.calls.clear();
    runTask(service.enterMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"skipTaskbar:0", "show", "focus"}));

    window.calls.clear();
    runTask(service.exitMessagesCompactMode());
    EXPECT_FALSE(service.isMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"min:720x480", "fullScreen:0", "size:1280x820", "pos:40,30", "skipTaskbar:0",
                                         "show", "focus"}));
    EXPECT_EQ(fits, 2);

    // A maximised window comes back maximised, without a fit.
    window.maximized = true;
    runTask(service.enterMessagesCompactMode());
    EXPECT_TRUE(window.calls.contains("unmaximize"));
    window.calls.clear();
    runTask(service.exitMessagesCompactMode());
    EXPECT_EQ(window.calls, QStringList({"min:720x480", "fullScreen:0", "maximize", "skipTaskbar:0", "show", "focus"}));
    EXPECT_EQ(fits, 3);
}

TEST_F(WindowFixture, FollowsMediaFullScreen) {
    runTask(service.ensureInitialized(false));
    ASSERT_TRUE(spinUntil([&] { return window.maximized; }));
    window.calls.clear();
    const int a = MediaFullscreenRegistry::instance().acquire();
    const int b = MediaFullscreenRegistry::instance().acquire();
    ASSERT_TRUE(spinUntil([&] { return window.fullScreen; }));
    MediaFullscreenRegistry::instance().release(a);
    EXPECT_TRUE(window.fullScreen) << "one token is still held";
    MediaFullscreenRegistry::instance().release(b);
    ASSERT_TRUE(spinUntil([&] { return !window.fullScreen; }));
    EXPECT_TRUE(window.maximized);
    EXPECT_EQ(service.revision(), 2);
}

TEST(DesktopTrayTest, MenuKeysCallTheirActionsAndTheMenuFollowsTheLanguage) {
    quorvinel::test::TempAppData appData;
    quorvinel::resetServicesForTesting();
    quorvinel::PreferencesStore::resetInstanceForTesting();
    quorvinel::DesktopTrayService tray;
    QStringList called;
    tray.setActions([&] { called << "show"; }, [&] { called << "hide"; }, [&] { called << "exit"; });
    runTask(tray.ensureInitialized());
    ASSERT_TRUE(tray.isInitialized());
    QStringList labels;
    for (QAction* action : tray.menu()->actions()) {
        if (action->isSeparator()) labels << "-";
        else labels << action->text();
    }
    EXPECT_EQ(labels, QStringList({"Открыть Quorvinel", "Скрыть в фон", "-", "Выйти"}));
    EXPECT_EQ(tray.trayIcon()->toolTip(), "Quorvinel работает в фоне");
    for (QAction* action : tray.menu()->actions()) {
        if (!action->isSeparator()) action->trigger();
    }
    tray.activateMenuKey("unknown");
    EXPECT_EQ(called, QStringList({"show", "hide", "exit"}));

    // Without an icon file the stand-in is painted at whatever size is asked.
    for (int side : {16, 22, 48}) {
        const QImage image = tray.trayIcon()->icon().pixmap(side, side).toImage();
        ASSERT_EQ(image.size(), QSize(side, side));
        EXPECT_EQ(image.pixelColor(side / 10, side / 2).name(), "#6c5ce7") << side;
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << side;
    }

    struct Row { const char* language; QStringList labels; const char* tooltip; };
    const Row rows[] = {
        {"en", {"Open Quorvinel", "Hide to background", "-", "Exit"}, "Quorvinel is running in the background"},
        {"uk", {"Відкрити Quorvinel", "Сховати у фон", "-", "Вийти"}, "Quorvinel працює у фоні"},
        {"ru", {"Открыть Quorvinel", "Скрыть в фон", "-", "Выйти"}, "Quorvinel работает в фоне"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        quorvinel::AppSettings::instance().setLocaleCode(row.language);
        QStringList shown;
        for (QAction* action : tray.menu()->actions()) shown << (action->isSeparator() ? "-" : action->text());
        EXPECT_EQ(shown, row.labels);
        EXPECT_EQ(tray.trayIcon()->toolTip(), QString::fromUtf8(row.tooltip));
    }
    quorvinel::resetServicesForTesting();
}
