// The group chat requests against loopback mirrors: the maps in their key
// order, the optional keys, the checks made before the hash, and the two
// reply families.

#include "core/apiclient/apiclient_test_support.h"
#include "core/errors.h"
#include "core/messages/messages_api.h"
#include "core/texts/translate.h"
#include "message_test_support.h"

#include <QRegularExpression>
#include <QTcpServer>

using namespace quorvinel;
using test::jsonReply;
using test::runTask;

namespace {

using Rows = std::vector<std::string>;

class GroupChatApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("h1"));
    }
    void reply(const char* body) { mirrors.script(0, {jsonReply(QByteArray(body))}); }
    Rows lastRows() const {
        Rows rows;
        const Json body = bodyOf(mirrors.last(0));
        for (const auto& item : body.items()) rows.push_back(item.key() + "=" + item.value().get<std::string>());
        return rows;
    }
    size_t sent() const { return mirrors.servers[0]->requests().size(); }
    template <class T>
    QString failureOf(Task<T> task) {
        try {
            runTask(task);
        } catch (const std::exception&) {
            return stripExceptionPrefix(std::current_exception());
        }
        return {};
    }
    static Rows frame(const std::string& method, Rows own, bool evening = false) {
        Rows rows{"method=" + method};
        if (evening) rows.push_back("evening_redis_media=1");
        rows.insert(rows.end(), {"user_id=1", "user_hash=h1", "chat_id=5"});
        rows.insert(rows.end(), own.begin(), own.end());
        return rows;
    }
};

constexpr const char* kOk = R"({"status":"success","result":{}})";

TEST_F(GroupChatApiTest, MessageReadsCarryTheEveningFlagAndTheirKeys) {
    reply(R"({"status":"success","result":{"items":[]}})");
    runTask(MessagesApi::getGroupChatMessages(5, 15, true, 1));
    EXPECT_EQ(lastRows(), frame("getGroupChatMessages", {"limit=15", "mark_read=1", "anime_recommendation_cards=1"}, true));
    runTask(MessagesApi::getGroupChatMessages(5, 10, false, 1, 77));
    EXPECT_EQ(lastRows(), frame("getGroupChatMessages",
                                {"limit=10", "before_id=77", "mark_read=0", "anime_recommendation_cards=1"}, true));
    runTask(MessagesApi::getGroupChatMessagesAround(5, 40, 1));
    EXPECT_EQ(lastRows(), frame("getGroupChatMessagesAround",
                                {"message_id=40", "limit=15", "anime_recommendation_cards=1"}, true));
    runTask(MessagesApi::getGroupChatPins(5, 1));
    EXPECT_EQ(lastRows(), frame("getGroupChatPins", {"limit=50"}, true));

    // After id 0 is the first page of ten.
    runTask(MessagesApi::getGroupChatMessagesAfter(5, 0, {9, 8}, true, 1));
    EXPECT_EQ(lastRows(), frame("getGroupChatMessages", {"limit=10", "mark_read=1", "anime_recommendation_cards=1"}, true));

    const std::vector<std::pair<QList<qint64>, std::string>> known{
        {{5, 0, 5, -3}, "5"}, {{9, 3, 7, 3}, "3,7,9"}, {{}, ""}, {{0, -1}, ""}};
    for (const auto& [ids, sentIds] : known) {
        runTask(MessagesApi::getGroupChatMessagesAfter(5, 12, ids, false, 1));
        Rows own{"after_id=12", "limit=10", "mark_read=0"};
        if (!sentIds.empty()) own.push_back("known_ids=" + sentIds);
        own.push_back("anime_recommendation_cards=1");
        EXPECT_EQ(lastRows(), frame("getGroupChatMessagesAfter", own, true)) << sentIds;
    }
    QList<qint64> many;
    for (qint64 id = 600; id >= 1; --id) many << id;
    runTask(MessagesApi::getGroupChatMessagesAfter(5, 12, many, false, 1));
    QStringList largest;
    for (qint64 id = 351; id <= 600; ++id) largest << QString::number(id);
    EXPECT_EQ(bodyOf(mirrors.last(0))["known_ids"], largest.join(u',').toStdString());
}

