// The notice and unread requests of the client against the stand-in service.

#include "core/messages/friends_api.h"
#include "core/messages/messages_api.h"
#include "core/notices/app_notices_api.h"
#include "shell/notices/root_notices_fakes.h"
#include "stand_in_client_test.h"
#include "support/run_task.h"

namespace quorvinel {
namespace {

using test::runTask;

class NoticesStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        UserSession::instance().rememberUserHash(1, QStringLiteral("stand-in-session-1"));
    }
    QList<standin::Json> marks() const { return service.bodiesOf("markAppNotificationRead"); }
};

TEST_F(NoticesStandInTest, NoticesAreFetchedWithTheirFixedKeys) {
    const QList<Json> notices = runTask(fetchAppNotices(1));
    ASSERT_EQ(notices.size(), 5);
    const QList<standin::Json> asked = service.bodiesOf("getAppNotifications");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0]["user_id"], "1");
    EXPECT_EQ(asked[0]["user_hash"], "stand-in-session-1");
    EXPECT_EQ(asked[0]["limit"], "100");
    EXPECT_EQ(asked[0]["unread_only"], "1");
    EXPECT_EQ(asked[0]["include_desktop_tournament_notices"], "1");
    service.setMethodSwitch("getAppNotifications", "ok");
    EXPECT_THROW(runTask(fetchAppNotices(1)), MessageException) << "the transport's \"ok\" is refused here";
}

TEST_F(NoticesStandInTest, MarksSendOneIdAloneAndSeveralAsJsonText) {
    runTask(markAppNoticesRead(7, 1));
    runTask(markAppNoticesRead(9, 1, {7, 8, 9}));
    ASSERT_EQ(marks().size(), 2);
    EXPECT_EQ(marks()[0]["notice_id"], "7");
    EXPECT_FALSE(marks()[0].contains("notice_ids"));
    EXPECT_EQ(marks()[1]["notice_id"], "9");
    EXPECT_EQ(marks()[1]["notice_ids"], "[9,7,8]");
    EXPECT_THROW(runTask(markAppNoticesRead(0, 1, {0, -2})), PreconditionError);
    EXPECT_EQ(marks().size(), 2) << "nothing sent for no id";
}

TEST_F(NoticesStandInTest, UnconfirmedIdsAreSentAgainOneByOne) {
    service.setMethodSwitch("markAppNotificationRead", "partial");
    runTask(markAppNoticesRead(9, 1, {7, 8}));
    const QList<standin::Json> sent = marks();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1]["notice_id"], "7");
    EXPECT_FALSE(sent[1].contains("notice_ids"));
    EXPECT_EQ(sent[2]["notice_id"], "8");
    service.setMethodSwitch("markAppNotificationRead", "partial", false);
    service.setMethodSwitch("markAppNotificationRead", "error");
    EXPECT_THROW(runTask(markAppNoticesRead(9, 1)), MessageException);
}

TEST_F(NoticesStandInTest, ListsAndFriendAnswers) {
    const QList<PmDialog> dialogs = runTask(MessagesApi::getPmDialogs(200, 0, 1));
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].peerId, 2);
    EXPECT_EQ(dialogs[0].unread, 2);
    EXPECT_EQ(runTask(MessagesApi::getPmDialogs(200, 0, 1))[0].unread, 3) << "the next reply of the sequence";
    EXPECT_EQ(service.bodiesOf("getPmDialogs")[0]["limit"], "200");
    const QList<GroupChat> chats = runTask(MessagesApi::getGroupChats(200, 0, 1));
    ASSERT_EQ(chats.size(), 2);
    EXPECT_EQ(chats[0].specialType, "evening") << "the evening chat goes first";

    const FriendshipState accepted = runTask(FriendsApi::acceptFriendRequest(2, 5, 1));
    EXPECT_EQ(accepted.status, "friends");
    EXPECT_TRUE(accepted.isFriend);
    runTask(FriendsApi::rejectFriendRequest(2, std::nullopt, 1));
    const standin::Json accept = service.bodiesOf("acceptFriendRequest").value(0);
    EXPECT_EQ(accept["request_id"], "5");
    EXPECT_EQ(accept["peer_id"], "2");
    EXPECT_FALSE(service.bodiesOf("rejectFriendRequest").value(0).contains("request_id"));
}

