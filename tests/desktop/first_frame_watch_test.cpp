#include "desktop/first_frame_watch.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QQuickWindow>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::spinUntil;

// The work after the first frame waits for it: a shown window however slow
// its frame, one that cannot draw only until it is found unexposed.
TEST(FirstFrameWatch, AShownWindowIsWaitedForAndAnUndrawableOneGivenUpOn) {
    test::FakeClock clock;
    {
        SCOPED_TRACE("shown");
        QQuickWindow window;
        window.resize(240, 160);
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.isExposed(); }));
        Task<std::chrono::microseconds> frame = nextFrameOrUndrawable(window);
        // The look at 5 s finds the window exposed: its frame is still due.
        clock.advance(5s);
        EXPECT_FALSE(frame.isReady());
        EXPECT_TRUE(spinUntil([&] { return frame.isReady(); }));
        EXPECT_EQ(clock.pendingTimers(), 0);
    }
    {
        SCOPED_TRACE("never shown");
        QQuickWindow window;
        Task<std::chrono::microseconds> frame = nextFrameOrUndrawable(window);
        clock.advance(4999ms);
        EXPECT_FALSE(frame.isReady());
        clock.advance(1ms);
        EXPECT_TRUE(frame.isReady());
    }
}

}  // namespace
}  // namespace quorvinel
