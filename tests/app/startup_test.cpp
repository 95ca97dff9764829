#include "app_main.h"
#include "core/async/async.h"
#include "core/log/app_log_service.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::Task;
using quorvinel::test::runTask;
using quorvinel::test::spinUntil;
namespace async = quorvinel::async;

TEST(StartupTest, StartHiddenSwitches) {
    struct Case { const char* argument; bool hidden; };
    const Case cases[] = {
        {"--hidden", true},    {"  --HIDDEN  ", true}, {"/Background", true}, {"--background", true},
        {"/hidden", true},     {"-hidden", false},     {"--hidden=1", false}, {"hidden", false},
        {"", false},           {"--hide", false},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvinel::isStartHiddenSwitch(c.argument), c.hidden) << c.argument;
}

namespace {

// Records the order of the steps; loads finish when the test says so.
class RecordingSteps : public quorvinel::StartupSteps {
public:
    QStringList calls;
    bool windowHidden = false;
    Completer<void> tray, settings, theme, frame, environment, delayDone;
    std::chrono::milliseconds waited{0};
    bool failTheme = false;

    Task<void> initLog() override {
        calls << "log";
        co_await async::yieldToLoop();
    }
    void installErrorHooks() override { calls << "hooks"; }
    void initVideoBackend() override { calls << "video"; }
    Task<void> initDesktopWindow(bool startHidden) override {
        calls << (startHidden ? "window:hidden" : "window:shown");
        windowHidden = startHidden;
        co_return;
    }
    Task<void> initTray() override {
        calls << "tray:start";
        co_await tray.task();
        calls << "tray:end";
    }
    Task<void> loadSettings() override {
        calls << "settings:start";
        co_await settings.task();
        calls << "settings:end";
    }
    Task<void> loadTheme() override {
        calls << "theme:start";
        co_await theme.task();
        calls << "theme:end";
        if (failTheme) throw quorvinel::MessageException("theme file broken");
    }
    std::function<void()> onViewTree;
    void startViewTree() override {
        calls << "view";
        if (onViewTree) onViewTree();
    }
    Task<void> firstFrame(bool startHidden) override {
        calls << (startHidden ? "frame:hidden" : "frame:wait");
        if (!startHidden) co_await frame.task();
        calls << "frame";
    }
    Task<void> ensureWebViewEnvironment() override {
        calls << "env:start";
        co_await environment.task();
        calls << "env";
    }
    Task<void> warmUpWebView() override {
        calls << "warmup";
        co_return;
    }
    Task<void> wait(std::chrono::milliseconds duration) override {
        calls << "wait";
        waited = duration;
        co_await delayDone.task();
    }
};

}  // namespace

TEST(StartupTest, StepsRunInOrderAndWarmUpWaitsForFrameEnvironmentAndDelay) {
    RecordingSteps steps;
    steps.failTheme = true;
    auto done = quorvinel::main({"--hidden=1"}, steps);
    ASSERT_TRUE(spinUntil([&] { return steps.calls.contains("theme:start"); }));
    EXPECT_EQ(steps.calls, QStringList({"log", "hooks", "video", "window:shown", "tray:start", "settings:start", "theme:start"}));

    // A failing theme load does not keep the view tree from waiting for the
    // other two loads.
    steps.theme.complete();
    steps.tray.complete();
    quorvinel::test::spinFor(5ms);
    EXPECT_FALSE(steps.calls.contains("view"));
    steps.settings.complete();
    runTask(done);
    const qsizetype view = steps.calls.indexOf("view");
    ASSERT_GE(view, 0);
    EXPECT_GT(view, steps.calls.indexOf("settings:end"));
    EXPECT_GT(view, steps.calls.indexOf("theme:end"));

    // Nothing of the warm-up before the first frame.
    EXPECT_EQ(steps.calls.last(), "frame:wait");
    steps.frame.complete();
    ASSERT_TRUE(spinUntil([&] { return steps.calls.last() == "env:start"; }));
    steps.environment.complete();
    ASSERT_TRUE(spinUntil([&] { return steps.calls.last() == "wait"; }));
    EXPECT_EQ(steps.waited, 900ms);
    EXPECT_FALSE(steps.calls.contains("warmup"));
    steps.delayDone.complete();
    ASSERT_TRUE(spinUntil([&] { return steps.calls.last() == "warmup"; }));
}

TEST(StartupTest, HiddenStartStillReachesItsFirstFrameAndWarmUp) {
    RecordingSteps steps;
    steps.tray.complete();
    steps.settings.complete();
    steps.theme.complete();
    steps.environment.complete();
    steps.delayDone.complete();
    runTask(quorvinel::main({"app", " /HIDDEN "}, steps));
    EXPECT_TRUE(steps.windowHidden);
    ASSERT_TRUE(spinUntil([&] { return steps.calls.contains("warmup"); }));
    EXPECT_TRUE(steps.calls.contains("frame:hidden"));
}

TEST(StartupTest, UncaughtFailuresOfStartedWorkAreLoggedOnceAndTheAppGoesOn) {
    RecordingSteps steps;
    for (auto* done : {&steps.tray, &steps.settings, &steps.theme, &steps.environment, &steps.delayDone}) done->complete();
    steps.onViewTree = [] {
        quorvinel::launch([]() -> Task<void> {
            co_await async::delay(2ms);
            throw quorvinel::MessageException("detached task failed");
        });
        async::singleShot(2ms, qApp, [] { throw quorvinel::StateException("timer failed"); });
    };
    // Before the log is opened its lines go to the console.
    testing::internal::CaptureStderr();
    runTask(quorvinel::main({}, steps));
    quorvinel::test::spinFor(40ms);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(console.count("Uncaught zone error"), 2) << console.toStdString();
    EXPECT_TRUE(console.contains("detached task failed"));
    EXPECT_TRUE(console.contains("timer failed"));
    bool alive = false;
    QTimer::singleShot(1ms, [&] { alive = true; });
    EXPECT_TRUE(spinUntil([&] { return alive; }));
}
