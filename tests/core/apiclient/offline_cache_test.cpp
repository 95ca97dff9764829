#include "apiclient_test_support.h"
#include "core/apiclient/screen_cache.h"
#include "core/settings/app_settings.h"
#include "support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::runTask;

using test::badGateway;
using test::jsonReply;

QString cacheFile(const QString& nameSpace, const QString& key) {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/screen_cache/" + nameSpace + '/' +
           screenCacheKeyHash(key) + ".json";
}

class OfflineCacheTest : public test::ApiClientTestBase {
protected:
    void failEverywhere() {
        for (int i = 0; i < 4; ++i) mirrors.script(i, {badGateway()});
    }
};

TEST(ScreenCacheKeys, HashAndCacheKey) {
    EXPECT_EQ(screenCacheKeyHash(""), "811c9dc5");
    EXPECT_EQ(screenCacheKeyHash("a"), "e40c292c");
    // UTF-16 code units: one unit for "я", two for an emoji.
    EXPECT_EQ(screenCacheKeyHash(QString::fromUtf8("😀")).size(), 8);

    const QString a = ApiClient::_offlineCacheKey(parseJson(QByteArray(
        R"({"user_id":1,"user_hash":"x","method":"getPost","id":5,"password":"p","token":"t","image":"i"})")));
    EXPECT_EQ(a, R"({"id":5,"method":"getPost","user_id":1})");
    const QString b = ApiClient::_offlineCacheKey(
        parseJson(QByteArray(R"({"method":"getPost","id":5,"user_id":1,"user_hash":"other"})")));
    EXPECT_EQ(a, b);
    EXPECT_NE(a, ApiClient::_offlineCacheKey(parseJson(QByteArray(R"({"method":"getPost","id":5,"user_id":2})"))));
}

TEST(ScreenCacheKeys, AnimeIdsAndCacheableMethods) {
    const std::pair<const char*, std::optional<qint64>> requests[] = {
        {R"({"method":"getPostList","where":"post_id = 15"})", 15},
        {R"({"method":"getPostList","where":["x","category=2 AND id=7"]})", 7},
        {R"({"method":"getPostList","where":"xid=3"})", std::nullopt},
        {R"({"method":"getPostList","news_id":"12"})", 12},
        {R"({"method":"getPost","id":"0","post_id":4})", std::nullopt},
        {R"({"method":" GetAnimeById ","id":8})", 8},
        {R"({"method":"getComments","id":8})", std::nullopt},
    };
    for (const auto& [text, id] : requests) {
        EXPECT_EQ(ApiClient::_requestAnimeId(parseJson(QByteArray(text))), id) << text;
    }
    EXPECT_TRUE(isOfflineCacheableMethod("getPostList"));
    for (const char* method : {"", "setListElement", "toggleX", "getAnimeStats", "getPmDialogs", "getFriendList",
                               "externalAuth", "removePmUserBlock", "moderateWatchRoom", "reportWatchRoomAdHold"}) {
        EXPECT_FALSE(isOfflineCacheableMethod(method)) << method;
    }
}

TEST_F(OfflineCacheTest, DownloadedTitleIsAnsweredFromTheCacheWhenEveryMirrorFails) {
    markDownloaded(15);
    const Json request = map(R"({"method":"getPostList","where":"post_id = 15","user_hash":"h1"})");
    mirrors.script(0, {jsonReply(R"({"status":"success","result":[{"id":15}]})")});
    runTask(ApiClient::request(request));

    failEverywhere();
    // Another hash of the same user shares the copy.
    const Json cached = runTask(ApiClient::request(map(R"({"method":"getPostList","where":"post_id = 15","user_hash":"h2"})")));
    EXPECT_EQ(cached["result"], parseJson(QByteArray(R"([{"id":15}])")));
    EXPECT_EQ(cached["__from_offline_cache"], true);
    EXPECT_FALSE(cached.contains("__from_stale_offline_cache"));

    // With the setting off the failure reaches the caller.
    AppSettings::instance().setOfflineContentCacheEnabled(false);
    EXPECT_THROW(runTask(ApiClient::request(request)), MessageException);
    AppSettings::instance().setOfflineContentCacheEnabled(true);
}

