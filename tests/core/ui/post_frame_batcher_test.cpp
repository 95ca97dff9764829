#include "core/ui/post_frame_batcher.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::spinUntil;

TEST(PostFrameBatcherTest, SameCallbackTwiceIsOneEntryAndTheTimerRunsOnlyWhileAnyIsRegistered) {
    EXPECT_EQ(PostFrameBatcher::instance().tickInterval(), 140ms);
    PostFrameBatcher batcher;
    EXPECT_FALSE(batcher.isTimerActive());
    QObject view;
    int first = 0, second = 0;
    batcher.add(&view, QStringLiteral("recheck"), [&] { ++first; });
    batcher.add(&view, QStringLiteral("recheck"), [&] { ++second; });
    EXPECT_EQ(batcher.callbackCount(), 1);
    EXPECT_TRUE(batcher.isTimerActive());
    batcher.remove(&view, QStringLiteral("recheck"));
    EXPECT_EQ(batcher.callbackCount(), 0);
    EXPECT_FALSE(batcher.isTimerActive());

    batcher.add(&view, QStringLiteral("a"), [] {});
    batcher.add(&view, QStringLiteral("b"), [] {});
    EXPECT_EQ(batcher.callbackCount(), 2) << "another operation of the same owner";
    {
        QObject other;
        batcher.add(&other, QStringLiteral("a"), [] {});
        EXPECT_EQ(batcher.callbackCount(), 3);
    }
    EXPECT_EQ(batcher.callbackCount(), 2) << "a destroyed owner's callbacks go";
    batcher.remove(&view, QStringLiteral("a"));
    batcher.remove(&view, QStringLiteral("b"));
    EXPECT_FALSE(batcher.isTimerActive());
}

TEST(PostFrameBatcherTest, WithoutFramesTheTickStillRunsTheCallbacks) {
    ASSERT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
    PostFrameBatcher batcher(10ms);
    QObject view;
    int runs = 0;
    batcher.add(&view, QStringLiteral("recheck"), [&] { ++runs; });
    EXPECT_FALSE(batcher.isPostFrameScheduled()) << "no window, no frame to wait for";
    EXPECT_TRUE(spinUntil([&] { return runs >= 2; }));
}

TEST(PostFrameBatcherTest, SeveralSchedulesBeforeAFrameGiveOneRunAfterIt) {
    QQuickWindow window;
    window.resize(200, 120);
    window.show();
    int swapped = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, [&] { ++swapped; });
    ASSERT_TRUE(spinUntil([&] { return swapped > 0; })) << "the offscreen window draws frames";

    PostFrameBatcher batcher(std::chrono::hours(1));  // keep the tick out of the way
    QObject view;
    int runs = 0;
    batcher.add(&view, QStringLiteral("recheck"), [&] { ++runs; });
    batcher.schedule();
    batcher.schedule();
    PostFrameBatcher::scheduleNow();  // the app's own batcher: not this one
    EXPECT_TRUE(batcher.isPostFrameScheduled());
    EXPECT_EQ(runs, 0) << "the batcher asks for no frame itself";

    const int before = swapped;
    window.update();
    ASSERT_TRUE(spinUntil([&] { return runs > 0; }));
    EXPECT_GT(swapped, before);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(batcher.isPostFrameScheduled());

    // A frame without a schedule runs nothing.
    const int frames = swapped;
    window.update();
    ASSERT_TRUE(spinUntil([&] { return swapped > frames; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

TEST(PostFrameBatcherTest, CallbacksChangingTheSetDuringARun) {
    PostFrameBatcher batcher(10ms);
    QObject a, c;
    auto b = std::make_unique<QObject>();
    QStringList calls;
    batcher.add(&a, QStringLiteral("x"), [&] {
        calls << "a";
        if (calls.count(QStringLiteral("a")) == 1) {
            b.reset();                                 // its callback must not run
            batcher.remove(&c, QStringLiteral("x"));   // still in this run's copy
            batcher.add(&a, QStringLiteral("late"), [&] { calls << "late"; });  // from the next run on
        }
    });
    batcher.add(b.get(), QStringLiteral("x"), [&] { calls << "b"; });
    batcher.add(&c, QStringLiteral("x"), [&] { calls << "c"; });
    ASSERT_TRUE(spinUntil([&] { return calls.count(QStringLiteral("a")) >= 2; }));
    EXPECT_EQ(calls.mid(0, 4), QStringList({"a", "c", "a", "late"}));
}

}  // namespace
}  // namespace quorvinel
