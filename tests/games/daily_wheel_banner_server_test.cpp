// The wheel banner's refresh over a loopback mirror: the server's counts,
// then a refused call that keeps them.

#include "core/apiclient/apiclient_test_support.h"
#include "core/users/user_account.h"
#include "games/wheel/screen/daily_wheel_banner_state.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;

class DailyWheelBannerServerTest : public test::ApiClientTestBase {};

TEST_F(DailyWheelBannerServerTest, ServerCountsThenAFailureThatKeepsThem) {
    test::FakeClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 0))};
    UserAccount account;
    account.id = 1;
    account.name = QStringLiteral("demo");
    account.userHash = QStringLiteral("hash-1");
    ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    mirrors.script(0, {jsonReply(R"({"status":"success","result":{"day_key":20260304,"remaining_spins":2,"max_spins":0}})"),
                       jsonReply(R"({"status":"error","message":"Колесо недоступно"})")});
    DailyWheelBannerState banner;
    banner.start();
    ASSERT_TRUE(test::spinUntil([&] { return banner.loaded(); }));
    EXPECT_EQ(banner.remainingSpins(), 2);
    EXPECT_EQ(banner.maxSpins(), 1);
    EXPECT_EQ(banner.dayKey(), 20260304);

    runTask(banner.refreshState());
    EXPECT_EQ(banner.dayKey(), 20260305) << "the local date after the failure";
    EXPECT_EQ(banner.remainingSpins(), 2);
    EXPECT_EQ(mirrors.count(0), 2);
}

}  // namespace
}  // namespace quorvinel
