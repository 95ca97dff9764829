#include "core/errors.h"
#include "games/achievements/achievements_api.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The leaderboard's server call of the real client against the stand-in.
class AchievementsTopStandInTest : public test::StandInClientTest {
protected:
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-%1").arg(id);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
};

TEST_F(AchievementsTopStandInTest, TheTopFiftyWithTheViewerBelowIt) {
    signIn(1);
    const AchievementTopPage page = runTask(AchievementsApi::getAchievementTopUsers(200, 9, false));
    EXPECT_EQ(page.items.size(), 50);
    EXPECT_EQ(page.total, 500);
    ASSERT_TRUE(page.focusedUser);
    EXPECT_EQ(page.focusedUser->userId, 1);
    EXPECT_EQ(page.focusedUser->position, 57);
    EXPECT_EQ(page.items[11].name, "newnick");
    EXPECT_FALSE(page.items[0].hasNextRank()) << "the leader holds the top rank";
    EXPECT_TRUE(page.items[0].avatarUrl.endsWith(QStringLiteral("/uploads/fotos/avatar_101.jpg")));
    const Json sent = service.bodiesOf("getAchievementTopUsers").value(0);
    EXPECT_EQ(sent.value("limit", ""), "50");
    EXPECT_EQ(sent.value("scope", ""), "top50");
    EXPECT_EQ(sent.value("focus_user_id", ""), "1") << "the signed-in user replaces the focus";
    EXPECT_EQ(sent.value("user_hash", ""), "stand-in-session-1");
}

TEST_F(AchievementsTopStandInTest, AllRowsAListPayloadAndAGuest) {
    const AchievementTopPage all = runTask(AchievementsApi::getAchievementTopUsers(0, 2, true));
    EXPECT_EQ(all.items.size(), 500);
    const Json sent = service.bodiesOf("getAchievementTopUsers").value(0);
    EXPECT_EQ(sent.value("limit", ""), "500");
    EXPECT_FALSE(sent.contains("user_id")) << "a guest sends no user keys";
    EXPECT_FALSE(sent.contains("user_hash"));
    EXPECT_EQ(sent.value("focus_user_id", ""), "2");
    EXPECT_EQ(all.focusedUser->position, 12);

    service.setMethodSwitch(QStringLiteral("getAchievementTopUsers"), QStringLiteral("list-result"));
    const AchievementTopPage list = runTask(AchievementsApi::getAchievementTopUsers());
    EXPECT_EQ(list.items.size(), 50);
    EXPECT_EQ(list.total, 50) << "a list payload counts its rows";
    EXPECT_FALSE(list.focusedUser);

    service.setMethodSwitch(QStringLiteral("getAchievementTopUsers"), QStringLiteral("list-result"), false);
    service.setMethodSwitch(QStringLiteral("getAchievementTopUsers"), QStringLiteral("items-text"));
    EXPECT_TRUE(runTask(AchievementsApi::getAchievementTopUsers()).items.isEmpty());
    service.setMethodSwitch(QStringLiteral("getAchievementTopUsers"), QStringLiteral("items-text"), false);

    service.setMethodSwitch(QStringLiteral("getAchievementTopUsers"), QStringLiteral("ok"));
    EXPECT_THROW(runTask(AchievementsApi::getAchievementTopUsers()), MessageException)
        << "only \"success\" counts for this call";
}

}  // namespace
}  // namespace quorvinel
