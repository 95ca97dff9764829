// The group chats of the stand-in, held in memory, through the client's
// group chat requests: two members of the seeded chat talk in it.

#include "core/apiclient/api_client.h"
#include "core/errors.h"
#include "core/messages/messages_api.h"
#include "group_chat_replies.h"
#include "messages/group_chats/group_chat_message_list.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

namespace quorvinel {
namespace {

using test::runTask;

class StandInGroupChatsTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        service.groupChats().setClock([this] { return now; });
        service.groupChats().reset();
        signIn(1, "demo", "stand-in-session-1");
    }
    void signIn(qint64 id, const char* name, const char* hash) {
        UserAccount account;
        account.id = id;
        account.name = QString::fromUtf8(name);
        account.userHash = QString::fromUtf8(hash);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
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

    long long now = 1765900000;
};

TEST_F(StandInGroupChatsTest, SeededChatIsUnreadForDemoInPages) {
    const GroupChat chat = runTask(MessagesApi::getGroupChatInfo(40, 1));
    EXPECT_EQ(chat.unread, 40);
    EXPECT_EQ(chat.myRole, 0);
    const GroupChatMessagePage first = runTask(MessagesApi::getGroupChatMessages(40, 15, false, 1));
    ASSERT_EQ(first.messages.size(), 15);
    EXPECT_EQ(first.messages[0].id, 40);
    EXPECT_EQ(first.hasMore, true);
    const GroupChatMessagePage older = runTask(MessagesApi::getGroupChatMessages(40, 10, false, 1, 26));
    EXPECT_EQ(older.messages[0].id, 25);
    EXPECT_EQ(runTask(MessagesApi::getGroupChatMessagesAround(40, 20, 1)).messages.size(), 15);
    EXPECT_EQ(runTask(MessagesApi::getGroupChatPins(40, 1)).pins.size(), 1);

    // Reading with mark_read clears the unread count.
    runTask(MessagesApi::getGroupChatMessages(40, 15, true, 1));
    EXPECT_EQ(runTask(MessagesApi::getGroupChatInfo(40, 1)).unread, 0);
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The hub's list and the chats it opens tell of the same messages: a listed
// last text is the chat's newest message, the unread counts match, and a
// chat listed without one has none. (The evening chat's list entry tells of
// its last session, while its current one opens empty.)
TEST_F(StandInGroupChatsTest, ListedChatsAgreeWithTheChatsTheyOpen) {
    const QList<GroupChat> listed = runTask(MessagesApi::getGroupChats(50, 0, 1, QStringLiteral("newest")));
    int compared = 0;
    for (const GroupChat& row : listed) {
        if (row.isEveningChat()) continue;
        ++compared;
        const GroupChat chat = runTask(MessagesApi::getGroupChatInfo(row.id, 1));
        EXPECT_EQ(row.lastText, chat.lastText) << "chat " << row.id;
        EXPECT_EQ(row.lastUserId, chat.lastUserId) << "chat " << row.id;
        EXPECT_EQ(row.unread, chat.unread) << "chat " << row.id;
        EXPECT_EQ(row.myRole, chat.myRole) << "chat " << row.id;
        EXPECT_EQ(row.creatorId, chat.creatorId) << "chat " << row.id;
        EXPECT_EQ(row.myBlocked, chat.myBlocked) << "chat " << row.id;
        const GroupChatMessagePage page = runTask(MessagesApi::getGroupChatMessages(row.id, 15, false, 1));
        EXPECT_EQ(page.messages.isEmpty(), row.lastText.isEmpty()) << "chat " << row.id;
    }
    EXPECT_EQ(compared, 4);

    // A message sent into a listed chat is its newest, above the seeded ones.
    const Json sent =
        runTask(MessagesApi::sendGroupChatMessage(42, {QStringLiteral("Я тоже"), QStringLiteral("nonce-0042")}, 1));
    const GroupChatMessagePage after = runTask(MessagesApi::getGroupChatMessages(42, 15, false, 1));
    ASSERT_FALSE(after.messages.isEmpty());
    EXPECT_EQ(after.messages[0].id, sent["id"].get<qint64>());
    EXPECT_EQ(after.messages[0].text, QStringLiteral("Я тоже"));
    EXPECT_EQ(service.rejectedCount(), 0);
}

// The list tells of what was done in the chats within the run: a message
// sent or written by another member moves its chat up with its text, a
// chat read has nothing unread, a chat left is no longer listed.
TEST_F(StandInGroupChatsTest, ListKeepsWhatIsSentReadAndLeft) {
    const auto row = [](const QList<GroupChat>& rows, qint64 id) {
        const auto it = std::find_if(rows.begin(), rows.end(), [id](const GroupChat& c) { return c.id == id; });
        return it == rows.end() ? std::optional<GroupChat>() : std::optional<GroupChat>(*it);
    };
    // The client keeps the evening chat first; the others follow newest first.
    const auto list = [] {
        QList<GroupChat> rows = runTask(MessagesApi::getGroupChats(50, 0, 1, QStringLiteral("newest")));
        if (!rows.isEmpty() && rows[0].isEveningChat()) rows.removeFirst();
        return rows;
    };
    ASSERT_EQ(row(list(), 42)->unread, 2);

    now += 10;
    runTask(MessagesApi::sendGroupChatMessage(42, {QStringLiteral("Я тоже"), QStringLiteral("nonce-list-42")}, 1));
    QList<GroupChat> rows = list();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0].id, 42);
    EXPECT_EQ(rows[0].lastText, QStringLiteral("Я тоже"));
    EXPECT_EQ(rows[0].lastUserId, 1);
    EXPECT_EQ(rows[0].unread, 0);