// Within a run the stand-in keeps what was answered: read notices and
// answered friend requests stay away from the next polls, for that account.
TEST_F(NoticesStandInTest, WhatWasAnsweredStaysAnswered) {
    ASSERT_EQ(runTask(fetchAppNotices(1)).size(), 5);
    runTask(markAppNoticesRead(9, 1, {7, 8}));
    runTask(markAppNoticesRead(20, 1));
    QList<Json> left = runTask(fetchAppNotices(1));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].value("type", Json()), "friend_request") << "the friend request is still unanswered";
    EXPECT_EQ(runTask(FriendsApi::getFriendState(111, 1)).status, "none");

    runTask(FriendsApi::acceptFriendRequest(111, 6, 1));
    runTask(FriendsApi::rejectFriendRequest(2, 5, 1));
    EXPECT_TRUE(runTask(fetchAppNotices(1)).isEmpty()) << "its notice goes with the answered request";
    const FriendRequestsPage requests = runTask(FriendsApi::getFriendRequests(1));
    ASSERT_EQ(requests.page.items.size(), 1);
    EXPECT_EQ(requests.page.items[0].id, 7) << "only the outgoing request is left";
    EXPECT_EQ(requests.incomingTotal, 0);
    EXPECT_EQ(requests.outgoingTotal, 1);
    const FriendshipState friends = runTask(FriendsApi::getFriendState(111, 1));
    EXPECT_EQ(friends.status, "friends");
    EXPECT_TRUE(friends.isFriend);
    EXPECT_EQ(friends.incomingRequestId, 0);
    EXPECT_EQ(runTask(FriendsApi::getFriendState(2, 1)).status, "none") << "the refused peer";

    // Another account's notices are its own.
    UserSession::instance().rememberUserHash(2, QStringLiteral("stand-in-session-2"));
    EXPECT_EQ(runTask(fetchAppNotices(2)).size(), 5);
}

// One poll of the root screen against the stand-in: the merged new-episode
// toast and mark, the ordinary notice opened through "Открыть", the friend
// request accepted, then the unread refresh.
TEST_F(NoticesStandInTest, OnePollEndToEnd) {
    test::FakeNoticeWorld toasts;
    RootNoticeServices services = RootNoticeServices::defaults();
    const RootNoticeServices fakes = toasts.services();
    services.currentUserId = [] { return qint64(1); };
    services.isOffline = [] { return false; };
    services.showToast = fakes.showToast;
    services.showToastOnce = fakes.showToastOnce;
    RootNoticesController controller(services);
    auto presenter = std::make_shared<test::FakePresenter>();
    controller.setPresenter(presenter);

    Task<void> poll = controller.pumpAppNotices();
    ASSERT_TRUE(test::spinUntil([&] { return presenter->dialogs.size() == 1; }));
    ASSERT_EQ(toasts.toasts.size(), 3);
    EXPECT_EQ(toasts.toasts[0].payload, "anime:101");
    EXPECT_EQ(toasts.toasts[0].body, "Добавлены новые серии: 1–3 серии");
    ASSERT_EQ(marks().size(), 1);
    EXPECT_EQ(marks()[0]["notice_id"], "9");
    EXPECT_EQ(marks()[0]["notice_ids"], "[9,7,8]");

    EXPECT_EQ(presenter->dialogs[0].content.buttonLabel, "Открыть");
    presenter->dialogs[0].answer.complete(true);
    ASSERT_TRUE(test::spinUntil([&] { return presenter->prompts.size() == 1; }));
    ASSERT_EQ(presenter->routes.size(), 1);
    EXPECT_EQ(presenter->routes[0], (NoticeTargetRoute{NoticeTargetRoute::Screen::SitePost, 101, {}}));
    EXPECT_EQ(presenter->prompts[0].name, "newnick");
    presenter->prompts[0].answer.complete(FriendRequestNoticeAction::Accept);
    ASSERT_TRUE(test::spinUntil([&] { return !controller.noticeDialogOpen() && poll.isReady(); }));
    EXPECT_EQ(service.bodiesOf("acceptFriendRequest").size(), 1);
    EXPECT_EQ(marks().size(), 3);
    // The accepted request refreshed the unread counts: the baseline only.
    EXPECT_EQ(controller.unreadConversationCount(), 2);
    EXPECT_TRUE(controller.unreadBaselineTaken());
    runTask(controller.refreshPmUnread());
    QStringList payloads;
    for (const test::ToastRecord& t : toasts.toasts) payloads << t.payload;
    EXPECT_EQ(payloads.mid(3), (QStringList{"pm:2", "chat:40"}));
    EXPECT_EQ(controller.unreadConversationCount(), 3);
    EXPECT_EQ(service.rejectedCount(), 0);
}

}  // namespace
}  // namespace quorvinel
