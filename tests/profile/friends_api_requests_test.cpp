// The friend actions against loopback mirrors: their request maps, the one
// status that counts, the fallbacks and the answers that would act on nothing.

#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/messages/friends_api.h"
#include "core/session/user_session.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;
using Keys = std::vector<std::string>;

class FriendsApiRequestsTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
    void reply(const char* body) { mirrors.script(0, {jsonReply(QByteArray(body))}); }
    Json lastBody() const { return bodyOf(mirrors.last(0)); }
    Keys lastKeys() const {
        Keys keys;
        const Json body = lastBody();
        for (const auto& item : body.items()) keys.push_back(item.key());
        return keys;
    }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(task);
        } catch (const std::exception&) {
            return stripExceptionPrefix(std::current_exception());
        }
        return {};
    }
};

TEST_F(FriendsApiRequestsTest, RequestMapsCarryEachIdOnlyWhenPositive) {
    using Call = std::function<Task<FriendshipState>()>;
    struct Row {
        const char* name;
        Call call;
        Keys keys;
        const char* requestId;
        const char* peerId;
    } rows[] = {
        {"accept, peer only", [] { return FriendsApi::acceptFriendRequest(7, std::nullopt, 1); },
         {"method", "user_id", "user_hash", "peer_id"}, nullptr, "7"},
        {"accept, request 0", [] { return FriendsApi::acceptFriendRequest(7, 0, 1); },
         {"method", "user_id", "user_hash", "peer_id"}, nullptr, "7"},
        {"reject, request only", [] { return FriendsApi::rejectFriendRequest(0, 12, 1); },
         {"method", "user_id", "user_hash", "request_id"}, "12", nullptr},
        {"cancel, both", [] { return FriendsApi::cancelFriendRequest(7, 12, 1); },
         {"method", "user_id", "user_hash", "request_id", "peer_id"}, "12", "7"},
        {"send to 0", [] { return FriendsApi::sendFriendRequest(0, 1); },
         {"method", "user_id", "user_hash", "peer_id"}, nullptr, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reply(R"({"status":"success","result":{"status":"outgoing","outgoing_request_id":"12"}})");
        const FriendshipState state = runTask(row.call());
        EXPECT_EQ(state.status, "outgoing");
        EXPECT_EQ(state.outgoingRequestId, 12);
        EXPECT_EQ(lastKeys(), row.keys);
        EXPECT_EQ(lastBody()["user_id"], "1");
        if (row.requestId) EXPECT_EQ(lastBody()["request_id"], row.requestId);
        if (row.peerId) EXPECT_EQ(lastBody()["peer_id"], row.peerId);
    }
}

TEST_F(FriendsApiRequestsTest, OnlyExactSuccessCountsAndOtherResultsReadAsTheEmptyState) {
    for (const char* body : {R"({"status":"success","result":[1,2]})", R"({"status":"success"})"}) {
        reply(body);
        EXPECT_EQ(runTask(FriendsApi::sendFriendRequest(7, 1)), FriendshipState{}) << body;
    }
    struct Row {
        std::function<Task<FriendshipState>()> call;
        const char* fallback;
    } rows[] = {
        {[] { return FriendsApi::sendFriendRequest(7, 1); }, "Не удалось отправить заявку в друзья"},
        {[] { return FriendsApi::acceptFriendRequest(7, std::nullopt, 1); }, "Не удалось принять заявку"},
        {[] { return FriendsApi::rejectFriendRequest(7, std::nullopt, 1); }, "Не удалось отклонить заявку"},
        {[] { return FriendsApi::cancelFriendRequest(7, std::nullopt, 1); }, "Не удалось отменить заявку"},
    };
    for (const Row& row : rows) {
        reply(R"({"status":"ok"})");
        EXPECT_EQ(failureOf(row.call()), QString::fromUtf8(row.fallback));
    }
    reply(R"({"status":"error","message":"Заявка уже отправлена"})");
    EXPECT_EQ(failureOf(FriendsApi::sendFriendRequest(7, 1)), "Заявка уже отправлена");
}

TEST_F(FriendsApiRequestsTest, AnAnswerWithoutAnyIdIsRefusedWithoutARequest) {
    const int before = mirrors.count(0);
    EXPECT_EQ(failureOf(FriendsApi::acceptFriendRequest(0, std::nullopt, 1)), "Не удалось принять заявку");
    EXPECT_EQ(failureOf(FriendsApi::rejectFriendRequest(-3, 0, 1)), "Не удалось отклонить заявку");
    EXPECT_EQ(failureOf(FriendsApi::cancelFriendRequest(0, 0, 1)), "Не удалось отменить заявку");
    EXPECT_EQ(mirrors.count(0), before);
}

TEST_F(FriendsApiRequestsTest, TwoTapsSendTwoRequests) {
    mirrors.script(0, {jsonReply(R"({"status":"success","result":{}})"), jsonReply(R"({"status":"success","result":{}})")});
    const int before = mirrors.count(0);
    Task<FriendshipState> first = FriendsApi::sendFriendRequest(7, 1);
    Task<FriendshipState> second = FriendsApi::sendFriendRequest(7, 1);
    runTask(first);
    runTask(second);
    EXPECT_EQ(mirrors.count(0), before + 2);
}

}  // namespace
}  // namespace quorvinel
