// The microphone icon as its view makes it: still, with no animation
// running before it listens.

#include "core/ui/animated_mic_icon.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

TEST(CoreUiScreenStateConstruction, Ui) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"AnimatedMicIcon", [](test::ScreenStateProbe&) -> QObject* { return new AnimatedMicIcon; },
         {{"listening", false}, {"busy", false}, {"animating", false}, {"phase", 0.0}}},
    });
}

}  // namespace
}  // namespace quorvinel
