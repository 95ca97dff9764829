#include "core/apiclient/apiclient_test_support.h"
#include "core/catalog/anime_lookup.h"
#include "core/downloads/offline_title_store.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::kRestPath;
using test::runTask;

class AnimeLookupTest : public test::ApiClientTestBase {
protected:
    void scriptAll(const std::deque<test::TestHttpReply>& replies) {
        for (int i = 0; i < 4; ++i) mirrors.script(i, replies, kRestPath);
    }
    QList<Json> restBodies() const {
        QList<Json> bodies;
        for (const auto& server : mirrors.servers) {
            for (const auto& request : server->requests()) {
                if (request.path == kRestPath) bodies << bodyOf(request);
            }
        }
        return bodies;
    }
    QMap<QString, Json> stored() { return runTask(OfflineTitleStore::load()); }
};

TEST_F(AnimeLookupTest, RequestsOneApprovedPostByItsIdAndKeepsDownloadedTitles) {
    markDownloaded(15);
    scriptAll({jsonReply(R"({"status":"success","result":[{"id":"15","title":"Наруто"}]})")});
    const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(15));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->title(), "Наруто");
    ASSERT_EQ(restBodies().size(), 1);
    const Json body = restBodies().front();
    EXPECT_EQ(body["method"], "getPostList");
    EXPECT_EQ(body["start"], 0);
    EXPECT_EQ(body["limit"], 1);
    EXPECT_TRUE(body["fields"].is_string());
    // The offline reply cache finds the title by this text.
    EXPECT_EQ(dumpJson(body["where"]), R"(["id = 15","approve = 1"])");
    EXPECT_TRUE(stored().contains("15"));
}

TEST_F(AnimeLookupTest, AMissingColumnGetsOneRequestWithoutFields) {
    scriptAll({jsonReply(R"({"status":"error","message":"Unknown column 'news_read' in 'field list'"})"),
               jsonReply(R"({"status":"success","result":[]})")});
    EXPECT_EQ(runTask(lookupAnimeByIdOnServer(8)), std::nullopt);
    const QList<Json> bodies = restBodies();
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_TRUE(bodies[0].contains("fields"));
    EXPECT_FALSE(bodies[1].contains("fields"));
    EXPECT_EQ(bodies[1]["where"], bodies[0]["where"]);
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(AnimeLookupTest, OtherFailuresReachTheCaller) {
    scriptAll({jsonReply(R"({"status":"error","message":"Доступ закрыт"})")});
    EXPECT_THROW(runTask(lookupAnimeByIdOnServer(8)), std::exception);
    EXPECT_EQ(restBodies().size(), 1);
}

TEST_F(AnimeLookupTest, ResultShapes) {
    struct Case {
        const char* reply;
        std::optional<qint64> id;
    };
    const Case cases[] = {
        {R"({"status":"success","result":{"id":21,"title":"Объект"}})", 21},
        {R"({"status":"success","result":[{"id":22,"title":"Первый"},{"id":23}]})", 22},
        {R"({"status":"success","result":[]})", std::nullopt},
        {R"({"status":"success","result":"нет"})", std::nullopt},
        {R"({"status":"success"})", std::nullopt},
    };
    for (const Case& c : cases) {
        scriptAll({jsonReply(c.reply)});
        const std::optional<AnimeDetails> title = runTask(lookupAnimeByIdOnServer(5));
        EXPECT_EQ(title ? std::optional<qint64>(title->id()) : std::nullopt, c.id) << c.reply;
    }
    // A title without downloads is not stored.
    EXPECT_TRUE(stored().isEmpty());
    // A first element that is no post is a broken reply, not "no such title".
    for (const char* reply : {R"({"status":"success","result":["текст"]})", R"({"status":"success","result":[7,{"id":5}]})"}) {
        scriptAll({jsonReply(reply)});
        EXPECT_THROW(runTask(lookupAnimeByIdOnServer(5)), std::exception) << reply;
    }
}

TEST_F(AnimeLookupTest, NoIdNoRequest) {
    EXPECT_EQ(runTask(lookupAnimeByIdOnServer(0)), std::nullopt);
    EXPECT_EQ(runTask(lookupAnimeByIdOnServer(-3)), std::nullopt);
    EXPECT_TRUE(restBodies().isEmpty());
}

// Two lookups at once both end up in the store: the writes are queued, not
// read-modify-written side by side.
TEST_F(AnimeLookupTest, ConcurrentPutsKeepBothTitles) {
    AnimeDetails::Fields a;
    a.id = 31;
    a.title = "А";
    AnimeDetails::Fields b;
    b.id = 32;
    b.title = "Б";
    Task<void> first = OfflineTitleStore::put(AnimeDetails(a));
    Task<void> second = OfflineTitleStore::put(AnimeDetails(b));
    runTask(first);
    runTask(second);
    const QMap<QString, Json> titles = stored();
    EXPECT_TRUE(titles.contains("31"));
    EXPECT_TRUE(titles.contains("32"));

    // putIfDownloaded writes only titles with downloads.
    markDownloaded(33);
    AnimeDetails::Fields c;
    c.id = 33;
    AnimeDetails::Fields d;
    d.id = 34;
    runTask(OfflineTitleStore::putIfDownloaded(AnimeDetails(c)));
    runTask(OfflineTitleStore::putIfDownloaded(AnimeDetails(d)));
    EXPECT_TRUE(stored().contains("33"));
    EXPECT_FALSE(stored().contains("34"));
}

}  // namespace
}  // namespace quorvinel
