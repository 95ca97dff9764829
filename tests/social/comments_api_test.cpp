// The comment calls on loopback mirrors: the tree read's own REST client
// (request body, failure texts, failover, time-out, reachability) and the
// five writes through the API client.

#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/users/user_account.h"
#include "social/comments/anime_comments_api.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::failureText;
using test::jsonReply;
using test::kControllerPath;
using test::kRestPath;
using test::runTask;

class CommentsApiTest : public test::ApiClientTestBase {
protected:
    void signIn() {
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral(" hash-1 ");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void scriptRest(int index, std::deque<test::TestHttpReply> replies) {
        mirrors.script(index, std::move(replies), kRestPath);
    }
};

TEST_F(CommentsApiTest, TreeReadPostsOneJsonTextAndMarksOnline) {
    scriptRest(0, {jsonReply(R"({"status":"success","result":{"items":[{"id":1}],"has_more":1}})")});
    const Json result = runTask(AnimeCommentsApi::getCommentsTree(10, 20, 0, 1001));
    EXPECT_EQ(result["has_more"], 1);
    EXPECT_EQ(QString::fromUtf8(mirrors.last(0).body),
              R"({"method":"getCommentsTree","news_id":1001,"parent":0,"start":20,"limit":10})");
    EXPECT_EQ(mirrors.last(0).headers.value("accept"), "application/json");
    EXPECT_EQ(ConnectivityProbe::instance().lastResult(), std::optional(true));

    signIn();
    scriptRest(0, {jsonReply(R"({"status":"OK","result":[1,2]})")});
    EXPECT_EQ(runTask(AnimeCommentsApi::getCommentsTree(10, 0, 7, 1001)), Json::object());
    EXPECT_EQ(QString::fromUtf8(mirrors.last(0).body),
              R"({"method":"getCommentsTree","news_id":1001,"parent":7,"start":0,"limit":10,"user_id":1,"user_hash":"hash-1"})");
}

TEST_F(CommentsApiTest, FailureTextsOfTheReply) {
    EXPECT_EQ(AnimeCommentsApi::replyErrorText(""), "Пустой ответ сервера");
    EXPECT_EQ(AnimeCommentsApi::replyErrorText("", 500), "Сервер вернул пустой ответ (500)");
    EXPECT_EQ(AnimeCommentsApi::replyErrorText("<html>"), "Сервер вернул не JSON");
    EXPECT_EQ(AnimeCommentsApi::replyErrorText(R"({"status":"error","error":" нет "})"), "нет");
    EXPECT_EQ(AnimeCommentsApi::replyErrorText(R"({"status":"bad"})"), R"({"status":"bad"})");
    const QString longBody(600, u'x');
    EXPECT_EQ(AnimeCommentsApi::replyErrorText(longBody), QString(240, u'x') + QStringLiteral("…"));

    // The server's own message reaches the caller through the mirror loop.
    for (int i = 0; i < 4; ++i) scriptRest(i, {jsonReply(R"({"status":"error","message":"Закрыто"})")});
    EXPECT_EQ(failureText(AnimeCommentsApi::getCommentsTree(10, 0, 0, 1001)), "Закрыто");
}

TEST_F(CommentsApiTest, AnHtmlGatewayPageMovesToTheNextMirror) {
    scriptRest(0, {test::badGateway()});
    scriptRest(1, {jsonReply(R"({"status":"success","result":{"items":[]}})")});
    EXPECT_EQ(runTask(AnimeCommentsApi::getCommentsTree(10, 0, 0, 1001)), Json::parse(R"({"items":[]})"));
    EXPECT_EQ(mirrors.count(0, kRestPath), 1);
    EXPECT_EQ(mirrors.count(1, kRestPath), 1);
    EXPECT_EQ(mirrors.last(0).body, mirrors.last(1).body) << "one JSON text for every mirror";
}

TEST_F(CommentsApiTest, EachMirrorHasSixSeconds) {
    test::FakeClock clock;
    test::TestHttpReply slow = jsonReply(R"({"status":"success","result":{"mirror":0}})");
    slow.delayMs = 60'000;
    scriptRest(0, {slow});
    scriptRest(1, {jsonReply(R"({"status":"success","result":{"mirror":1}})")});
    Task<Json> task = AnimeCommentsApi::getCommentsTree(10, 0, 0, 1001);
    ASSERT_TRUE(test::spinUntil([&] { return mirrors.count(0, kRestPath) == 1; }));
    clock.advance(std::chrono::milliseconds(5'999));
    test::spinFor(std::chrono::milliseconds(20));
    EXPECT_EQ(mirrors.count(1, kRestPath), 0);
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(runTask(task)["mirror"], 1);
    mirrors.stop(0);
    test::spinFor(std::chrono::milliseconds(50));
}

TEST_F(CommentsApiTest, WritesSendTheirKeysInOrder) {
    signIn();
    mirrors.script(0, {jsonReply(R"({"status":"success","result":{"comment_write":{"id":90}}})")});
    const AnimeCommentWriteResult added = runTask(AnimeCommentsApi::addComments(5, 1001, "Текст", 1));
    EXPECT_EQ(added.id, 90);
    EXPECT_EQ(added.parentId, 5);
    EXPECT_EQ(QString::fromUtf8(mirrors.last(0).body),
              R"({"method":"addComments","user_id":"1","post_id":"1001","comments":"Текст","name":"Гость","mail":"","parent":"5","indent":"0","allow_subscribe":"0","user_hash":"hash-1"})");

    mirrors.script(0, {jsonReply(R"({"status":"success","result":{"rating":"4","likes_count":3}})")});
    const AnimeCommentVoteResult vote = runTask(AnimeCommentsApi::rateAnimeComment(9, 1001, 1, 0));
    EXPECT_EQ(vote.rating, std::optional<qint64>(4));
    EXPECT_EQ(vote.likesCount, std::optional<qint64>(3));
    EXPECT_EQ(vote.voteNum, std::nullopt) << "a counter the reply leaves out stays absent";
    EXPECT_EQ(vote.dislikesCount, std::nullopt);
    EXPECT_EQ(bodyOf(mirrors.last(0))["vote"], "1");
    runTask(AnimeCommentsApi::rateAnimeComment(9, 1001, 1, -3));
    EXPECT_EQ(bodyOf(mirrors.last(0))["vote"], "-1");

    mirrors.script(0, {jsonReply(R"({"status":"success","result":[]})")});
    runTask(AnimeCommentsApi::reportAnimeComment(9, "  ", 1001, " спам ", 1));
    EXPECT_EQ(QString::fromUtf8(mirrors.last(0).body),
              R"({"method":"reportAnimeComment","user_id":"1","user_hash":"hash-1","post_id":"1001","comment_id":"9","reason":"спам"})");
    EXPECT_EQ(runTask(AnimeCommentsApi::updateAnimeComment(9, 1001, "новый", 1)), Json::object());
    EXPECT_EQ(QString::fromUtf8(mirrors.last(0).body),
              R"({"method":"updateAnimeComment","user_id":"1","user_hash":"hash-1","post_id":"1001","comment_id":"9","text":"новый"})");
    EXPECT_EQ(runTask(AnimeCommentsApi::deleteAnimeComment(9, 1001, 1)), Json::object());

    // The server's message, else the operation's own text.
    // The client accepts "ok"; the calls want "success".
    mirrors.script(0, {jsonReply(R"({"status":"ok"})")});
    EXPECT_EQ(failureText(AnimeCommentsApi::deleteAnimeComment(9, 1001, 1)), "Не удалось удалить комментарий");
    mirrors.script(0, {jsonReply(R"({"status":"ok","message":""})")});
    EXPECT_EQ(failureText(AnimeCommentsApi::updateAnimeComment(9, 1001, "x", 1)), "");
    mirrors.script(0, {jsonReply(R"({"status":"success","success":false})")});
    EXPECT_EQ(failureText(AnimeCommentsApi::addComments(0, 1001, "abc", 0)), "Не удалось добавить комментарий");
    EXPECT_FALSE(bodyOf(mirrors.last(0)).contains("user_hash"));
    mirrors.script(0, {jsonReply(R"({"status":"success","error":"Флуд"})")});
    EXPECT_EQ(failureText(AnimeCommentsApi::addComments(0, 1001, "abc", 0)), "Флуд");
    EXPECT_EQ(mirrors.count(1), 0);
}

TEST_F(CommentsApiTest, AWriteThatMayHaveArrivedIsNotSentAgain) {
    signIn();
    struct Case {
        const char* name;
        std::function<Task<void>()> call;
    };
    const auto run = [](auto task) -> Task<void> { co_await std::move(task); };
    const Case cases[] = {
        {"add", [&] { return run(AnimeCommentsApi::addComments(0, 1001, "abc", 0)); }},
        {"update", [&] { return run(AnimeCommentsApi::updateAnimeComment(9, 1001, "x", 1)); }},
        {"delete", [&] { return run(AnimeCommentsApi::deleteAnimeComment(9, 1001, 1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMirrors::instance().resetForTesting();
        mirrors.script(0, {test::dropped()});
        mirrors.script(1, {jsonReply(R"({"status":"success","result":{}})")});
        EXPECT_FALSE(failureText(c.call()).isEmpty());
        EXPECT_EQ(mirrors.count(1), 0);
    }
}

}  // namespace
}  // namespace quorvinel