TEST_F(GroupChatApiTest, ActionsSendTheirOptionalKeysOnlyWhenSet) {
    reply(kOk);
    struct Case {
        std::function<Task<void>()> call;
        Rows expected;
    };
    const std::vector<Case> cases{
        {[] { return MessagesApi::unpinGroupChatMessage(5, 0, 1); }, frame("unpinGroupChatMessage", {})},
        {[] { return MessagesApi::unpinGroupChatMessage(5, 9, 1); }, frame("unpinGroupChatMessage", {"message_id=9"})},
        {[] { return MessagesApi::pinGroupChatMessage(5, 9, 1); }, frame("pinGroupChatMessage", {"message_id=9"})},
        {[] { return MessagesApi::editGroupChatMessage(5, 9, QStringLiteral(" hi "), 1); },
         frame("editGroupChatMessage", {"message_id=9", "text= hi "})},
        {[] { return MessagesApi::setGroupChatMessageReaction(5, 9, QStringLiteral("fire"), 1); },
         frame("setGroupChatMessageReaction", {"message_id=9", "reaction=fire"})},
        {[] { return MessagesApi::setGroupChatMemberBlock(5, 3, true, false, 600, 1); },
         frame("setGroupChatMemberBlock", {"target_user_id=3", "is_permanent=1", "delete_messages=0"})},
        {[] { return MessagesApi::setGroupChatMemberBlock(5, 3, false, true, 0, 1); },
         frame("setGroupChatMemberBlock", {"target_user_id=3", "is_permanent=0", "delete_messages=1"})},
        {[] { return MessagesApi::setGroupChatMemberBlock(5, 3, false, false, 3600, 1); },
         frame("setGroupChatMemberBlock",
               {"target_user_id=3", "is_permanent=0", "delete_messages=0", "duration_seconds=3600"})},
        {[] { return MessagesApi::setGroupChatModerator(5, 3, true, 1); },
         frame("setGroupChatModerator", {"target_user_id=3", "is_moderator=1"})},
        {[] { return MessagesApi::setGroupChatClosed(5, false, 1); }, frame("setGroupChatClosed", {"is_closed=0"})},
        {[] { return MessagesApi::setGroupChatAvatar(5, QStringLiteral("AAA"), QStringLiteral("  "), 1); },
         frame("setGroupChatAvatar", {"avatar_base64=AAA"})},
        {[] { return MessagesApi::reportGroupChat(5, QStringLiteral(" spam "), QStringLiteral(" "), 1); },
         frame("reportGroupChat", {"reason=spam"})},
        {[] { return MessagesApi::reportGroupChat(5, QStringLiteral("spam"), QStringLiteral(" why "), 1); },
         frame("reportGroupChat", {"reason=spam", "message=why"})},
        {[] { return MessagesApi::deleteGroupChat(5, 1); }, frame("deleteGroupChat", {})},
        {[] { return MessagesApi::leaveGroupChat(5, 1); }, frame("leaveGroupChat", {})},
        {[] { return MessagesApi::setGroupChatPushMute(5, true, 1); }, frame("setGroupChatPushMute", {"muted=1"})},
        {[] { return MessagesApi::setGroupChatPushMute(5, false, 1); }, frame("setGroupChatPushMute", {"muted=0"})},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        runTask(cases[i].call());
        EXPECT_EQ(lastRows(), cases[i].expected) << "case " << i;
    }

    MessagesApi::GroupChatSend plain{QStringLiteral("hey"), QStringLiteral("  n1  ")};
    runTask(MessagesApi::sendGroupChatMessage(5, plain, 1));
    EXPECT_EQ(lastRows(), frame("sendGroupChatMessage", {"text=hey", "client_nonce=n1"}));
    MessagesApi::GroupChatSend full{QStringLiteral("x"), {}, 4, 6, 7, 8, QStringLiteral(" [1] ")};
    runTask(MessagesApi::sendGroupChatMessage(5, full, 1));
    EXPECT_EQ(lastRows(), frame("sendGroupChatMessage", {"text=x", "reply_to=4", "forward_from_chat_id=6",
                                                         "forward_from_msg_id=7", "forward_from_user_id=8",
                                                         "attachment_items_json=[1]"}));
    runTask(MessagesApi::addGroupChatMembers(5, {4, 2, 9}, 1));
    EXPECT_EQ(lastRows(), frame("addGroupChatMembers", {"user_ids=4,2,9"}));
}

