#include "app_main.h"
#include "core/async/async.h"
#include "core/log/app_log_service.h"
#include "core/startup/first_frame_gate.h"
#include "core/async/clock.h"
#include "support/fake_clock.h"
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

using quorvinel::StartPhase;
using quorvinel::StartRoutine;
using quorvinel::StartRoutines;

// Records the order of the fixed steps and of the start routines; loads
// finish when the test says so.
class RecordingSteps : public quorvinel::StartupSteps {
public:
    QStringList calls;
    bool windowHidden = false;
    Completer<void> tray, settings, theme, frame, warmUp;
    bool failTheme = false;
    StartRoutines routines;

    RecordingSteps() {
        // Added out of order: the rank decides.
        routines.add({"theme", StartPhase::BeforeFirstFrame, 300, [this] { return load("theme", theme, failTheme); }});
        routines.add({"tray", StartPhase::BeforeFirstFrame, 100, [this] { return load("tray", tray, false); }});
        routines.add({"settings", StartPhase::BeforeFirstFrame, 200, [this] { return load("settings", settings, false); }});
        routines.add({"warmup", StartPhase::AfterFirstFrame, 0, [this] { return load("warmup", warmUp, false); }});
        routines.add({"deferred", StartPhase::Deferred, 0, [this]() -> Task<void> {
                          calls << "deferred";
                          co_return;
                      }});
    }

    Task<void> load(QString name, Completer<void> done, bool fail) {
        calls << name + ":start";
        co_await done.task();
        calls << name + ":end";
        if (fail) throw quorvinel::MessageException(name + " file broken");
    }

    Task<void> initLog() override {
        calls << "log";
        co_await async::yieldToLoop();
    }
    void installErrorHooks() override { calls << "hooks"; }
    void compileViewTree() override { calls << "compile"; }
    void initVideoBackend() override { calls << "video"; }
    Task<void> initDesktopWindow(bool startHidden) override {
        calls << (startHidden ? "window:hidden" : "window:shown");
        windowHidden = startHidden;
        co_return;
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
};

}  // namespace

TEST(StartupTest, StepsRunInOrderAndWorkAfterTheFirstFrameWaitsForIt) {
    RecordingSteps steps;
    steps.failTheme = true;
    testing::internal::CaptureStderr();
    auto done = quorvinel::main({"--hidden=1"}, steps, steps.routines);
    ASSERT_TRUE(spinUntil([&] { return steps.calls.contains("theme:start"); }));
    // The view tree's compile is under way before the window's set-up and
    // the loads, which it does not need.
    EXPECT_EQ(steps.calls,
              QStringList({"log", "hooks", "compile", "video", "window:shown", "tray:start", "settings:start", "theme:start"}));

    // A failing theme load does not keep the view tree from waiting for the
    // other two loads.
    steps.theme.complete();
    steps.tray.complete();
    EXPECT_FALSE(done.isReady());
    EXPECT_FALSE(steps.calls.contains("view"));
    steps.settings.complete();
    runTask(done);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    const qsizetype view = steps.calls.indexOf("view");
    ASSERT_GE(view, 0);
    EXPECT_GT(view, steps.calls.indexOf("settings:end"));
    EXPECT_GT(view, steps.calls.indexOf("theme:end"));
    EXPECT_EQ(console.count("main settings/theme load"), 1) << console.toStdString();
    EXPECT_TRUE(console.contains("theme file broken"));

    // Nothing after the first frame before it; deferred work is the boot
    // sequence's to start.
    EXPECT_EQ(steps.calls.last(), "frame:wait");
    steps.frame.complete();
    ASSERT_TRUE(spinUntil([&] { return steps.calls.last() == "warmup:start"; }));
    steps.warmUp.complete();
    EXPECT_EQ(steps.calls.last(), "warmup:end");
    EXPECT_FALSE(steps.calls.contains("deferred"));
}

