// The preview views' states as their views make them: no player, no start
// timer and no slot before the view is set up.

#include "core/media_view/inline_video_preview_state.h"
#include "core/media_view/video_preview_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

TEST(CoreMediaViewScreenStateConstruction, MediaView) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"Video preview", make<VideoPreviewState>, {}, {}, {},
         [](QObject* object) {
             auto* state = static_cast<VideoPreviewState*>(object);
             EXPECT_FALSE(state->active()) << "not shown yet";
             EXPECT_FALSE(state->isWaiting());
             EXPECT_FALSE(state->isStarting());
             EXPECT_EQ(state->controller(), nullptr);
             EXPECT_FALSE(state->heldSlot());
         }},
        {"Inline video preview", make<InlineVideoPreviewState>,
         {{"playing", false}, {"failed", false}, {"initialized", false}}},
    });
}

}  // namespace
}  // namespace quorvinel