TEST(GroupChatAddVerdictTest, ReadsTheCountAndTheNames) {
    struct Case {
        const char* result;
        qint64 added;
        QStringList already, blocked;
    } cases[] = {
        {R"({"added":2,"already_names":["demo"]})", 2, {"demo"}, {}},
        {R"({"added_count":"1","blocked_names":["kira"]})", 1, {}, {"kira"}},
        {R"({"added":[7,8,9]})", 3, {}, {}},
        {R"({"added":0,"already_names":[" demo ","","  ",15],"blocked_names":"kira"})", 0, {"demo", "15"}, {}},
        {R"({"added":0,"blocked_names":[" ", "\tkira\n"]})", 0, {}, {"kira"}},
        {R"([1,2])", 0, {}, {}},
        {R"({})", 0, {}, {}},
    };
    for (const Case& c : cases) {
        const GroupChatAddVerdict v = GroupChatAddVerdict::fromJson(Json::parse(c.result));
        EXPECT_EQ(v.added, c.added) << c.result;
        EXPECT_EQ(v.alreadyNames, c.already) << c.result;
        EXPECT_EQ(v.blockedNames, c.blocked) << c.result;
    }
}

TEST_F(GroupChatApiTest, GroupChatFamilyPassesOnlyOnExactSuccess) {
    reply(R"({"status":"ok"})");
    EXPECT_EQ(failureOf(MessagesApi::leaveGroupChat(5, 1)), QStringLiteral("Не удалось покинуть беседу"));
    EXPECT_EQ(failureOf(MessagesApi::setGroupChatPushMute(5, true, 1)),
              QStringLiteral("Не удалось изменить настройки уведомлений"));
    reply(R"({"status":"ok","message":"Создатель не может покинуть беседу"})");
    EXPECT_EQ(failureOf(MessagesApi::leaveGroupChat(5, 1)), QStringLiteral("Создатель не может покинуть беседу"));
    reply(R"({"status":"ok"})");
    EXPECT_EQ(failureOf(MessagesApi::deleteGroupChat(5, 1)), QStringLiteral("Не удалось удалить беседу"));
    reply(R"({"status":"ok","message":"Нет прав"})");
    EXPECT_EQ(failureOf(MessagesApi::deleteGroupChat(5, 1)), QStringLiteral("Нет прав"));
    reply(R"({"status":"ok","result":{"id":3}})");
    EXPECT_EQ(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {7}, QStringLiteral("nonce-123"), 1)),
              QString());
    reply(R"({"status":"OK","result":{"id":3}})");
    EXPECT_EQ(failureOf(MessagesApi::sendEveningAnimeRecommendation(5, {7}, QStringLiteral("nonce-123"), 0, 1)),
              QString());
    EXPECT_EQ(lastRows(), (Rows{"method=sendEveningAnimeRecommendation", "user_id=1", "user_hash=h1", "target_type=chat",
                                "target_id=5", "post_ids_json=[7]", "client_nonce=nonce-123", "chat_id=5"}));
    // A refusal of the recommendation family names itself, else its fixed text.
    const struct {
        const char* body;
        const char* send;
        const char* quota;
    } refusals[] = {
        {R"({"status":"error"})", "Не удалось отправить рекомендацию", "Не удалось получить лимит рекомендаций"},
        {R"({"status":"fail","error":"Лимит исчерпан"})", "Лимит исчерпан", "Лимит исчерпан"},
        {R"({"status":"error","message":"Нет прав"})", "Нет прав", "Нет прав"},
    };
    for (const auto& r : refusals) {
        reply(r.body);
        EXPECT_EQ(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {7}, QStringLiteral("nonce-123"), 1)),
                  QString::fromUtf8(r.send)) << r.body;
        reply(r.body);
        EXPECT_EQ(failureOf(MessagesApi::getAnimeRecommendationQuota(1)), QString::fromUtf8(r.quota)) << r.body;
    }
    reply(R"({"status":"success","result":{}})");
    EXPECT_EQ(failureOf(MessagesApi::getGroupChatInfo(5, 1)), QStringLiteral("Сервер не вернул chat"));
    const GroupChat bare = runTask(MessagesApi::joinGroupChat(5, 1));
    EXPECT_EQ(bare.id, 5);
    EXPECT_EQ(bare.title, QStringLiteral("Беседа"));
    EXPECT_EQ(bare.messageRetentionMonths, 1);
    reply(R"({"status":"success","result":{"chat":{"id":5,"title":"Клуб"}}})");
    EXPECT_EQ(runTask(MessagesApi::getGroupChatInfo(5, 1)).title, QStringLiteral("Клуб"));
    reply(R"({"status":"success","chat":{"id":5,"title":"Рядом"}})");
    EXPECT_EQ(runTask(MessagesApi::joinGroupChat(5, 1)).title, QStringLiteral("Рядом"));
}

