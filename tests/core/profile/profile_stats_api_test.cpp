#include "core/apiclient/apiclient_test_support.h"
#include "core/profile/profile_api.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;

class ProfileStatsApiTest : public test::ApiClientTestBase {
protected:
    void signIn(qint64 id = 5, const char* hash = "h5") {
        UserAccount account;
        account.id = id;
        account.name = "kira";
        account.userHash = QString::fromLatin1(hash);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answer(std::initializer_list<const char*> bodies) {
        std::deque<test::TestHttpReply> replies;
        for (const char* body : bodies) replies.push_back(jsonReply(body));
        mirrors.script(0, std::move(replies));
    }
    Json sent() const { return bodyOf(mirrors.last(0)); }
    int calls() const { return mirrors.count(0); }
    QStringList methods() const {
        QStringList list;
        for (const test::TestHttpRequest& request : mirrors.servers[0]->requests())
            list << jsonToQString(bodyOf(request)["method"]);
        return list;
    }
};

TEST_F(ProfileStatsApiTest, ListAnalyticsSendsTheViewerOnlyWhenSignedIn) {
    EXPECT_EQ(runTask(ProfileApi::getUserListAnalytics(0)), ListStatistics{});
    EXPECT_EQ(calls(), 0) << "no request for target 0";

    answer({R"({"status":"success","result":{"counts":{"6":2,"1":"5"}}})"});
    EXPECT_EQ(runTask(ProfileApi::getUserListAnalytics(9)).total, 7);
    EXPECT_EQ(sent(), map(R"({"method":"getUserListAnalytics","target_user_id":"9"})")) << "a guest sends no hash";

    signIn();
    runTask(ProfileApi::getUserListAnalytics(9));
    EXPECT_EQ(sent(), map(R"({"method":"getUserListAnalytics","target_user_id":"9","user_id":"5","user_hash":"h5"})"));
}

TEST_F(ProfileStatsApiTest, StatusesAndPayloadsOfBothReads) {
    struct Row {
        const char* reply;
        const char* failure;  // none: success
        qint64 analyticsTotal, views;
    };
    const Row rows[] = {
        {R"({"status":"success","result":{"total_titles":3,"profile_views":4}})", nullptr, 3, 4},
        // The transport lets "ok" through; these reads do not.
        {R"({"status":"OK","result":{"total_titles":3,"profile_views":4}})", "", 0, 0},
        {R"({"status":"ok","message":"Сервер занят","result":{"total_titles":3}})", "Сервер занят", 0, 0},
        {R"({"status":"success","message":{"total_titles":2,"profileViews":1}})", nullptr, 2, 1},
        {R"({"status":"success","result":[1,2]})", nullptr, 0, 0},
        {R"({"status":"success"})", nullptr, 0, 0},
        {R"({"status":"error","message":"Нет доступа"})", "Нет доступа", 0, 0},
        // A padded status fails in the transport already, with the reply's own text.
        {R"({"status":"Success ","result":{}})", "{}", 0, 0},
        {R"({"result":{"total_titles":3}})", "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        answer({row.reply});
        Task<ListStatistics> analytics = ProfileApi::getUserListAnalytics(9);
        Task<ProfileStats> stats = ProfileApi::getUserProfileStats(9);
        if (!row.failure) {
            EXPECT_EQ(runTask(std::move(analytics)).total, row.analyticsTotal);
            EXPECT_EQ(runTask(std::move(stats)).profileViews, row.views);
            continue;
        }
        const QString analyticsFailure = test::failureText(std::move(analytics));
        const QString statsFailure = test::failureText(std::move(stats));
        if (*row.failure) {
            EXPECT_EQ(analyticsFailure, row.failure);
            EXPECT_EQ(statsFailure, row.failure);
        } else {
            EXPECT_EQ(analyticsFailure, "Не удалось получить статистику по спискам");
            EXPECT_EQ(statsFailure, "Не удалось получить статистику");
        }
    }
    signIn();
    answer({R"({"status":"success","result":{}})"});
    runTask(ProfileApi::getUserProfileStats(9));
    EXPECT_EQ(sent(), map(R"({"method":"getUserProfileStats","user_id":"9"})")) << "never a hash";
}

TEST_F(ProfileStatsApiTest, AchievementsCompleteOnlyWhatTheReplyLeavesEmpty) {
    signIn();
    // A complete reply costs one request.
    answer({R"({"status":"success","result":{"points":5,"catalog":[{"id":1}],"ranks":[{"id":1,"name":"A"}]}})"});
    UserAchievements a = runTask(ProfileApi::getUserAchievements(5, true));
    EXPECT_EQ(methods(), QStringList{"getUserAchievements"});
    EXPECT_EQ(sent(), map(R"({"method":"getUserAchievements","user_id":"5","include_hidden":"1","user_hash":"h5"})"));

    // An empty catalogue and no ranks: one request of each catalogue, in order.
    // The rank catalogue's ranks and current rank are taken; its missing
    // next threshold leaves the first reply's.
    answer({R"({"status":"success","result":{"points":340,"ids":[2],"catalog":[],"next_threshold":500}})",
            R"({"status":"success","result":[{"id":1},{"id":2},{"id":3}]})",
            R"({"status":"success","result":{"ranks":[{"id":1,"name":"A","count":0},{"id":2,"name":"B","count":500}],
                "current_rank":{"id":1,"name":"A"},"next_threshold":null}})"});
    a = runTask(ProfileApi::getUserAchievements(5, true, true));
    EXPECT_EQ(methods().mid(1),
              (QStringList{"getUserAchievements", "getAchievementsCatalog", "getRanksCatalog"}));
    EXPECT_EQ(sent(), map(R"({"method":"getRanksCatalog","user_id":"5"})"));
    EXPECT_EQ(a.catalogue.size(), 3);
    EXPECT_EQ(a.missingItems().size(), 2);
    ASSERT_TRUE(a.rankProgress);
    EXPECT_EQ(a.rankProgress->ranks.size(), 2);
    ASSERT_TRUE(a.rankProgress->currentRank);
    EXPECT_EQ(a.rankProgress->currentRank->name, "A");
    EXPECT_EQ(a.rankProgress->nextThreshold, 500);
    EXPECT_EQ(a.rankProgress->pointsToNext, 160);

    // Failed catalogues never fail the call.
    answer({R"({"status":"success","result":{"achievements":[{"id":4}],"ids":[4]}})",
            R"({"status":"error"})", R"({"status":"success","result":[]})"});
    a = runTask(ProfileApi::getUserAchievements(5, false));
    EXPECT_EQ(a.obtainedItems().size(), 1);
    EXPECT_FALSE(a.rankProgress);
}

TEST_F(ProfileStatsApiTest, AchievementsHashFailuresAndTheForcedRefresh) {
    // Another user's achievements with nobody signed in go without a hash
    // and without the forced refresh.
    answer({R"({"status":"success","result":{"catalog":[{"id":1}],"ranks":[{"id":1,"name":"A"}]}})"});
    runTask(ProfileApi::getUserAchievements(8, false, true));
    EXPECT_EQ(sent(), map(R"({"method":"getUserAchievements","user_id":"8","include_hidden":"0"})"));
    // A hash remembered for that user, whatever its age.
    UserSession::instance().rememberUserHash(8, " h8 ");
    runTask(ProfileApi::getUserAchievements(8, false, true));
    EXPECT_EQ(sent(), map(R"({"method":"getUserAchievements","user_id":"8","include_hidden":"0","user_hash":"h8",
                               "force_progress_refresh":"1"})"));

    const std::pair<const char*, const char*> failures[] = {
        {R"({"result":{}})", "Не удалось получить достижения"},
        {R"({"status":"ok","result":{"catalog":[{"id":1}],"ranks":[{"id":1,"name":"A"}]}})",
         "Не удалось получить достижения"},
        {R"({"status":"error","message":"Закрыто"})", "Закрыто"},
        {R"({"status":"success","result":[1]})", "Некорректный ответ getUserAchievements"},
        {R"({"status":"success"})", "Некорректный ответ getUserAchievements"},
    };
    for (const auto& [reply, failure] : failures) {
        SCOPED_TRACE(reply);
        answer({reply});
        EXPECT_EQ(test::failureText(ProfileApi::getUserAchievements(8, false)), failure);
    }
}

}  // namespace
}  // namespace quorvinel