    now += 10;
    service.groupChats().postAs(44, 2, "Смотрим вместе");
    runTask(MessagesApi::getGroupChatMessages(40, 15, true, 1));
    runTask(MessagesApi::leaveGroupChat(43, 1));
    rows = list();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].id, 44);
    EXPECT_EQ(rows[0].lastText, QStringLiteral("Смотрим вместе"));
    EXPECT_EQ(rows[0].unread, 2);  // the one it had and the new one
    EXPECT_EQ(rows[1].id, 42);
    EXPECT_EQ(row(rows, 40)->unread, 0);
    EXPECT_FALSE(row(rows, 43));
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInGroupChatsTest, TwoMembersTalkDeleteAndPin) {
    const Json sent = runTask(MessagesApi::sendGroupChatMessage(
        40, {QStringLiteral("  Всем привет  "), QStringLiteral("nonce-0001")}, 1));
    EXPECT_EQ(sent["id"], 41);
    EXPECT_EQ(sent["text"], "Всем привет");
    const Json again =
        runTask(MessagesApi::sendGroupChatMessage(40, {QStringLiteral("Всем привет"), QStringLiteral("nonce-0001")}, 1));
    EXPECT_EQ(again["id"], 41) << "the nonce returns the stored message";

    // Demo, a plain member, may not pin.
    EXPECT_EQ(failureOf(MessagesApi::pinGroupChatMessage(40, 41, 1)), QStringLiteral("Нет прав"));

    signIn(2, "newnick", "stand-in-session-2");
    GroupChatMessageList list;
    list.links.userId = 2;
    list.mergeMessages(runTask(MessagesApi::getGroupChatMessages(40, 15, true, 2)).messages);
    ASSERT_EQ(list.messages()[0].id, 41);
    EXPECT_EQ(list.messages()[0].userName, QStringLiteral("demo"));
    runTask(MessagesApi::pinGroupChatMessage(40, 41, 2));  // newnick moderates
    EXPECT_EQ(runTask(MessagesApi::getGroupChatPins(40, 2)).pins.size(), 2);
    runTask(MessagesApi::setGroupChatMessageReaction(40, 41, QStringLiteral("heart"), 2));

    signIn(1, "demo", "stand-in-session-1");
    runTask(MessagesApi::deleteGroupChatMessage(40, 41, 1));

    signIn(2, "newnick", "stand-in-session-2");
    const GroupChatMessagePage after =
        runTask(MessagesApi::getGroupChatMessagesAfter(40, 41, list.knownIdsWindow(250), false, 2));
    EXPECT_TRUE(after.messages.isEmpty());
    EXPECT_EQ(after.deletedIds, QList<qint64>{41});
    EXPECT_TRUE(list.applyDeletedIds(after.deletedIds));
    EXPECT_EQ(list.messages()[0].id, 40);
    EXPECT_EQ(runTask(MessagesApi::getGroupChatPins(40, 2)).pins.size(), 1);
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(StandInGroupChatsTest, EveningSessionAndManagement) {
    const GroupChat evening = runTask(MessagesApi::getGroupChatInfo(41, 1));
    EXPECT_TRUE(evening.isEveningChat());
    EXPECT_EQ(runTask(MessagesApi::getGroupChatMessages(41, 15, false, 1)).sessionKey,
              QStringLiteral("evening-session-1"));
    service.setMethodSwitch(QStringLiteral("getGroupChatPins"), QStringLiteral("rotate-session"));
    EXPECT_EQ(runTask(MessagesApi::getGroupChatPins(41, 1)).sessionKey, QStringLiteral("evening-session-2"));

    signIn(3, "demo2", "stand-in-session-3");
    const GroupChatMemberPage members = runTask(MessagesApi::getGroupChatMembers(40, 0, 2, QString(), 3));
    EXPECT_EQ(members.items.size(), 2);
    EXPECT_EQ(members.total, 3);
    EXPECT_TRUE(members.hasMore);
    EXPECT_EQ(runTask(MessagesApi::setGroupChatMessageRetention(40, 6, 3)), 0);
    runTask(MessagesApi::setGroupChatMemberBlock(40, 1, false, false, 3600, 3));
    EXPECT_EQ(runTask(MessagesApi::getGroupChatBlockedMembers(40, 3)).size(), 1);
    EXPECT_EQ(runTask(MessagesApi::getGroupChatAudit(40, 3)).size(), 2);
    signIn(1, "demo", "stand-in-session-1");
    EXPECT_EQ(failureOf(MessagesApi::sendGroupChatMessage(40, {QStringLiteral("hi")}, 1)),
              QStringLiteral("Вы заблокированы в этой беседе"));
}

TEST_F(StandInGroupChatsTest, InvitationVerdictsLeavingAndPushMute) {
    signIn(3, "demo2", "stand-in-session-3");
    const auto verdict = [&](qint64 invited) {
        return GroupChatAddVerdict::fromJson(runTask(MessagesApi::addGroupChatMembers(40, {invited}, 3)));
    };
    EXPECT_EQ(verdict(1).alreadyNames, QStringList{QStringLiteral("demo")});
    runTask(MessagesApi::removeGroupChatMember(40, 2, 3));
    EXPECT_EQ(verdict(2).added, 1);
    runTask(MessagesApi::setGroupChatMemberBlock(40, 2, true, false, 0, 3));
    EXPECT_EQ(verdict(2).blockedNames, QStringList{QStringLiteral("newnick")});
    runTask(MessagesApi::setGroupChatPushMute(40, true, 3));
    EXPECT_EQ(failureOf(MessagesApi::leaveGroupChat(40, 3)), QStringLiteral("Создатель не может покинуть беседу"));
    signIn(1, "demo", "stand-in-session-1");
    runTask(MessagesApi::leaveGroupChat(40, 1));
    EXPECT_EQ(failureOf(MessagesApi::getGroupChatInfo(40, 1)), QStringLiteral("Вы не участник беседы"));
}

}  // namespace
}  // namespace quorvinel

