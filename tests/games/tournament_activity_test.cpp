// The tournament activity records and their server call.

#include "games/ranks/profile_game_summary.h"
#include "games/ranks/tournament_activity.h"

#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

Json JA(const char* text) { return parseJson(QByteArray(text)); }

TEST(TournamentActivityReading, AliasesDefaultsTotalsAndKeys) {
    const UserTournamentActivityPage page = UserTournamentActivityPage::fromJson(JA(R"({
        "tournaments": null,
        "items": [{"id": "7", "title": "  ", "mode_label": null, "custom_mode_label": "Сезон",
                   "status": "", "current_round": " 3 ", "rounds_total": 2.0,
                   "voted_cards": [{"round_no": 1, "title": "", "poster": "https://x.invalid/p.jpg",
                                    "result": "win", "votesFor": 12}, 4, "x"]},
                  {"title": "Весна", "mode": "worst", "status": "finished", "first_voted_at": 10,
                   "last_voted_at": 20, "cards": [{}]},
                  "text"],
        "nextOffset": "5", "total": 9, "has_more": " Yes ",
        "totals": {"votes": 30, "tournaments": null}, "total_votes": 1, "total_tournaments": 4,
        "total_cards": 6})"));
    ASSERT_EQ(page.items.size(), 2);
    const UserTournamentActivityItem& first = page.items[0];
    EXPECT_EQ(first.tournamentId, 7);
    EXPECT_EQ(first.title, "Турнир");
    EXPECT_EQ(first.mode, "best");
    EXPECT_EQ(first.modeLabel, "Сезон") << "null falls through to the next alias";
    EXPECT_EQ(first.status, "active");
    EXPECT_EQ(first.currentRound, 3);
    EXPECT_EQ(first.roundsTotal, 0);
    ASSERT_EQ(first.votedCards.size(), 1);
    EXPECT_EQ(first.votedCards[0].title, "Без названия");
    EXPECT_EQ(first.votedCards[0].image, "https://x.invalid/p.jpg");
    EXPECT_EQ(first.votedCards[0].result, "win");
    EXPECT_EQ(first.votedCards[0].votesFor, 12);
    EXPECT_EQ(first.votedCards[0].roundNo, 1);
    EXPECT_EQ(page.items[1].votedCards.value(0).result, "pending");
    EXPECT_EQ(first.activityKey(), "id:7");
    EXPECT_EQ(page.items[1].activityKey(), "Весна:worst:finished:10:20");

    EXPECT_EQ(page.nextOffset, 5);
    EXPECT_EQ(page.total, 9);
    EXPECT_TRUE(page.hasMore);
    EXPECT_EQ(page.totalVotes, 30) << "the totals object first";
    EXPECT_EQ(page.totalTournaments, 4) << "a null in totals falls back to the reply";
    EXPECT_EQ(page.totalCards, 6);

    struct Flag {
        const char* json;
        bool more;
    } flags[] = {{R"({"has_more":2})", false}, {R"({"has_more":true})", true}, {R"({"hasMore":"ON"})", true},
                 {R"({"has_more":"0"})", false}, {R"({})", false}};
    for (const Flag& f : flags) EXPECT_EQ(UserTournamentActivityPage::fromJson(JA(f.json)).hasMore, f.more) << f.json;
    EXPECT_EQ(UserTournamentActivityPage::fromJson(JA(R"({"totals":[1],"total_cards":3})")).totalCards, 3);
    EXPECT_EQ(UserTournamentActivityPage::fromJson(JA("{}")), UserTournamentActivityPage::empty());
}

TEST(TournamentActivityReply, RequestStatusAndResult) {
    EXPECT_EQ(profile_game_requests::activityRequest(5, 0, 10, 1, QStringLiteral("h")).dump(),
              R"({"method":"getUserTournamentActivity","target_user_id":"5","offset":"0","limit":"10",)"
              R"("user_id":"1","user_hash":"h"})");
    EXPECT_EQ(profile_game_requests::activityRequest(5, 20, 20, 0, {}).dump(),
              R"({"method":"getUserTournamentActivity","target_user_id":"5","offset":"20","limit":"20"})");
    EXPECT_EQ(profile_game_requests::activityOfReply(JA(R"({"status":"success","result":[1]})")),
              UserTournamentActivityPage::empty());
    EXPECT_EQ(profile_game_requests::activityOfReply(JA(R"({"status":"success","result":{"total":2}})")).total, 2);
    const auto failure = [](const char* reply) {
        try {
            profile_game_requests::activityOfReply(JA(reply));
        } catch (const MessageException& e) {
            return e.message();
        }
        return QStringLiteral("no failure");
    };
    EXPECT_EQ(failure(R"({"status":"ok"})"), "Не удалось получить турнирную активность пользователя");
    EXPECT_EQ(failure(R"({"status":"error","message":"Скрыто"})"), "Скрыто");
}

