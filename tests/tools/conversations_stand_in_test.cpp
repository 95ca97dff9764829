// The conversation lists and the dialog requests against the stand-in.

#include "conversation_replies.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/messages/friends_api.h"
#include "core/messages/messages_api.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

namespace quorvinel {
namespace {

using test::runTask;

class ConversationsStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    ConversationsStore& store = ConversationsStore::instance();
};

TEST_F(ConversationsStandInTest, DialogsLoadAndPageToTheEnd) {
    Task<void> first = store.refreshDialogs();
    Task<void> second = store.refreshDialogs();
    runTask(first);
    runTask(second);
    QList<standin::Json> asked = service.bodiesOf("getPmDialogs");
    ASSERT_EQ(asked.size(), 1) << "one request for both callers";
    EXPECT_EQ(asked[0]["limit"], "10");
    EXPECT_EQ(asked[0]["start"], "0");
    EXPECT_EQ(asked[0]["sort_mode"], "standard");
    ASSERT_EQ(store.dialogs().items.size(), 10);
    EXPECT_EQ(store.dialogs().items[0].name, "newnick");
    EXPECT_EQ(store.dialogs().items[5].userGroupId, 1) << "the support peer";

    while (store.dialogs().hasMore) runTask(store.loadMoreDialogs());
    asked = service.bodiesOf("getPmDialogs");
    EXPECT_EQ(store.dialogs().items.size(), 30);
    EXPECT_EQ(asked.back()["start"], "30") << "the last page came back empty";
    EXPECT_EQ(asked.back()["limit"], "5");
    EXPECT_EQ(store.dialogs().items[29].name, QString::fromUtf8("Яна"));
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(ConversationsStandInTest, GroupChatsWithTheEveningChatFirst) {
    runTask(store.refreshGroupChats());
    const GroupChatListState& chats = store.groupChats();
    ASSERT_EQ(chats.items.size(), 5);
    EXPECT_EQ(chats.items[0].chatId, 41);
    EXPECT_FALSE(chats.hasMore) << "5 rows for a page of 10";
    EXPECT_TRUE(EveningChatRegistry::isKnown(41));
    EXPECT_TRUE(ChatMuteSettings::isGroupChatMuted(41)) << "its alert is off";
}

TEST_F(ConversationsStandInTest, DialogRequestsKeepTheirState) {
    EXPECT_EQ(runTask(MessagesApi::getPmBlockState(3, 1)), (PmBlockState{false, true})) << "demo2 blocked demo";
    EXPECT_EQ(runTask(MessagesApi::setPmUserBlock(2, 1)), (PmBlockState{true, false}));
    EXPECT_EQ(runTask(MessagesApi::getPmBlockState(2, 1)), (PmBlockState{true, false}));
    EXPECT_EQ(runTask(MessagesApi::removePmUserBlock(2, 1)), PmBlockState());

    runTask(MessagesApi::setPmPushMute(true, 2, 1));
    EXPECT_TRUE(service.conversations().isPushMuted(1, 2));
    EXPECT_EQ(service.bodiesOf("setPmPushMute")[0]["muted"], "1");
    runTask(MessagesApi::setPmPushMute(false, 2, 1));
    EXPECT_FALSE(service.conversations().isPushMuted(1, 2));

    runTask(MessagesApi::clearPmDialog(2, 1));
    const QList<PmDialog> dialogs = runTask(MessagesApi::getPmDialogs(10, 0, 1, QStringLiteral("standard")));
    EXPECT_EQ(dialogs[0].lastText, "");
    EXPECT_EQ(dialogs[0].unread, 0);

    EXPECT_THROW(runTask(MessagesApi::clearPmDialog(0, 1)), std::exception);
    service.setMethodSwitch("getPmBlockState", "ok");
    EXPECT_THROW(runTask(MessagesApi::getPmBlockState(2, 1)), MessageException) << "\"ok\" is no success here";
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(ConversationsStandInTest, FriendsListPagesByStartAndLimit) {
    const PagedResult<FriendEntry> first = runTask(FriendsApi::getFriendsList(10, 1, 0));
    ASSERT_EQ(first.items.size(), 10);
    EXPECT_EQ(first.items[0].user.name, "newnick");
    EXPECT_TRUE(first.hasMore);
    const PagedResult<FriendEntry> rest = runTask(FriendsApi::getFriendsList(5, 1, 10));
    ASSERT_EQ(rest.items.size(), 2);
    EXPECT_FALSE(rest.hasMore);
    EXPECT_EQ(service.bodiesOf("getFriendsList").last()["start"], "10");
    EXPECT_EQ(runTask(FriendsApi::getFriendsList(100, 1, 0)).items.size(), 12) << "the hub's one page";
    EXPECT_EQ(service.rejectedCount(), 0);
}

std::vector<std::string> keysOf(const standin::Json& body) {
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    return keys;
}

TEST_F(ConversationsStandInTest, FriendRequestsSuggestionsAndMutualFriendsAsTheScreensAsk) {
    const FriendRequestsPage requests = runTask(FriendsApi::getFriendRequests(1));
    const standin::Json asked = service.bodiesOf("getFriendRequests").last();
    EXPECT_EQ(keysOf(asked), (std::vector<std::string>{"method", "user_id", "user_hash", "mode", "start", "limit"}));
    EXPECT_EQ(asked["mode"], "all");
    EXPECT_EQ(asked["limit"], "100");
    ASSERT_EQ(requests.page.items.size(), 3);
    EXPECT_EQ(requests.incomingTotal, 2);
    EXPECT_EQ(requests.outgoingTotal, 1);
    EXPECT_TRUE(requests.page.items[1].isIncoming()) << "no direction: incoming";
    EXPECT_TRUE(requests.page.items[1].createdAt.has_value()) << "a time as text";
    EXPECT_TRUE(requests.page.items[2].isOutgoing());

    const PagedResult<FriendSuggestion> suggestions = runTask(FriendsApi::getFriendSuggestions(1));
    EXPECT_EQ(service.bodiesOf("getFriendSuggestions").last()["limit"], "10");
    ASSERT_EQ(suggestions.items.size(), 12);
    EXPECT_EQ(suggestions.items[4].mutualCount, 0);

    runTask(FriendsApi::getMutualFriends(100, 0, 1));
    EXPECT_EQ(service.bodiesOf("getMutualFriends").last()["peer_id"], "0");
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(ConversationsStandInTest, FriendSettingsAreKeptAndAnsweredByTheServer) {
    const FriendSettings held = runTask(FriendsApi::getFriendSettings(1));
    EXPECT_EQ(held.chatInvitePrivacy, "friends");
    EXPECT_EQ(held.profileFromMessages, "none");
    EXPECT_FALSE(held.autoPm);

    const FriendSettings next = held.withField(FriendSettingsField::PmPrivacy, standin::Json("none"));
    EXPECT_EQ(runTask(FriendsApi::setFriendSettings(next, 1)), next);
    const standin::Json sent = service.bodiesOf("setFriendSettings").last();
    EXPECT_EQ(keysOf(sent), (std::vector<std::string>{"method", "user_id", "user_hash", "allow_requests",
                                                      "show_in_profile", "auto_pm", "notify_push", "show_suggestions",
                                                      "chat_invite_privacy", "pm_privacy", "profile_from_messages"}));
    EXPECT_EQ(sent["auto_pm"], "0");
    EXPECT_EQ(runTask(FriendsApi::getFriendSettings(1)), next) << "the stored record";

    service.setMethodSwitch(QStringLiteral("setFriendSettings"), QStringLiteral("error"));
    EXPECT_THROW(runTask(FriendsApi::setFriendSettings(held, 1)), std::exception);
    service.setMethodSwitch(QStringLiteral("setFriendSettings"), QStringLiteral("error"), false);

    runTask(MessagesApi::setUserPmGlobalMuteExceptAdmin(true, 1));
    EXPECT_EQ(service.bodiesOf("setUserPmGlobalMuteExceptAdmin").last()["enabled"], "1");
    EXPECT_EQ(service.rejectedCount(), 0);
}

UserAccount standInAccount(qint64 id, const char* name) {
    UserAccount account;
    account.id = id;
    account.name = QString::fromUtf8(name);
    account.userHash = QStringLiteral("stand-in-session-") + QString::number(id);
    return account;
}

TEST_F(ConversationsStandInTest, ABlockRefusesSendsAndIsListedUntilLifted) {
    const auto sendAs = [&](qint64 from, qint64 to, const char* text) {
        EXPECT_TRUE(runTask(UserSession::instance().save(standInAccount(from, from == 1 ? "demo" : "newnick"))));
        PmSend message;
        message.peerId = to;
        message.text = QString::fromUtf8(text);
        message.clientNonce = QStringLiteral("n-") + QString::fromUtf8(text);
        return runTask(MessagesApi::sendPm(message, from));
    };
    runTask(MessagesApi::setPmUserBlock(2, 1));
    try {
        sendAs(2, 1, "blocked");
        ADD_FAILURE() << "the send went through";
    } catch (const MessageException& e) {
        EXPECT_EQ(stripExceptionPrefix(QString::fromUtf8(e.what())),
                  QString::fromUtf8("Пользователь ограничил вам отправку сообщений"));
    }
    EXPECT_TRUE(runTask(UserSession::instance().save(standInAccount(1, "demo"))));
    const QList<PmBlockedUser> blocked = runTask(MessagesApi::getPmBlockedUsers(1));
    ASSERT_EQ(blocked.size(), 1) << "the seeded block is demo2's, not demo's";
    EXPECT_EQ(blocked[0].userId, 2);
    EXPECT_EQ(blocked[0].name, "newnick");
    EXPECT_GT(blocked[0].blockedAt.toSecsSinceEpoch(), 0);

    runTask(MessagesApi::removePmUserBlock(2, 1));
    EXPECT_TRUE(runTask(MessagesApi::getPmBlockedUsers(1)).isEmpty());
    EXPECT_FALSE(sendAs(2, 1, "after").is_null());
    EXPECT_EQ(service.rejectedCount(), 0);
}

TEST_F(ConversationsStandInTest, RetentionIsOneSettingPerPair) {
    EXPECT_EQ(runTask(MessagesApi::getPmMessageRetention(2, 1)), 0);
    EXPECT_EQ(runTask(MessagesApi::setPmMessageRetention(3, 2, 1)), 0) << "the seeded thread is recent";
    EXPECT_EQ(service.bodiesOf("setPmMessageRetention").last()["message_retention_months"], "3");
    EXPECT_TRUE(runTask(UserSession::instance().save(standInAccount(2, "newnick"))));
    EXPECT_EQ(runTask(MessagesApi::getPmMessageRetention(1, 2)), 3) << "the peer reads the same setting";
    EXPECT_THROW(runTask(MessagesApi::setPmMessageRetention(2, 1, 2)), PreconditionError);
    EXPECT_EQ(service.bodiesOf("setPmMessageRetention").size(), 1) << "2 months never reach the server";
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