TEST_F(OfflineCacheTest, TitleWithoutDownloadsIsNeitherCachedNorAnsweredOffline) {
    markDownloaded(16);
    const Json request = map(R"({"method":"getPostList","where":"post_id = 15"})");
    mirrors.script(0, {jsonReply(R"({"status":"success","result":[]})")});
    runTask(ApiClient::request(request));
    EXPECT_FALSE(QFile::exists(cacheFile("controller", ApiClient::_offlineCacheKey(request))));
    failEverywhere();
    EXPECT_THROW(runTask(ApiClient::request(request)), MessageException);
}

TEST_F(OfflineCacheTest, CorruptOrForeignFilesAreIgnoredAndReplaced) {
    markDownloaded(15);
    const Json request = map(R"({"method":"getPost","id":15})");
    const QString key = ApiClient::_offlineCacheKey(request);
    const QString path = cacheFile("controller", key);
    QDir().mkpath(QFileInfo(path).path());
    for (const QByteArray& content :
         {QByteArray("{not json"),
          // Another key's reply under the same name (a hash collision).
          QByteArray(R"({"saved_at":"2024-03-05T12:00:00.000","ttl_seconds":21600,"body":"{\"result\":\"other\"}","key_sha256":"00"})")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        failEverywhere();
        EXPECT_THROW(runTask(ApiClient::request(request)), MessageException) << content.toStdString();
    }
    ServerMirrors::instance().resetForTesting();
    mirrors.script(0, {jsonReply(R"({"status":"success","result":"fresh"})")});
    runTask(ApiClient::request(request));
    failEverywhere();
    EXPECT_EQ(runTask(ApiClient::request(request))["result"], "fresh");
}

TEST_F(OfflineCacheTest, FreshAndStaleLifetimesByNamespace) {
    test::FakeClock clock;
    const QDateTime start = clock::localNow();
    const QString key = QStringLiteral(R"({"id":1})");
    runTask(ScreenCache::writeReply("controller", key, R"({"a":1})", ScreenCache::freshLifetimeFor("controller")));
    runTask(ScreenCache::writeReply("rest", key, R"({"a":2})", ScreenCache::freshLifetimeFor("rest")));

    clock.setLocalTime(start.addSecs(7 * 3600));
    EXPECT_EQ(runTask(ScreenCache::readReply("controller", key)), std::nullopt);
    const std::optional<Json> stale = runTask(ScreenCache::readReply("controller", key, true));
    ASSERT_TRUE(stale);
    EXPECT_EQ((*stale)["__from_stale_offline_cache"], true);
    EXPECT_EQ((*stale)["__from_offline_cache"], true);

    clock.setLocalTime(start.addSecs(11 * 3600));
    EXPECT_TRUE(runTask(ScreenCache::readReply("rest", key)));

    clock.setLocalTime(start.addSecs((3 * 24 + 7) * 3600));
    EXPECT_EQ(runTask(ScreenCache::readReply("controller", key, true)), std::nullopt);

    // Without a readable time of saving a copy never expires.
    QFile file(cacheFile("controller", key));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Json entry = parseJson(file.readAll());
    file.close();
    entry["saved_at"] = "garbage";
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(dumpJsonBytes(entry));
    file.close();
    EXPECT_TRUE(runTask(ScreenCache::readReply("controller", key)));
}

TEST_F(OfflineCacheTest, StoredTitleRecordsAndTheDownloadRegistry) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setString(OfflineTitleStore::kKey, R"({"5":{"id":5}," ":{"id":0},"6":[1],"7":{"id":7}})"));
    const QMap<QString, Json> titles = runTask(OfflineTitleStore::load());
    EXPECT_EQ(titles.keys(), QStringList({"5", "7"}));
    runTask(OfflineTitleStore::save({}));
    EXPECT_FALSE(store->containsKey(OfflineTitleStore::kKey));
    runTask(store->setString(OfflineTitleStore::kKey, "[1]"));
    EXPECT_TRUE(runTask(OfflineTitleStore::load()).isEmpty());

    for (const char* text : {"", "{broken", R"({"anime_id":3})", R"([1,{"anime_id":"4","local_path":"/downloads/4/0/ep.mp4"}])"}) {
        runTask(store->setString(OfflineDownloadStore::kEntriesKey, QString::fromUtf8(text)));
        EXPECT_EQ(runTask(OfflineDownloadStore::hasDownloadedEpisodes(4)), QByteArray(text).contains("\"4\"")) << text;
    }
    EXPECT_FALSE(runTask(OfflineDownloadStore::hasDownloadedEpisodes(0)));
}

}  // namespace
}  // namespace quorvinel
