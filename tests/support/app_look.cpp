// The look the client gives its views, in every test program that links
// this library: the app's controls style and font, set before the first case
// as the client sets them before its first view. A view test then sees the
// controls a person sees, and its shots show them; QmlTestLoader fails in a
// program that shows views without it.

#include "shell/rootview/style/app_style.h"
#include "support/look_check.h"

#include <gtest/gtest.h>

namespace quorvinel::test {
namespace {

class AppLook final : public ::testing::Environment {
public:
    // After the application object exists (the font is the application's)
    // and before any engine imports the controls (the style is fixed then).
    void SetUp() override {
        applyAppStyle();
        setAppControlsStyle(kAppControlsStyle);
    }
};

}  // namespace

// Registered while the program loads, whichever main() it has.
[[maybe_unused]] ::testing::Environment* const appLook = ::testing::AddGlobalTestEnvironment(new AppLook);

}  // namespace quorvinel::test
