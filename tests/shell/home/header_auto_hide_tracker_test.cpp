// The header auto-hide: distances by form factor, the minimum step, the
// way back up, the top and the idle timer after a fling.

#include "shell/home/header_auto_hide_tracker.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel::home {
namespace {

using Answer = HeaderAutoHideTracker::Answer;

// Drags `steps` from `start` with the header as `visible`; the last answer
// that was not None (None when all were).
Answer drag(HeaderAutoHideTracker& tracker, double start, std::initializer_list<double> steps, bool visible = true) {
    tracker.userScroll(false);
    tracker.scrollStart(true);
    Answer last = Answer::None;
    double pixels = start;
    for (double step : steps) {
        pixels += step;
        const Answer answer = tracker.scrollUpdate(step, pixels, 600, true, visible);
        if (answer != Answer::None) last = answer;
    }
    return last;
}

TEST(HeaderAutoHideTrackerTest, HidesAfterTheFormFactorsDistanceTowardsTheEnd) {
    struct Case {
        const char* name;
        bool phone;
        double start;
        std::initializer_list<double> steps;
        Answer expected;
    };
    const Case cases[] = {
        {"phone 20", true, 100, {10, 10}, Answer::None},
        {"phone 24", true, 100, {10, 10, 4}, Answer::Hide},
        {"desktop 8", false, 100, {4, 4}, Answer::Hide},
        {"desktop 7", false, 100, {4, 3}, Answer::None},
        {"too near the top", false, 0, {5, 5, 5, 5}, Answer::None},  // ends at 20 ≤ 24
        {"steps below 0.5 add nothing", false, 100, {0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4,
                                                     0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4},
         Answer::None},
        {"a step back up is subtracted", false, 100, {5, -3, 5}, Answer::None},
    };
    QObject context;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderAutoHideTracker tracker(&context);
        tracker.setPhone(c.phone);
        EXPECT_EQ(drag(tracker, c.start, c.steps), c.expected);
    }
}

TEST(HeaderAutoHideTrackerTest, AHiddenHeaderComesBackAfterAViewportUpOrNearTheTop) {
    QObject context;
    HeaderAutoHideTracker tracker(&context);
    EXPECT_EQ(drag(tracker, 2000, {-300, -299}, false), Answer::None) << "less than the viewport (600)";
    EXPECT_EQ(tracker.towardsTop(), 599);
    EXPECT_EQ(tracker.scrollUpdate(3, 1404, 600, true, false), Answer::None);
    EXPECT_EQ(tracker.towardsTop(), 0) << "a step towards the end clears the sum";
    EXPECT_EQ(drag(tracker, 2000, {-300, -300}, false), Answer::Show);

    EXPECT_EQ(tracker.scrollUpdate(-3, 1, 600, false, false), Answer::Show) << "within 1 of the top";
    EXPECT_EQ(tracker.scrollUpdate(-3, 1, 600, false, true), Answer::None);
    // A viewport that is not a finite positive number counts as 250.
    tracker.reset();
    tracker.scrollStart(true);
    EXPECT_EQ(tracker.scrollUpdate(-250, 1500, std::nan(""), true, false), Answer::Show);
}

TEST(HeaderAutoHideTrackerTest, ScrollsNotDrivenByTheUserAndOutOfOrderNoticesChangeNothing) {
    QObject context;
    HeaderAutoHideTracker tracker(&context);
    // An animation: no drag, no user scroll.
    tracker.scrollStart(false);
    EXPECT_EQ(tracker.scrollUpdate(50, 500, 600, false, true), Answer::None);
    EXPECT_EQ(tracker.towardsEnd(), 0);
    // End without a start, updates without a start, two starts.
    tracker.scrollEnd();
    tracker.scrollEnd();
    EXPECT_FALSE(tracker.dragActive());
    EXPECT_EQ(tracker.scrollUpdate(50, 500, 600, false, true), Answer::None);
    tracker.scrollStart(true);
    tracker.scrollStart(false);  // ignored while dragging
    EXPECT_TRUE(tracker.dragActive());
    EXPECT_EQ(tracker.scrollUpdate(9, 500, 600, false, true), Answer::Hide);
    tracker.userScroll(true);
    EXPECT_TRUE(tracker.userScrolling()) << "idle does not end a drag";
    tracker.scrollEnd();
    EXPECT_FALSE(tracker.userScrolling());
}

TEST(HeaderAutoHideTrackerTest, AWheelOrFlingKeepsItsSumsUntilTheIdleTimer) {
    test::FakeClock clock;
    QObject context;
    HeaderAutoHideTracker tracker(&context);
    tracker.userScroll(false);
    tracker.scrollStart(false);
    EXPECT_TRUE(tracker.flingAfterDrag());
    EXPECT_EQ(tracker.scrollUpdate(5, 500, 600, false, true), Answer::None);
    tracker.scrollEnd();
    EXPECT_TRUE(tracker.idleTimerPending());
    EXPECT_EQ(tracker.towardsEnd(), 5);
    // The next wheel step within 240 ms adds to the sum.
    tracker.userScroll(false);
    tracker.scrollStart(false);
    EXPECT_FALSE(tracker.idleTimerPending());
    EXPECT_EQ(tracker.scrollUpdate(3, 503, 600, false, true), Answer::Hide);
    tracker.scrollEnd();
    EXPECT_EQ(tracker.scrollUpdate(0, 503, 600, false, true), Answer::None);
    tracker.userScroll(false);
    tracker.scrollStart(false);
    tracker.scrollUpdate(5, 508, 600, false, true);
    tracker.scrollEnd();
    clock.advance(239ms);
    EXPECT_EQ(tracker.towardsEnd(), 5);
    clock.advance(1ms);
    EXPECT_EQ(tracker.towardsEnd(), 0);
    EXPECT_FALSE(tracker.idleTimerPending());
}

}  // namespace
}  // namespace quorvinel::home
