// The message and user searches against loopback mirrors: the request maps,
// the reply forms, and the login search's fallback decided by the HTTP
// status of the failure, not by its wording.

#include "core/apiclient/apiclient_test_support.h"
#include "core/messages/pm_search_requests.h"

using namespace quorvinel;
using test::jsonReply;
using test::kRestPath;
using test::runTask;

namespace {

class MessageSearchApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
    std::vector<std::string> keysOf(const Json& body) const {
        std::vector<std::string> keys;
        for (const auto& item : body.items()) keys.push_back(item.key());
        return keys;
    }
    QList<Json> restBodies() const {
        QList<Json> result;
        for (const auto& request : mirrors.servers[0]->requests()) {
            if (request.path == kRestPath) result << bodyOf(request);
        }
        return result;
    }
    static test::TestHttpReply status(int code, QByteArray body) {
        test::TestHttpReply reply = jsonReply(std::move(body));
        reply.status = code;
        return reply;
    }
};

TEST_F(MessageSearchApiTest, MessageSearchesSendTheirMapsAndReadHitsInReplyOrder) {
    mirrors.script(0, {jsonReply(R"({"status":"success","result":{"items":[{"id":"42","text":"a"},{"id":5}]}})")});
    const QList<Json> hits = runTask(MessageSearchApi::searchGroupChatMessages(40, QStringLiteral("мех"), 1));
    const Json sent = bodyOf(mirrors.last(0));
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"method", "evening_redis_media", "user_id", "user_hash", "chat_id",
                                                      "query", "limit"}));
    EXPECT_EQ(sent["evening_redis_media"], "1");
    EXPECT_EQ(sent["chat_id"], "40");
    EXPECT_EQ(sent["limit"], "60");
    ASSERT_EQ(hits.size(), 2);
    EXPECT_EQ(hits[0]["id"], "42");

    mirrors.script(0, {jsonReply(R"({"status":"success","result":[{"id":1}]})")});
    EXPECT_EQ(runTask(MessageSearchApi::searchPmMessages(7, QStringLiteral("hi"), 1)).size(), 1);
    const Json pm = bodyOf(mirrors.last(0));
    EXPECT_EQ(keysOf(pm), (std::vector<std::string>{"method", "user_id", "user_hash", "peer_id", "query", "limit"}));
    EXPECT_EQ(pm["peer_id"], "7");

    mirrors.script(0, {jsonReply(R"({"status":"success","result":"nope"})")});
    EXPECT_TRUE(runTask(MessageSearchApi::searchPmMessages(7, QStringLiteral("hi"), 1)).isEmpty());
    mirrors.script(0, {jsonReply(R"({"status":"success","result":{"count":3}})")});
    EXPECT_TRUE(runTask(MessageSearchApi::searchPmMessages(7, QStringLiteral("hi"), 1)).isEmpty());
}

TEST_F(MessageSearchApiTest, LoginSearchSendsTheLimitAsANumberAndTheQueryTrimmed) {
    mirrors.script(0, {jsonReply(R"({"status":"success","result":[{"user_id":5,"name":"kira","foto":"/uploads/fotos/k.jpg"}]})")},
                   kRestPath);
    const QList<UserProfile> users = runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("  ki ")));
    ASSERT_EQ(users.size(), 1);
    EXPECT_EQ(users[0].id, 5);
    EXPECT_TRUE(users[0].avatarUrl && users[0].avatarUrl->startsWith(u"http")) << "pictures are normalised";
    const Json sent = restBodies().at(0);
    EXPECT_EQ(sent["q"], "ki");
    EXPECT_TRUE(sent["limit"].is_number_integer());
    EXPECT_EQ(sent["limit"], 20);
    EXPECT_TRUE(runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("   "))).isEmpty());
    EXPECT_EQ(restBodies().size(), 1) << "a blank query asks nothing";
}

TEST_F(MessageSearchApiTest, OnlyAnHttp400MeansNobodyOtherFailuresAskByName) {
    // A 400: nobody, and no second request.
    mirrors.script(0, {status(400, R"({"status":"error","message":"bad login"})")}, kRestPath);
    EXPECT_TRUE(runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("zz"))).isEmpty());
    ASSERT_EQ(restBodies().size(), 1);

    // A failure whose text merely mentions "HTTP" and "400" is not a 400.
    mirrors.script(0, {jsonReply(R"({"status":"error","message":"HTTP proxy said 400 things"})"),
                       jsonReply(R"({"status":"success","result":{"user_id":9,"name":"zz"}})")},
                   kRestPath);
    const QList<UserProfile> byName = runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("zz")));
    ASSERT_EQ(byName.size(), 1) << "one object is one user";
    EXPECT_EQ(byName[0].id, 9);
    const QList<Json> sent = restBodies();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[2]["method"], "getUsersListByName");
    EXPECT_EQ(sent[2]["user_name"], "zz");
}

}  // namespace
