#include "core/apiclient/api_exception.h"
#include "core/apiclient/screen_cache.h"
#include "core/lists/anime_list_status.h"
#include "core/mylist/my_list_requests.h"
#include "core/profile/profile_api.h"
#include "core/recent/recently_viewed_store.h"
#include "core/settings/app_settings.h"
#include "core/users/user_account.h"
#include "../apiclient/apiclient_test_support.h"
#include "../prefs/fake_preferences_platform.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::jsonReply;
using test::kRestPath;
using test::runTask;

QStringList bodyKeysOf(const Json& body) {
    QStringList keys;
    for (const auto& [key, _] : body.items()) keys << QString::fromStdString(key);
    return keys;
}

class MyListRequestsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        RecentlyViewedStore::resetForTesting();
        MyListRevision::instance().resetForTesting();
    }
    void signIn(qint64 id = 5, const char* hash = "h5", std::optional<qint64> group = std::nullopt) {
        UserAccount account;
        account.id = id;
        account.name = "kira";
        account.userHash = QString::fromLatin1(hash);
        account.groupId = group;
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answerRest(std::deque<test::TestHttpReply> replies) {
        for (int i = 0; i < 4; ++i) mirrors.script(i, replies, kRestPath);
    }
    void answer(const char* body) { mirrors.script(0, {jsonReply(body)}); }
    Json sentRest() const { return bodyOf(mirrors.last(0)); }
    int restCalls() const {
        int n = 0;
        for (int i = 0; i < 4; ++i) n += mirrors.count(i, kRestPath);
        return n;
    }
    std::shared_ptr<PreferencesStore> prefs() { return runTask(PreferencesStore::instance()); }
    std::optional<Json> cachedStatus(qint64 animeId, qint64 userId) {
        Json read = Json::object();
        read["method"] = "checkListElement";
        read["post_id"] = animeId;
        read["user_id"] = userId;
        return runTask(ScreenCache::readReply("rest", ApiClient::_offlineCacheKey(read)));
    }
};