TEST_F(GroupChatApiTest, ArgumentChecksComeBeforeTheHash) {
    // User 9 has no hash: a check that came later would fail with the session text.
    const size_t before = sent();
    EXPECT_TRUE(failureOf(MessagesApi::setGroupChatMessageRetention(5, 2, 9)).contains(u"Допустимы 0, 1, 3 или 6"));
    EXPECT_TRUE(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {7}, QStringLiteral("1234567"), 9))
                    .contains(u"Nonce"));
    EXPECT_TRUE(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {1, 2, 3, 4, 5, 6},
                                                               QStringLiteral("nonce-123"), 9))
                    .contains(u"Нужно выбрать от одного до пяти аниме"));
    EXPECT_TRUE(failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("room"), 2, {7},
                                                               QStringLiteral("nonce-123"), 9))
                    .contains(u"targetType"));
    EXPECT_EQ(sent(), before);

    reply(R"({"status":"success","result":{"deleted_messages":"7"}})");
    EXPECT_EQ(runTask(MessagesApi::setGroupChatMessageRetention(5, 3, 1)), 7);
    EXPECT_EQ(lastRows(), frame("setGroupChatMessageRetention", {"message_retention_months=3"}));
    reply(kOk);
    EXPECT_EQ(runTask(MessagesApi::setGroupChatMessageRetention(5, 0, 1)), 0);

    reply(R"({"status":"success","result":{"id":1}})");
    runTask(MessagesApi::sendAnimeRecommendation(QStringLiteral(" PM "), 2, {7, 7, 0, 9}, QStringLiteral(" nonce-123 "),
                                                 1, 4));
    EXPECT_EQ(lastRows(), (Rows{"method=sendAnimeRecommendation", "user_id=1", "user_hash=h1", "target_type=pm",
                                "target_id=2", "post_ids_json=[7,9]", "client_nonce=nonce-123", "reply_to=4"}));
}

