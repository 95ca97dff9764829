// What the start does after the first frame, on an X11 window drawn through
// OpenGL (xvfb_main.cpp): the web engine's start and the floating parts'
// first window each hold the interface thread for a stretch of their own.

#include "core/startup/start_routines.h"
#include "core/ui/scene_float.h"
#include "core/ui/scene_float_native.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QChildEvent>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;
using quorvinel::test::spinUntil;

namespace quorvinel {
namespace {

// Tells whether the web engine had started when a part's window was given
// to the main window.
class OwnWindowWatch final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent*>(event)->child()->isWindowType() &&
            !engineStartedAtWindow) {
            engineStartedAtWindow = DesktopWebViewWarmupService::instance().profile() != nullptr;
        }
        return QObject::eventFilter(watched, event);
    }
    std::optional<bool> engineStartedAtWindow;
};

// Shown in the same stretch as the engine's start, the window's first show
// (a render thread and context of its own) made one wait of the two.
TEST(DesktopStartX11Test, ThePartsWindowIsMadeAheadOnceTheWebEngineHasStarted) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::TempAppData appData;
    test::FakeClock clock;
    QQuickWindow window;
    window.resize(240, 160);
    QQuickItem floats(window.contentItem());
    SceneFloatLayer& layer = SceneFloatLayer::instance();
    layer.setLayer(&floats);
    window.show();
    ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
    const auto ownWindows = [&] { return window.findChildren<SceneFloatNativeWindow*>(Qt::FindDirectChildrenOnly); };
    ASSERT_TRUE(ownWindows().isEmpty());
    OwnWindowWatch watch;
    window.installEventFilter(&watch);

    const auto routines = StartRoutines::instance().inPhase(StartPhase::AfterFirstFrame);
    const auto routine = std::find_if(routines.begin(), routines.end(),
                                      [](const auto& r) { return r.name == "DesktopWebViewWarmupService.warmUp"; });
    ASSERT_NE(routine, routines.end());
    auto run = routine->run();
    ASSERT_TRUE(spinUntil([&] { return ownWindows().size() == 1; })) << "the part's window is made ahead";
    EXPECT_EQ(watch.engineStartedAtWindow, true) << "made before the web engine's start";
    EXPECT_FALSE(QRect(QPoint(0, 0), window.size()).intersects(ownWindows().first()->geometry()));
    EXPECT_EQ(clock.pendingTimers(), 1) << "before the warm-up's wait";

    clock.advance(900ms);
    ASSERT_TRUE(spinUntil([&] { return run.isReady(); }, 60s));
    run.result();
    window.removeEventFilter(&watch);
    layer.setLayer(nullptr);
}

}  // namespace
}  // namespace quorvinel