TEST_F(MyListRequestsTest, PageRequestMaps) {
    signIn();
    answerRest({jsonReply(R"({"status":"success","result":[]})")});
    struct Row {
        qint64 user;
        UserListPageOptions options;
        const char* expected;
    };
    const Row rows[] = {
        {5, {}, R"({"method":"getListFromUser","user_id":5,"start":0,"limit":10,"sort":"list_date","order":"DESC","user_hash":"h5"})"},
        {5, {std::nullopt, -5, 0, "title", "ASC", "  "},
         R"({"method":"getListFromUser","user_id":5,"start":0,"limit":10,"sort":"title","order":"ASC","user_hash":"h5"})"},
        {5, {0, 20, 500, "list_date", "DESC", " Наруто "},
         R"({"method":"getListFromUser","user_id":5,"start":20,"limit":100,"sort":"list_date","order":"DESC","query":"Наруто","user_hash":"h5"})"},
        {9, {6, 0, 1, "list_date", "ASC", std::nullopt},
         R"({"method":"getListFromUser","user_id":9,"start":0,"limit":1,"sort":"list_date","order":"ASC","list_type":6})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        runTask(fetchUserListPage(row.user, row.options));
        Json sent = sentRest();
        for (const char* key : {"sign", "signature", "timestamp", "ts", "app_id", "nonce"}) sent.erase(key);
        const Json expected = map(row.expected);
        for (const auto& [key, value] : expected.items()) EXPECT_EQ(sent[key], value) << key;
        for (const char* absent : {"list_type", "query", "user_hash"}) {
            if (!expected.contains(absent)) EXPECT_FALSE(sent.contains(absent)) << absent;
        }
    }
}

TEST_F(MyListRequestsTest, PageRepliesAndFailures) {
    struct Row {
        const char* reply;
        const char* outcome;  // the ids read, or the failure
    };
    const Row rows[] = {
        {R"({"status":"OK","result":[{"id":1001,"title":"A"},{"id":1002,"title":"B"}]})", "1001,1002"},
        {R"({"status":"success","result":{"id":1}})", ""},
        {R"({"status":"success","result":[{"id":1001},7]})", "getListFromUser: a list element is not a map"},
        // The transport itself refuses a reply without a status.
        {R"({"status":"","result":[]})", "failure"},
        {R"({"status":"error","message":" Закрыт "})", "Закрыт"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        answerRest({jsonReply(row.reply)});
        Task<QList<AnimeDetails>> page = fetchUserListPage(9);
        const QString failure = test::failureText(page);
        if (failure == "no failure") {
            QStringList ids;
            for (const AnimeDetails& t : runTask(page)) ids << QString::number(t.id());
            EXPECT_EQ(ids.join(','), QString::fromUtf8(row.outcome));
        } else if (QByteArray(row.outcome) == "failure") {
            SUCCEED();
        } else {
            EXPECT_TRUE(failure.contains(QString::fromUtf8(row.outcome))) << failure.toStdString();
        }
    }
}

TEST_F(MyListRequestsTest, SettingAStatusRetriesWithAFreshHashAndThenUpdatesTheCopies) {
    test::FakeClock clock;
    signIn();
    markDownloaded(1001);
    auto store = prefs();
    const QString listKey = RecentlyViewedStore::animeListKey(u"u5");
    runTask(store->setString(listKey, R"([{"post_id":1001,"title":"A","updated_at":1}])"));
    answerRest({test::page(502, "bad gateway", "text/plain"), jsonReply(R"({"status":"success"})")});

    Task<void> setting = setAnimeListStatus(1, 1001, 5);
    ASSERT_TRUE(test::spinUntil([&] { return restCalls() >= 4 && clock.pendingTimers() > 0; }));
    signIn(5, "h5-renewed");
    const int firstAttempt = restCalls();
    for (int i = 0; i < 20 && !setting.isReady(); ++i) {
        clock.advance(450ms);
        test::spinUntil([&] { return setting.isReady(); }, 200ms);
    }
    runTask(setting);
    EXPECT_EQ(restCalls(), firstAttempt + 1);
    const Json sent = sentRest();
    EXPECT_EQ(sent["user_hash"], "h5-renewed") << "the hash is read again for the second attempt";
    EXPECT_EQ(sent["list_type"], 1);
    EXPECT_EQ(sent["post_id"], 1001);

    const auto cached = cachedStatus(1001, 5);
    ASSERT_TRUE(cached);
    EXPECT_EQ((*cached)["result"]["list_type"], 1);
    EXPECT_EQ(RecentlyViewedStore::readCompletedIds(*store, RecentlyViewedStore::completedAnimeIdsKey(u"u5")),
              QSet<qint64>({1001}));
    EXPECT_FALSE(store->getString(listKey).value_or("").contains("1001"));
    EXPECT_EQ(MyListRevision::instance().value(), 1);

    // Another status takes the title off the finished ones only.
    runTask(setAnimeListStatus(6, 1001, 5));
    EXPECT_TRUE(
        RecentlyViewedStore::readCompletedIds(*store, RecentlyViewedStore::completedAnimeIdsKey(u"u5")).isEmpty());
    EXPECT_EQ((*cachedStatus(1001, 5))["result"]["list_type"], 6);
    EXPECT_EQ(MyListRevision::instance().value(), 2);
}

// The server took the change: a local copy that cannot be written does not
// turn it into a failure, and list screens still hear of it.
TEST_F(MyListRequestsTest, AFailedLocalCopyAfterTheServerTookItStillSucceeds) {
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    signIn();
    platform->replies = {test::FakePreferencesPlatform::Reply::fail, test::FakePreferencesPlatform::Reply::fail};
    answerRest({jsonReply(R"({"status":"success"})")});
    EXPECT_NO_THROW(runTask(setAnimeListStatus(1, 1001, 5)));
    EXPECT_EQ(MyListRevision::instance().value(), 1);
}

TEST_F(MyListRequestsTest, AFailedStatusChangeTouchesNothingElse) {
    signIn();
    markDownloaded(1001);
    answerRest({jsonReply(R"({"status":"error","message":"Нет прав"})")});
    EXPECT_TRUE(test::failureText(setAnimeListStatus(1, 1001, 5)).contains("Нет прав"));
    EXPECT_FALSE(cachedStatus(1001, 5));
    EXPECT_TRUE(RecentlyViewedStore::readCompletedIds(*prefs(), RecentlyViewedStore::completedAnimeIdsKey(u"u5"))
                    .isEmpty());
    EXPECT_EQ(MyListRevision::instance().value(), 0);
}

TEST_F(MyListRequestsTest, TheOfflineCopyNeedsTheSettingAndADownload) {
    signIn();
    markDownloaded(1001);
    answerRest({jsonReply(R"({"status":"success"})")});
    runTask(setAnimeListStatus(4, 1002, 5));
    EXPECT_FALSE(cachedStatus(1002, 5)) << "nothing downloaded of 1002";
    AppSettings::instance().setOfflineContentCacheEnabled(false);
    runTask(setAnimeListStatus(4, 1001, 5));
    EXPECT_FALSE(cachedStatus(1001, 5)) << "offline copies are off";
    EXPECT_EQ(MyListRevision::instance().value(), 2);
}

TEST_F(MyListRequestsTest, PinsReadersAndLimits) {
    signIn();
    struct PinRow {
        bool desired;
        const char* reply;
        const char* outcome;
    };
    const PinRow pins[] = {
        // Without a result map: pinned, an unpin included.
        {false, R"({"status":"success"})", "true"},
        {true, R"({"status":"success","result":[]})", "true"},
        {false, R"({"status":"success","result":{"pinned":"1"}})", "true"},
        // A number reads by its text.
        {true, R"({"status":"success","result":{"pinned":1}})", "true"},
        {false, R"({"status":"success","result":{"pinned":0}})", "false"},
        {true, R"({"status":"success","result":{"pinned":1.5}})", "false"},
        {false, R"({"status":"success","result":{}})", "false"},
        {true, R"({"status":"success","result":{"pinned":"yes"}})", "false"},
        {true, R"({"status":"OK","result":{"pinned":true}})", "Не удалось изменить избранное"},
        {true, R"({"result":"limit_reached"})", "limit_reached"},
    };
    for (const PinRow& row : pins) {
        SCOPED_TRACE(row.reply);
        answer(row.reply);
        Task<bool> pinning = setPinnedFavorite(row.desired, 1001, 5);
        const QString text = test::failureText(pinning);
        if (text == "no failure") EXPECT_EQ(runTask(pinning) ? "true" : "false", std::string(row.outcome));
        else EXPECT_EQ(text, QString::fromUtf8(row.outcome));
    }

    answer(R"({"status":"success","result":["3",5,"x",-1]})");
    EXPECT_EQ(runTask(fetchPinnedFavoriteIds(5)), QSet<qint64>({3, 5}));
    EXPECT_EQ(bodyKeysOf(bodyOf(mirrors.last(0))).mid(0, 3), QStringList({"method", "user_id", "user_hash"}));
    answer(R"({"status":"ok","result":[1]})");
    EXPECT_EQ(test::failureText(fetchPinnedFavoriteIds(5)), "Не удалось получить ids избранного");
    EXPECT_TRUE(runTask(fetchPinnedFavoriteIds(0)).isEmpty());

    const std::pair<std::optional<qint64>, int> limits[] = {{1, 15}, {15, 15}, {28, 7}, {29, 9}, {30, 12},
                                                            {4, 5},  {std::nullopt, 5}};
    for (const auto& [group, limit] : limits) {
        UserAccount account;
        account.groupId = group;
        EXPECT_EQ(pinnedFavoriteLimit(account), limit);
    }
    EXPECT_EQ(pinnedFavoriteLimit(std::nullopt), 5);
    UserAccount admin;
    admin.groupId = 1;
    EXPECT_EQ(pinnedFavoriteLimitText(admin), "Можно закрепить максимум 15 тайтлов");
}

}  // namespace
}  // namespace quorvinel
