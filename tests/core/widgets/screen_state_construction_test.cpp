// The small shared views as their views make them: nothing scrolls, retries,
// plays or listens before they show, and each starts with its own flags.

#include "core/bbcode/bbcode_text_state.h"
#include "core/images/pausable_image_state.h"
#include "core/images/retrying_image_state.h"
#include "core/ui/middle_click_auto_scroll.h"
#include "core/widgets/expandable_actions.h"
#include "core/widgets/marquee_text.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

TEST(CoreWidgetsScreenStateConstruction, SharedViews) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"MarqueeText", make<MarqueeTextState>, {{"overflow", false}, {"scrollExtent", 0.0}}},
        {"ExpandableActionsButton", make<ExpandableActionsState>,
         {{"open", false}, {"pointerOnButton", false}, {"pointerOnPanel", false}}},
        {"RetryingNetworkImage", make<RetryingNetworkImageState>, {{"attempt", 0}, {"retryPending", false}}},
        {"Pausable image", make<PausableImageState>,
         {{"playing", false}, {"listening", false}, {"failed", false}, {"onScreen", false}, {"tickersEnabled", true},
          {"appResumed", true}}},
        {"LinkifiedText", make<BbcodeTextState>, {{"spoilerCount", 0}, {"text", QString()}}},
        {"MiddleButtonAutoScrollRegion", [](test::ScreenStateProbe&) -> QObject* { return new MiddleClickAutoScroll; },
         {{"active", false}, {"origin", QPointF(0, 0)}}},
        {"FocusableTapCard", nullptr, {{"focused", false}, {"hovered", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/FocusableTapCard.qml"))}},
    });
}

}  // namespace
}  // namespace quorvinel
