// The message calls against loopback mirrors: request maps, reply forms and
// the only status that counts.

#include "core/apiclient/apiclient_test_support.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/messages_api.h"
#include "message_test_support.h"

using namespace quorvinel;
using test::jsonReply;
using test::Q;
using test::runTask;

namespace {

class MessagesApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
    void reply(const char* body) { mirrors.script(0, {jsonReply(QByteArray(body))}); }
    std::vector<std::string> lastKeys() const {
        std::vector<std::string> keys;
        const Json body = bodyOf(mirrors.last(0));
        for (const auto& item : body.items()) keys.push_back(item.key());
        return keys;
    }
    Json lastBody() const { return bodyOf(mirrors.last(0)); }
    // The text of the call's failure, or "" when it succeeded.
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

TEST_F(MessagesApiTest, PeerRequestMapsInKeyOrder) {
    using Keys = std::vector<std::string>;
    const Keys common{"method", "user_id", "user_hash", "peer_id"};
    reply(R"({"status":"success","result":{"blocked_by_me":1,"blocked_me":true}})");

    runTask(MessagesApi::clearPmDialog(7, 1));
    EXPECT_EQ(lastKeys(), common);
    EXPECT_EQ(lastBody()["method"], "clearPmDialog");
    EXPECT_EQ(lastBody()["user_id"], "1");
    EXPECT_EQ(lastBody()["user_hash"], "h1");
    EXPECT_EQ(lastBody()["peer_id"], "7");

    EXPECT_EQ(runTask(MessagesApi::setPmUserBlock(7, 1)), (PmBlockState{true, true}));
    EXPECT_EQ(lastKeys(), common);
    EXPECT_EQ(runTask(MessagesApi::removePmUserBlock(7, 1)), (PmBlockState{true, true}));
    EXPECT_EQ(lastBody()["method"], "removePmUserBlock");
    EXPECT_EQ(runTask(MessagesApi::getPmBlockState(7, 1)), (PmBlockState{true, true}));
    EXPECT_EQ(lastBody()["method"], "getPmBlockState");

    for (const bool muted : {true, false}) {
        runTask(MessagesApi::setPmPushMute(muted, 7, 1));
        Keys withMuted = common;
        withMuted.push_back("muted");
        EXPECT_EQ(lastKeys(), withMuted);
        EXPECT_EQ(lastBody()["muted"], muted ? "1" : "0");
    }
}

TEST_F(MessagesApiTest, BlockStateFlags) {
    const std::vector<std::pair<const char*, bool>> flags{
        {"1", true}, {"\"1\"", true}, {"true", true}, {"\"true\"", false},
        {"0", false}, {"\"0\"", false}, {"false", false}, {"2", false}, {"null", false}};
    for (const auto& [value, expected] : flags) {
        const Json result = test::J((std::string(R"({"blocked_by_me":)") + value + "}").c_str());
        EXPECT_EQ(PmBlockState::fromJson(result).blockedByMe, expected) << value;
        EXPECT_FALSE(PmBlockState::fromJson(result).blockedMe) << "missing";
    }
    for (const char* result : {"[1]", "\"blocked\"", "7", "null"}) {
        EXPECT_EQ(PmBlockState::fromJson(test::J(result)), PmBlockState()) << result;
    }
}

TEST_F(MessagesApiTest, OnlySuccessCounts) {
    struct Case {
        const char* reply;
        QString failure;
    };
    const QString fallback = Q("Не удалось получить статус блокировки");
    const std::vector<Case> cases{
        {R"({"status":"ok","result":{}})", fallback},
        {R"({"status":"ok","message":"Нельзя"})", Q("Нельзя")},
        {R"({"status":"SUCCESS","result":{}})", fallback},
        {R"({"result":{"blocked_me":1}})", fallback},
        {R"({"status":"error","message":"Пользователь не найден"})", Q("Пользователь не найден")},
        {R"({"status":"success","result":[1]})", QString()},
    };
    for (const Case& c : cases) {
        reply(c.reply);
        EXPECT_EQ(failureOf(MessagesApi::getPmBlockState(7, 1)), c.failure) << c.reply;
    }
    // An error reply that says nothing more gets the method's own text, as
    // does a reply the request layer let pass.
    reply(R"({"status":"error"})");
    EXPECT_EQ(failureOf(MessagesApi::clearPmDialog(7, 1)), Q("Не удалось очистить переписку"));
    reply(R"({"status":"ok"})");
    EXPECT_EQ(failureOf(MessagesApi::clearPmDialog(7, 1)), Q("Не удалось очистить переписку"));
    EXPECT_EQ(failureOf(MessagesApi::setPmUserBlock(7, 1)), Q("Не удалось заблокировать пользователя"));
    EXPECT_EQ(failureOf(MessagesApi::removePmUserBlock(7, 1)), Q("Не удалось разблокировать пользователя"));
    EXPECT_EQ(failureOf(MessagesApi::setPmPushMute(true, 7, 1)), Q("Не удалось изменить настройки уведомлений"));
    EXPECT_EQ(failureOf(MessagesApi::getPmDialogs(10, 0, 1)), Q("Не удалось получить диалоги"));
    EXPECT_EQ(failureOf(MessagesApi::getGroupChats(10, 0, 1)), Q("Не удалось получить беседы"));
}

TEST_F(MessagesApiTest, ListRepliesAndTheSortMode) {
    struct Case {
        const char* result;
        qsizetype rows;
    };
    const std::vector<Case> cases{
        {R"([{"peer_id":2,"peer_name":"Аня"},7])", 1},
        {R"({"items":[{"peer_id":2},{"peer_id":3}]})", 2},
        {R"({"list":[{"peer_id":2}]})", 1},
        {R"({"count":3})", 0},
        {R"("text")", 0},
        {R"(12)", 0},
        {R"(null)", 0},
    };
    for (const Case& c : cases) {
        reply((std::string(R"({"status":"success","result":)") + c.result + "}").c_str());
        EXPECT_EQ(runTask(MessagesApi::getPmDialogs(10, 0, 1)).size(), c.rows) << c.result;
    }
    EXPECT_FALSE(lastBody().contains("sort_mode"));
    EXPECT_EQ(lastKeys(), (std::vector<std::string>{"method", "user_id", "user_hash", "start", "limit"}));
    runTask(MessagesApi::getPmDialogs(20, 40, 1, QStringLiteral("   ")));
    EXPECT_FALSE(lastBody().contains("sort_mode")) << "blank";
    runTask(MessagesApi::getPmDialogs(20, 40, 1, QStringLiteral(" newestFirst ")));
    EXPECT_EQ(lastBody()["sort_mode"], "newestFirst");
    EXPECT_EQ(lastBody()["start"], "40");
    EXPECT_EQ(lastBody()["limit"], "20");
}

TEST_F(MessagesApiTest, GroupChatsAreNormalisedAndTheEveningChatRemembered) {
    reply(R"({"status":"success","result":{"items":[
        {"chat_id":40,"title":"Клуб","avatar":"uploads/c.jpg"},
        {"chat_id":0,"title":"ноль"},
        {"chat_id":40,"title":"дубль"},
        {"chat_id":41,"title":" Вечерний  чатик ","evening_open_alert_enabled":"1"},
        {"chat_id":45,"title":"x","special_type":"evening"}]}})");
    const QList<GroupChat> chats = runTask(MessagesApi::getGroupChats(10, 0, 1));
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0].id, 45) << "one evening chat, first: the typed one";
    EXPECT_EQ(chats[1].id, 40);
    EXPECT_TRUE(chats[1].avatar && chats[1].avatar->startsWith(QStringLiteral("http"))) << chats[1].avatar.value_or("").toStdString();
    EXPECT_TRUE(EveningChatRegistry::isKnown(45));
    const auto store = runTask(PreferencesStore::instance());
    EXPECT_EQ(store->getString(EveningChatRegistry::kDefaultIdsKey), QStringLiteral("[45]"))
        << "stored before the list returned";
}

}  // namespace
