#include "core/auth/user_api.h"
#include "core/profile/profile_api.h"
#include "games/wheel/daily_wheel_api.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The settings page's writes against the stand-in, as the demo account.
class ProfileSettingsStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    static QString failure(Task<void> task) {
        try {
            runTask(std::move(task));
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("<no failure>");
    }
};

TEST_F(ProfileSettingsStandInTest, WritesShowInTheUserRecordAndThePasswordMustMatch) {
    runTask(ProfileApi::setUserShowEmail(true, 1));
    runTask(ProfileApi::setUserProfileRankPeriod(QStringLiteral("month"), 1));
    runTask(ProfileApi::setUserProfileFrameKey(QStringLiteral("frame_2"), 1));
    const UserAccount account = runTask(UserApi::getUsersListById(1));
    EXPECT_EQ(account.showEmail, true);
    EXPECT_EQ(account.profileRankMode, "month");
    EXPECT_EQ(account.profileFrameKey, "frame_2");
    EXPECT_EQ(account.activeDecorGrants.grants("profile_frame").size(), 1);
    QStringList methods;
    for (const auto& request : service.served()) methods << QString::fromStdString(request.body.value("method", ""));
    EXPECT_TRUE(methods.contains("setUserProfileRankMode")) << "the first name is unknown to this server";

    EXPECT_EQ(failure(ProfileApi::changeUserPassword(QStringLiteral("wrong"), QStringLiteral("abcdef"), 1)),
              "Старый пароль указан неверно");
    runTask(ProfileApi::changeUserPassword(QStringLiteral("demo"), QStringLiteral(" abcdef "), 1));
    EXPECT_EQ(failure(ProfileApi::changeUserPassword(QStringLiteral("demo"), QStringLiteral("ghijkl"), 1)),
              "Старый пароль указан неверно") << "the new password, as typed, is the one kept";
    runTask(ProfileApi::changeUserPassword(QStringLiteral(" abcdef "), QStringLiteral("demo12"), 1));

    // The wheel's grants: two seeded frames, one with an end time.
    const DailyWheelDecorGrantKeys grants = runTask(DailyWheelApi::getDailyWheelActiveDecorGrants(1));
    ASSERT_EQ(grants.size(), 1);
    EXPECT_EQ(grants[0].first, "profile_frame");
    EXPECT_EQ(grants[0].second, (QSet<QString>{"frame_sakura", "frame_legend"}));
}

}  // namespace
}  // namespace quorvinel