class TournamentActivityServerTest : public test::ApiClientTestBase {};

TEST_F(TournamentActivityServerTest, TheCallSendsTheTargetAndReadsThePage) {
    mirrors.script(0, {test::jsonReply(R"({"status":"success","result":{"items":[{"id":3}],"total":1}})")});
    const UserTournamentActivityPage page = test::runTask(ProfileGameApi::getUserTournamentActivity(4, 0, 10));
    ASSERT_EQ(page.items.size(), 1);
    EXPECT_EQ(page.items[0].tournamentId, 3);
    const Json body = bodyOf(mirrors.last(0));
    EXPECT_EQ(body.value("target_user_id", ""), "4");
    EXPECT_EQ(body.value("limit", ""), "10");
    EXPECT_FALSE(body.contains("user_id")) << "a guest";
    EXPECT_EQ(test::runTask(ProfileGameApi::getUserTournamentActivity(0)), UserTournamentActivityPage::empty());
    EXPECT_EQ(mirrors.count(0), 1) << "no request for an id below 1";
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

UserTournamentActivityItem itemOf(qint64 id) {
    UserTournamentActivityItem item;
    item.tournamentId = id;
    return item;
}

UserTournamentActivityPage tournamentActivityPage(QList<qint64> ids, qint64 nextOffset, bool hasMore, qint64 total = 0) {
    UserTournamentActivityPage page;
    for (qint64 id : ids) page.items << itemOf(id);
    page.nextOffset = nextOffset;
    page.hasMore = hasMore;
    page.total = total;
    return page;
}

QList<qint64> idsOf(const QList<UserTournamentActivityItem>& items) {
    QList<qint64> ids;
    for (const UserTournamentActivityItem& item : items) ids << item.tournamentId;
    return ids;
}

TEST(TournamentActivityCollection, PagesUntilTheEndDroppingDuplicates) {
    struct Case {
        const char* name;
        UserTournamentActivityPage first;
        QList<UserTournamentActivityPage> replies;
        QList<qint64> offsets;  // requested
        QList<qint64> ids;      // collected
        qint64 total;
    } cases[] = {
        {"more announced", tournamentActivityPage({1, 2}, 2, true), {tournamentActivityPage({3, 2, 4}, 5, true), tournamentActivityPage({5}, 6, false)}, {2, 5},
         {1, 2, 3, 4, 5}, 5},
        {"nothing more", tournamentActivityPage({1, 2}, 2, false, 2), {}, {}, {1, 2}, 2},
        {"total above the shown", tournamentActivityPage({1}, 0, false, 3), {tournamentActivityPage({2, 3}, 0, false)}, {1}, {1, 2, 3}, 3},
        {"an empty reply stops", tournamentActivityPage({1}, 1, true), {tournamentActivityPage({}, 9, true)}, {1}, {1}, 1},
        {"no new item and no advance stops", tournamentActivityPage({1}, 1, true), {tournamentActivityPage({1}, 1, true)}, {1}, {1}, 1},
    };
    for (Case& c : cases) {
        QList<qint64> offsets;
        int served = 0;
        const QList<UserTournamentActivityPage> replies = c.replies;
        const ProfileTournamentActivityPage result = test::runTask(collectTournamentActivity(
            c.first, c.first.items, [&](qint64 offset, qint64 limit) -> Task<UserTournamentActivityPage> {
                offsets << offset;
                EXPECT_EQ(limit, 20);
                co_return replies.value(served++, UserTournamentActivityPage{});
            }));
        EXPECT_EQ(offsets, c.offsets) << c.name;
        EXPECT_EQ(idsOf(result.items), c.ids) << c.name;
        EXPECT_EQ(result.total, c.total) << c.name;
        EXPECT_FALSE(result.error) << c.name;
    }
}

TEST(TournamentActivityCollection, AtMostFiftyRequestsAndAFailureStops) {
    int requests = 0;
    const ProfileTournamentActivityPage endless = test::runTask(collectTournamentActivity(
        tournamentActivityPage({1}, 1, true), {itemOf(1)}, [&](qint64 offset, qint64) -> Task<UserTournamentActivityPage> {
            ++requests;
            co_return tournamentActivityPage({offset + 1}, offset + 1, true);
        }));
    EXPECT_EQ(requests, 50);
    EXPECT_EQ(endless.items.size(), 51);

    const ProfileTournamentActivityPage failed = test::runTask(collectTournamentActivity(
        tournamentActivityPage({1}, 1, true, 9), {itemOf(1)}, [&](qint64, qint64) -> Task<UserTournamentActivityPage> {
            throw MessageException(QStringLiteral("Скрыто"));
            co_return UserTournamentActivityPage{};
        }));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(idsOf(failed.items), QList<qint64>{1});
    EXPECT_EQ(failed.total, 9);
}

}  // namespace
}  // namespace quorvinel