// What the views queue on the gate while the tree starts runs once the
// first frame is drawn (a hidden start: once it has reached that point),
// before the work after the first frame.
TEST(StartupTest, WorkTheViewsHoldForTheFirstFrameRunsOnceItIsDrawn) {
    for (const char* argument : {"--shown", "--hidden"}) {
        SCOPED_TRACE(argument);
        RecordingSteps steps;
        for (auto* done : {&steps.tray, &steps.settings, &steps.theme}) done->complete();
        steps.onViewTree = [&steps] {
            quorvinel::FirstFrameGate::whenOpen(nullptr, [&steps] { steps.calls << "held"; });
            QObject gone;
            quorvinel::FirstFrameGate::whenOpen(&gone, [&steps] { steps.calls << "gone"; });
        };
        runTask(quorvinel::main({argument}, steps, steps.routines));
        const bool shown = QString::fromLatin1(argument) == "--shown";
        ASSERT_TRUE(spinUntil([&] { return steps.calls.contains(shown ? "frame:wait" : "frame"); }));
        if (shown) EXPECT_FALSE(steps.calls.contains("held"));
        steps.frame.complete();
        ASSERT_TRUE(spinUntil([&] { return steps.calls.contains("warmup:start"); }));
        EXPECT_EQ(steps.calls.indexOf("held"), steps.calls.indexOf("frame") + 1);
        EXPECT_LT(steps.calls.indexOf("held"), steps.calls.indexOf("warmup:start"));
        EXPECT_FALSE(steps.calls.contains("gone"));
        EXPECT_FALSE(quorvinel::FirstFrameGate::isHeld());
        steps.warmUp.complete();
    }
}

TEST(StartupTest, HiddenStartStillReachesItsFirstFrameAndWorkAfterIt) {
    RecordingSteps steps;
    for (auto* done : {&steps.tray, &steps.settings, &steps.theme, &steps.warmUp}) done->complete();
    runTask(quorvinel::main({"app", " /HIDDEN "}, steps, steps.routines));
    EXPECT_TRUE(steps.windowHidden);
    ASSERT_TRUE(spinUntil([&] { return steps.calls.contains("warmup:end"); }));
    EXPECT_TRUE(steps.calls.contains("frame:hidden"));
}

TEST(StartupTest, UncaughtFailuresOfStartedWorkAreLoggedOnceAndTheAppGoesOn) {
    quorvinel::test::FakeClock clock;
    RecordingSteps steps;
    for (auto* done : {&steps.tray, &steps.settings, &steps.theme, &steps.warmUp}) done->complete();
    steps.onViewTree = [] {
        quorvinel::launch([]() -> Task<void> {
            co_await quorvinel::clock::delay(2ms);
            throw quorvinel::MessageException("detached task failed");
        });
        quorvinel::clock::singleShot(2ms, qApp, [] { throw quorvinel::StateException("timer failed"); });
    };
    // Before the log is opened its lines go to the console.
    testing::internal::CaptureStderr();
    runTask(quorvinel::main({}, steps, steps.routines));
    clock.advance(2ms);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(console.count("Uncaught zone error"), 2) << console.toStdString();
    EXPECT_TRUE(console.contains("detached task failed"));
    EXPECT_TRUE(console.contains("timer failed"));
    bool alive = false;
    QTimer::singleShot(1ms, [&] { alive = true; });
    EXPECT_TRUE(spinUntil([&] { return alive; }));
}

// Each failing routine of a phase without a group context is logged under
// its own name, and the others still run; a routine that throws before its
// first await counts the same.
TEST(StartupTest, RoutinesOfAPhaseFailOnTheirOwn) {
    StartRoutines routines;
    QStringList ran;
    routines.add({"Ads.start", StartPhase::Deferred, 0, [&]() -> Task<void> {
                      ran << "ads";
                      throw quorvinel::MessageException("ads down");
                  }});
    routines.add({"Sync.start", StartPhase::Deferred, 0, [&]() -> Task<void> {
                      ran << "sync";
                      co_return;
                  }});
    routines.add({"Notices.start", StartPhase::Deferred, 0, [&]() -> Task<void> {
                      ran << "notices";
                      throw quorvinel::StateException("no service");
                  }});
    routines.add({"Broken.start", StartPhase::Deferred, 0, []() -> Task<void> {
                      throw quorvinel::StateException("never");
                  }});
    testing::internal::CaptureStderr();
    runTask(routines.run(StartPhase::Deferred));
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(ran, QStringList({"ads", "sync", "notices"}));
    EXPECT_TRUE(console.contains("Ads.start\nException: ads down")) << console.toStdString();
    EXPECT_TRUE(console.contains("Notices.start\nBad state: no service"));
    EXPECT_TRUE(console.contains("Broken.start\nBad state: never"));
    EXPECT_FALSE(console.contains("Sync.start"));
}
