// When a controller that is no longer needed is disposed of.
#include "player/opening/controller_disposal.h"

#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace quorvinel::test {
namespace {

using player::disposeController;
using Op = FakeVideoController::Op;

TEST(OpenInternalPlayerDisposalTest, AReplacedVisibleSurfaceGoesAFrameAnd80MillisecondsLater) {
    struct Case {
        const char* name;
        bool installed;
        bool surfaceMayBeVisible;
        bool frameEndFails;
        std::chrono::milliseconds disposedAt;
    };
    const Case cases[] = {
        {"replaced, picture maybe up", false, true, false, 16ms + 80ms},
        {"replaced, the frame wait failed", false, true, true, 16ms + 80ms},
        {"the installed one", true, true, false, 0ms},
        {"no picture of its own", false, false, false, 0ms},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        auto controller = std::make_shared<FakeVideoController>();
        controller->setSurfaceMayBeVisible(c.surfaceMayBeVisible);
        controller->failNext(Op::Dispose, "dispose broke");  // ignored
        Completer<void> frame;
        int frameWaits = 0;
        Task<void> disposal = disposeController(controller, c.installed, [&frame, &frameWaits] {
            ++frameWaits;
            return frame.task();
        });
        clock.advance(16ms);
        if (c.frameEndFails) frame.completeError(MessageException("no window"));
        else frame.complete();
        for (int i = 0; i < 10 && !disposal.isReady(); ++i) {
            ASSERT_TRUE(spinUntil([&] { return clock.nextDue().has_value() || disposal.isReady(); }, 2s)) << c.name;
            if (!disposal.isReady()) clock.advance(*clock.nextDue());
        }
        EXPECT_NO_THROW(runTask(disposal)) << c.name;
        EXPECT_EQ(frameWaits, c.disposedAt > 0ms ? 1 : 0) << c.name;
        ASSERT_EQ(controller->count(Op::Dispose), 1) << c.name;
        EXPECT_EQ(controller->commandsOf(Op::Dispose)[0].at, c.disposedAt) << c.name;
    }
}

TEST(OpenInternalPlayerDisposalTest, WithoutAWindowTheFrameEndIsTheQueuedWork) {
    FakeClock clock;
    Task<void> wait = player::untilFrameEnd(nullptr);
    EXPECT_FALSE(wait.isReady());
    clock.advance(0ms);
    EXPECT_NO_THROW(runTask(wait));
}

}  // namespace
}  // namespace quorvinel::test