TEST_F(GroupChatApiTest, MemberPagesCountWhatFollows) {
    struct Case {
        const char* result;
        int start;
        qint64 total;
        bool hasMore;
        int items;
    };
    const std::vector<Case> cases{
        {R"({"items":[{},{},{}],"start":10,"total":20})", 0, 20, true, 3},
        {R"({"items":[{},{},{}],"total":3})", 0, 3, false, 3},
        {R"({"items":[{}],"total":1,"has_more":"1"})", 0, 1, true, 1},
        {R"({"items":[{},{}]})", 5, 2, false, 2},
        {R"([{},{},7])", 0, 2, false, 2},
        {R"({"items":"none"})", 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        reply((std::string(R"({"status":"success","result":)") + c.result + "}").c_str());
        const GroupChatMemberPage page = runTask(MessagesApi::getGroupChatMembers(5, c.start, 30, QStringLiteral("  "), 1));
        EXPECT_EQ(page.items.size(), c.items) << c.result;
        EXPECT_EQ(page.total, c.total) << c.result;
        EXPECT_EQ(page.hasMore, c.hasMore) << c.result;
    }
    EXPECT_EQ(lastRows(), frame("getGroupChatMembers", {"start=0", "limit=30"}));
    runTask(MessagesApi::getGroupChatMembers(5, 0, 30, QStringLiteral("  ann "), 1));
    EXPECT_EQ(lastRows(), frame("getGroupChatMembers", {"start=0", "limit=30", "q=ann"}));
}

TEST_F(GroupChatApiTest, PinsAndListPayloads) {
    reply(R"({"status":"success","result":{"items":[{"id":1},3,{"id":2}],"session_key":" s1 "}})");
    const GroupChatPins pins = runTask(MessagesApi::getGroupChatPins(5, 1));
    EXPECT_EQ(pins.pins.size(), 2);
    EXPECT_EQ(pins.sessionKey, QStringLiteral("s1"));
    reply(R"({"status":"success","result":[{"id":1}]})");
    EXPECT_EQ(runTask(MessagesApi::getGroupChatPins(5, 1)).pins.size(), 1);
    reply(R"({"status":"success","result":{"list":[{"id":1},{"id":2}]}})");
    EXPECT_EQ(runTask(MessagesApi::getGroupChatAudit(5, 1)).size(), 2);
    EXPECT_EQ(lastRows(), frame("getGroupChatAudit", {"start=0", "limit=200"}));
    reply(R"({"status":"success","result":null})");
    EXPECT_TRUE(runTask(MessagesApi::getGroupChatBlockedMembers(5, 1)).isEmpty());
}

// A refusal without a message of its own fails with the method's fixed
// text, which the screens show translated: in English none stays Russian.
TEST_F(GroupChatApiTest, FixedFailureTextsHaveTheirTranslations) {
    reply(R"({"status":"error"})");
    const std::vector<std::function<QString()>> calls{
        [&] { return failureOf(MessagesApi::getGroupChatMessages(5, 15, true, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatMessagesAround(5, 9, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatMessagesAfter(5, 9, {}, true, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatPins(5, 1)); },
        [&] { return failureOf(MessagesApi::sendGroupChatMessage(5, {QStringLiteral("hi")}, 1)); },
        [&] { return failureOf(MessagesApi::editGroupChatMessage(5, 9, QStringLiteral("hi"), 1)); },
        [&] { return failureOf(MessagesApi::deleteGroupChatMessage(5, 9, 1)); },
        [&] { return failureOf(MessagesApi::pinGroupChatMessage(5, 9, 1)); },
        [&] { return failureOf(MessagesApi::unpinGroupChatMessage(5, 9, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatMessageReaction(5, 9, QStringLiteral("fire"), 1)); },
        [&] { return failureOf(MessagesApi::joinGroupChat(5, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatInfo(5, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatMembers(5, 0, 30, {}, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatAudit(5, 1)); },
        [&] { return failureOf(MessagesApi::getGroupChatBlockedMembers(5, 1)); },
        [&] { return failureOf(MessagesApi::removeGroupChatMemberBlock(5, 3, 1)); },
        [&] { return failureOf(MessagesApi::deleteGroupChat(5, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatClosed(5, true, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatAvatar(5, QStringLiteral("AAA"), QStringLiteral("a.png"), 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatTitle(5, QStringLiteral("Клуб"), 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatModerator(5, 3, true, 1)); },
        [&] { return failureOf(MessagesApi::addGroupChatMembers(5, {3}, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatMessageRetention(5, 3, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatMemberBlock(5, 3, true, false, 0, 1)); },
        [&] { return failureOf(MessagesApi::setGroupChatMemberTitle(5, 3, QStringLiteral("x"), 1)); },
        [&] { return failureOf(MessagesApi::removeGroupChatMember(5, 3, 1)); },
        [&] { return failureOf(MessagesApi::reportGroupChat(5, QStringLiteral("spam"), {}, 1)); },
        [&] { return failureOf(MessagesApi::getAnimeRecommendationQuota(1)); },
        [&] { return failureOf(MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {7}, QStringLiteral("nonce-123"), 1)); },
        [&] {
            reply(R"({"status":"success","result":{}})");
            return failureOf(MessagesApi::getGroupChatInfo(5, 1));
        },
        // Accepted, but nothing to read the new message from.
        [&] {
            reply(R"({"status":"ok","result":"x"})");
            const QString text = failureOf(
                MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), 2, {7}, QStringLiteral("nonce-123"), 1));
            EXPECT_EQ(text, QStringLiteral("Сервер вернул некорректный результат отправки рекомендации"));
            return text;
        },
    };
    QStringList failures;
    for (const auto& call : calls) failures << call();
    setAppLanguageSource([] { return QStringLiteral("en"); });
    QStringList shown;
    for (const QString& text : failures) shown << translateText(text);
    setAppLanguageSource({});
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    for (int i = 0; i < failures.size(); ++i) {
        EXPECT_FALSE(failures[i].isEmpty()) << "call " << i << " did not fail";
        EXPECT_FALSE(cyrillic.match(shown[i]).hasMatch()) << failures[i].toStdString();
    }
}

TEST(GroupChatApiErrors, TransientSendErrorIsTheNetworkTest) {
    const auto failure = [](const char* text) { return std::make_exception_ptr(MessageException(QString::fromUtf8(text))); };
    EXPECT_TRUE(MessagesApi::isTransientSendError(failure("SocketException: refused")));
    EXPECT_TRUE(MessagesApi::isTransientSendError(failure("socketexception")));
    EXPECT_FALSE(MessagesApi::isTransientSendError(failure("Не удалось отправить сообщение")));
    EXPECT_FALSE(MessagesApi::isTransientSendError(nullptr));
}

}  // namespace

namespace {

TEST_F(GroupChatApiTest, CreateGroupChatSendsAvatarKeysOnlyWithAPictureAndReadsBothReplyShapes) {
    const Rows head{"method=createGroupChat", "user_id=1", "user_hash=h1", "title=Клуб аниме"};
    struct Case {
        const char* reply;
        QString base64;
        QString fileName;
        Rows own;
        qint64 chatId;  // 0: the call fails
        const char* failure;
    } cases[] = {
        {R"({"status":"success","result":{"chat":{"chat_id":7,"title":"Клуб аниме","my_role":2}}})", {}, {}, {}, 7, ""},
        {R"({"status":"success","result":{"chat_id":8,"title":"Клуб аниме"}})", QStringLiteral("AAEC"),
         QStringLiteral("chat_avatar.png"), {"avatar_base64=AAEC", "avatar_filename=chat_avatar.png"}, 8, ""},
        {R"({"status":"success","result":{"chat_id":9}})", QStringLiteral("  "), QStringLiteral(" "), {}, 9, ""},
        {R"({"status":"success","result":[]})", {}, {}, {}, 0, "Сервер не вернул chat"},
        {R"({"status":"success","result":{"chat":"x"}})", {}, {}, {}, 0, "Сервер не вернул chat"},
        {R"({"status":"error","message":"Лимит"})", {}, {}, {}, 0, "Лимит"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        reply(c.reply);
        Task<GroupChat> creating = MessagesApi::createGroupChat(QStringLiteral("Клуб аниме"), c.base64, c.fileName, 1);
        if (c.chatId > 0) {
            const GroupChat chat = runTask(creating);
            EXPECT_EQ(chat.id, c.chatId);
        } else {
            EXPECT_EQ(failureOf(creating), QString::fromUtf8(c.failure));
        }
        Rows expected = head;
        expected.insert(expected.end(), c.own.begin(), c.own.end());
        EXPECT_EQ(lastRows(), expected);
    }
}

}  // namespace
