#include "core/apiclient/apiclient_test_support.h"
#include "core/async/clock.h"
#include "core/voiceover/kodik_catalog_request.h"
#include "support/fake_clock.h"

#include <QStringList>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::failureMessage;
using test::jsonReply;
using test::runTask;

constexpr const char* kCatalogReply =
    R"({"status":"success","result":{"post_id":42,"translations":[
        {"translation_id":610,"title":"Студия","player_url":"https://player.kodik-standin.localhost/serial/1"}]}})";

class FetchKodikCatalogTest : public test::ApiClientTestBase {
protected:
    void TearDown() override {
        setKodikUserHashSourceForTesting({});
        test::ApiClientTestBase::TearDown();
    }
    // The user's hash after `wait` of fake time, or a failure.
    void hashAfter(std::chrono::milliseconds wait, bool fails = false) {
        setKodikUserHashSourceForTesting([wait, fails](qint64 userId) -> Task<QString> {
            co_await clock::delay(wait);
            if (fails) throw MessageException(UserSession::kSessionExpiredMessage);
            co_return QStringLiteral("hash-%1").arg(userId);
        });
    }
    QStringList sentKeys() const {
        QStringList keys;
        const Json body = bodyOf(mirrors.last(0));
        for (const auto& [key, value] : body.items()) keys << QString::fromStdString(key);
        return keys;
    }
};

TEST_F(FetchKodikCatalogTest, ArgumentsAreCheckedBeforeAnythingIsSent) {
    struct Case {
        qint64 postId;
        qint64 userId;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {0, -1, "userId", "User id cannot be negative"},
        {5, -1, "userId", "User id cannot be negative"},
        {0, 0, "postId", "Post id must be positive"},
        {-3, 7, "postId", "Post id must be positive"},
    };
    for (const Case& c : cases) {
        try {
            runTask(fetchKodikCatalog(c.postId, c.userId, "link", 0));
            ADD_FAILURE() << "no failure";
        } catch (const KodikArgumentError& e) {
            EXPECT_EQ(e.name(), c.name);
            EXPECT_EQ(e.text(), c.message);
        }
    }
    EXPECT_EQ(mirrors.count(0), 0);
}

TEST_F(FetchKodikCatalogTest, TheBodyKeepsItsKeyOrder) {
    mirrors.script(0, {jsonReply(kCatalogReply)});
    hashAfter(0ms);
    const KodikCatalog catalog = runTask(fetchKodikCatalog(42, 5, "  https://kodik-standin.localhost/serial/1 ", 12, true));
    EXPECT_EQ(catalog.postId, 42);
    ASSERT_EQ(catalog.translations.size(), 1);
    EXPECT_EQ(catalog.translations[0].displayTitle(), "Студия");
    EXPECT_EQ(sentKeys(), QStringList({"method", "user_id", "user_hash", "post_id", "player_link", "episode_count_hint",
                                       "force_refresh"}));
    const Json body = bodyOf(mirrors.last(0));
    EXPECT_EQ(body["method"], "getKodikCatalog");
    EXPECT_EQ(body["user_id"], "5");
    EXPECT_EQ(body["user_hash"], "hash-5");
    EXPECT_EQ(body["post_id"], "42");
    EXPECT_EQ(body["player_link"], "https://kodik-standin.localhost/serial/1");
    EXPECT_EQ(body["episode_count_hint"], "12");
    EXPECT_EQ(body["force_refresh"], "1");
}

TEST_F(FetchKodikCatalogTest, AGuestOrALateHashSendsNoUserFields) {
    mirrors.script(0, {jsonReply(kCatalogReply)});
    runTask(fetchKodikCatalog(42, 0, " ", 0));
    EXPECT_EQ(sentKeys(), QStringList({"method", "post_id"}));

    test::FakeClock clock;
    struct Case {
        std::chrono::milliseconds wait;
        bool fails;
        bool withUser;
    };
    const Case cases[] = {{1s, false, true}, {3s, false, false}, {0ms, true, false}, {1s, true, false}};
    qint64 postId = 100;
    for (const Case& c : cases) {
        hashAfter(c.wait, c.fails);
        Task<KodikCatalog> task = fetchKodikCatalog(++postId, 9, "", 0);
        clock.advance(1s);
        clock.advance(1s);  // the 2 s limit falls due
        runTask(task);
        EXPECT_EQ(sentKeys(), c.withUser ? QStringList({"method", "user_id", "user_hash", "post_id"})
                                         : QStringList({"method", "post_id"}))
            << c.wait.count() << ' ' << c.fails;
        clock.advance(2s);  // lets the late hash finish
    }
}

TEST_F(FetchKodikCatalogTest, OnlyExactlySuccessCarriesACatalog) {
    struct Case {
        const char* reply;
        const char* message;
    };
    const Case cases[] = {
        {R"({"status":"ok","message":"Каталог недоступен"})", "Каталог недоступен"},
        {R"({"status":"ok","message":null})", "Не удалось загрузить серии плеера озвучек"},
        {R"({"status":"Success","result":{"translations":[{"player_url":"p"}]}})", "Не удалось загрузить серии плеера озвучек"},
        {R"({"result":{"translations":[{"player_url":"p"}]},"message":7})", "7"},
        {R"({"status":"success","result":"not a map"})", "Для этого тайтла не найдены серии и озвучки"},
        {R"({"status":"success","result":{"translations":"text","items":[{"player_url":"p"}]}})",
         "Для этого тайтла не найдены серии и озвучки"},
        {R"({"status":"success","result":{"translations":[{"id":1}]}})", "Для этого тайтла не найдены серии и озвучки"},
    };
    qint64 postId = 200;
    for (const Case& c : cases) {
        mirrors.script(0, {jsonReply(c.reply)});
        EXPECT_EQ(failureMessage(fetchKodikCatalog(++postId, 0, "", 0)), QString::fromUtf8(c.message)) << c.reply;
    }
    // A status the transport itself refuses fails there, with the server's text.
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"Тайтл скрыт"})")});
    try {
        runTask(fetchKodikCatalog(++postId, 0, "", 0));
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
        EXPECT_TRUE(errorTextForm(std::current_exception()).contains(QStringLiteral("Тайтл скрыт")))
            << errorTextForm(std::current_exception()).toStdString();
    }
}

TEST_F(FetchKodikCatalogTest, TwoIdenticalRequestsInFlightShareOnePost) {
    test::TestHttpReply slow = jsonReply(kCatalogReply);
    slow.delayMs = 300;
    mirrors.script(0, {slow});
    Task<KodikCatalog> first = fetchKodikCatalog(42, 0, "https://kodik-standin.localhost/serial/1", 12);
    Task<KodikCatalog> second = fetchKodikCatalog(42, 0, "https://kodik-standin.localhost/serial/1", 12);
    EXPECT_EQ(runTask(first), runTask(second));
    EXPECT_EQ(mirrors.count(0), 1);
}

}  // namespace
}  // namespace quorvinel