namespace quorvinel {
namespace {

TEST_F(StandInGroupChatsTest, DemoCreatesAChatAddsNewnickBlocksAndLiftsAndTheHistoryListsIt) {
    EXPECT_EQ(failureOf(MessagesApi::createGroupChat(QStringLiteral("Вечерний чат"), {}, {}, 1)),
              QStringLiteral("Название «Вечерний чатик» зарезервировано"));
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const GroupChat made = runTask(MessagesApi::createGroupChat(QStringLiteral("Клуб аниме"),
                                                                QString::fromLatin1(png.toBase64()),
                                                                QStringLiteral("chat_avatar.png"), 1));
    EXPECT_EQ(made.myRole, 2);
    EXPECT_EQ(made.creatorId, 1);
    ASSERT_TRUE(made.avatar);
    EXPECT_TRUE(made.avatar->endsWith(QStringLiteral("/uploads/chats/chat_%1.png").arg(made.id)));

    const auto verdict = GroupChatAddVerdict::fromJson(runTask(MessagesApi::addGroupChatMembers(made.id, {2}, 1)));
    EXPECT_EQ(verdict.added, 1);
    const GroupChatMemberPage members = runTask(MessagesApi::getGroupChatMembers(made.id, 0, 10, QString(), 1));
    ASSERT_EQ(members.items.size(), 2);
    EXPECT_EQ(members.items[1].value("name", std::string()), "newnick");
    EXPECT_TRUE(members.items[1].contains("user_group") && members.items[1].contains("lastdate"));

    runTask(MessagesApi::setGroupChatMemberBlock(made.id, 2, false, false, 3600, 1));
    const QList<Json> blocked = runTask(MessagesApi::getGroupChatBlockedMembers(made.id, 1));
    ASSERT_EQ(blocked.size(), 1);
    EXPECT_EQ(blocked[0].value("expires_at", 0LL), now + 3600);
    EXPECT_EQ(blocked[0].value("blocked_by_name", std::string()), "demo");
    runTask(MessagesApi::removeGroupChatMemberBlock(made.id, 2, 1));
    EXPECT_TRUE(runTask(MessagesApi::getGroupChatBlockedMembers(made.id, 1)).isEmpty());

    QStringList actions;
    for (const Json& entry : runTask(MessagesApi::getGroupChatAudit(made.id, 1))) {
        actions << QString::fromStdString(entry.value("action", std::string()));
        EXPECT_EQ(entry.value("actor_name", std::string()), "demo");
        EXPECT_EQ(entry.value("date", 0LL), now);
    }
    EXPECT_EQ(actions, (QStringList{"CHAT_CREATE", "MEMBER_ADD", "MEMBER_BLOCK_TEMP", "MEMBER_UNBLOCK"}));
}

}  // namespace
}  // namespace quorvinel
