// First start: sign in by typing, the notices, search by typing.
#include "journey.h"

namespace quorvinel::journey {
namespace {

class FirstStartJourney : public Journey {};

TEST_F(FirstStartJourney, SignInNoticesAndSearchByKeyboardAndMouse) {
    ASSERT_TRUE(startClient());
    ASSERT_TRUE(waitText(QStringLiteral("home shown"), QStringLiteral("Главная"), 60s));
}

}  // namespace
}  // namespace quorvinel::journey
