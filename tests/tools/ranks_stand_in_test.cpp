#include "core/errors.h"
#include "games/ranks/profile_game_summary.h"
#include "games/ranks/ranks_api.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The rankings and the game summary of the real client against the stand-in.
class RanksStandInTest : public test::StandInClientTest {};

TEST_F(RanksStandInTest, TheMonthAndAllTimeRankings) {
    const QList<RankingRow> month = runTask(RanksApi::getRanksMonth());
    ASSERT_EQ(month.size(), 30);
    EXPECT_EQ(month[5].userId, 1) << "the demo user is sixth";
    EXPECT_EQ(month[8].value, month[7].value - (37 + (8 * 11) % 29)) << "a row with points only";
    EXPECT_EQ(month[8].place, 9);
    EXPECT_EQ(month[12].value, 0) << "12.5 reads as 0";
    EXPECT_EQ(month[17].name, "Без имени");
    EXPECT_TRUE(month[0].avatar.endsWith(QStringLiteral("/uploads/fotos/avatar_101.jpg")));

    const QList<RankingRow> allTime = runTask(RanksApi::getRanksAllTime());
    ASSERT_EQ(allTime.size(), 3);
    EXPECT_EQ(allTime[2].value, 9870);
    EXPECT_EQ(allTime[1].place, 2);
    EXPECT_EQ(service.bodiesOf("getRanksAllTime").value(0).value("method", ""), "getRanksAllTime");

    service.setMethodSwitch(QStringLiteral("getRanksMonth"), QStringLiteral("error"));
    EXPECT_THROW(runTask(RanksApi::getRanksMonth()), std::exception);
}

TEST_F(RanksStandInTest, GameSummariesByTarget) {
    const ProfileGameSummary demo = runTask(ProfileGameApi::getUserProfileGameSummary(1));
    EXPECT_EQ(demo.level, 4);
    EXPECT_DOUBLE_EQ(demo.luckBonusPercent, 12.5);
    ASSERT_EQ(demo.recentPrizes.size(), 7);
    EXPECT_EQ(demo.recentPrizes[6].title, "Приз");
    EXPECT_EQ(service.bodiesOf("getUserProfileGameSummary").value(0).value("target_user_id", ""), "1");

    const ProfileGameSummary aliases = runTask(ProfileGameApi::getUserProfileGameSummary(2));
    EXPECT_EQ(aliases.level, 3);
    EXPECT_EQ(aliases.totalSpins, 42);
    EXPECT_EQ(aliases.streakDays, 7);
    EXPECT_EQ(aliases.spinLevelNeed, 50);
    EXPECT_EQ(aliases.recentPrizes.size(), 2);

    const ProfileGameSummary other = runTask(ProfileGameApi::getUserProfileGameSummary(77));
    EXPECT_EQ(other.recentPrizes.size(), 0);
    EXPECT_EQ(other.level, 0);
}

TEST_F(RanksStandInTest, TournamentActivityByTarget) {
    const UserTournamentActivityPage demo = runTask(ProfileGameApi::getUserTournamentActivity(1, 0, 10));
    ASSERT_EQ(demo.items.size(), 10);
    EXPECT_EQ(demo.items[0].tournamentId, 9001);
    EXPECT_EQ(demo.items[1].mode, "worst");
    EXPECT_EQ(demo.items[2].modeLabelEn, "Best opening");
    EXPECT_TRUE(demo.items[0].votedCards.value(0).image.startsWith("/uploads/fotos/"));
    EXPECT_EQ(demo.total, 23);
    EXPECT_EQ(demo.totalTournaments, 23);
    EXPECT_EQ(demo.nextOffset, 10);
    EXPECT_TRUE(demo.hasMore);
    EXPECT_EQ(service.bodiesOf("getUserTournamentActivity").value(0).value("limit", ""), "10");
    const UserTournamentActivityPage last = runTask(ProfileGameApi::getUserTournamentActivity(1, 20, 20));
    EXPECT_EQ(last.items.size(), 3);
    EXPECT_FALSE(last.hasMore);
    EXPECT_EQ(runTask(ProfileGameApi::getUserTournamentActivity(101, 0, 10)).items.size(), 3);
    EXPECT_TRUE(runTask(ProfileGameApi::getUserTournamentActivity(2)).items.isEmpty());
    const UserTournamentActivityPage stuck = runTask(ProfileGameApi::getUserTournamentActivity(102, 2, 20));
    EXPECT_EQ(stuck.nextOffset, 2) << "a server whose next offset repeats";
    EXPECT_TRUE(stuck.hasMore);
}

}  // namespace
}  // namespace quorvinel
