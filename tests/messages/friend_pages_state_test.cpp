// The friend requests page and the friend users page against a fake server:
// one busy flag over every row with a reload after each action, the failed
// action that keeps the rows, the three modes' reads, the suggestions shown,
// the friend request and the pages the rows open.

#include "../core/messages/conversation_test_support.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "core/messages/conversations_store.h"
#include "messages/friends/friend_pages_api.h"
#include "messages/friends/friend_requests_screen_state.h"
#include "messages/friends/friend_users_screen_state.h"
#include "messages/hub/messages_hub_hooks.h"

#include <deque>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

UserProfile userOf(qint64 id, QString name) {
    UserProfile u;
    u.id = id;
    u.name = std::move(name);
    u.groupId = 4;
    u.groupTitle = QStringLiteral("Пользователь");
    return u;
}

FriendRequest requestOf(qint64 id, QString direction, qint64 userId) {
    FriendRequest r;
    r.id = id;
    r.direction = std::move(direction);
    r.user = userOf(userId, QStringLiteral("user%1").arg(userId));
    return r;
}

FriendEntry entryOf(qint64 id) {
    FriendEntry f;
    f.user = userOf(id, QStringLiteral("friend%1").arg(id));
    return f;
}

// The server's answers; a held call waits until the test releases it.
struct FakeFriendServer {
    FriendRequestsPage requests;
    QStringList calls;
    QSet<QString> failing;
    bool holdActions = false;
    std::deque<Completer<bool>> held;
    PagedResult<FriendSuggestion> suggestions;
    QHash<qint64, QList<FriendEntry>> friendsOf;  // by whose friends
    PagedResult<FriendEntry> mutual;
    std::vector<std::optional<qint64>> friendsTargets;
    QList<qint64> mutualPeers;

    void check(const QString& call) {
        calls << call;
        const QString method = call.section(u' ', 0, 0);
        if (failing.contains(method)) throw MessageException(method + QStringLiteral(" refused"));
    }
    Task<FriendshipState> action(QString method, qint64 peerId, qint64 requestId) {
        if (holdActions) {
            Completer<bool> done;
            held.push_back(done);
            co_await done.task();
        }
        check(QStringLiteral("%1 %2 %3").arg(method).arg(peerId).arg(requestId));
        co_return FriendshipState{};
    }
    FriendPagesApi api() {
        FriendPagesApi a;
        a.getFriendRequests = [this](qint64) -> Task<FriendRequestsPage> {
            check(QStringLiteral("getFriendRequests"));
            co_return requests;
        };
        a.acceptFriendRequest = [this](qint64 peer, qint64 id, qint64) { return action("accept", peer, id); };
        a.rejectFriendRequest = [this](qint64 peer, qint64 id, qint64) { return action("reject", peer, id); };
        a.cancelFriendRequest = [this](qint64 peer, qint64 id, qint64) { return action("cancel", peer, id); };
        a.sendFriendRequest = [this](qint64 peer, qint64) { return action("send", peer, 0); };
        a.getFriendSuggestions = [this](qint64) -> Task<PagedResult<FriendSuggestion>> {
            check(QStringLiteral("getFriendSuggestions"));
            co_return suggestions;
        };
        a.getMutualFriends = [this](int, qint64 peer, qint64) -> Task<PagedResult<FriendEntry>> {
            mutualPeers << peer;
            check(QStringLiteral("getMutualFriends"));
            co_return mutual;
        };
        a.getFriendsList = [this](int, qint64 me, int, std::optional<qint64> target) -> Task<PagedResult<FriendEntry>> {
            friendsTargets.push_back(target);
            check(QStringLiteral("getFriendsList %1").arg(target.value_or(0)));
            PagedResult<FriendEntry> page;
            page.items = friendsOf.value(target.value_or(me));
            co_return page;
        };
        a.refreshDecorCatalog = [] { return Task<void>::ready(); };
        a.refreshDialogs = [] { return Task<void>::ready(); };
        a.openPublicProfile = [this](QQuickItem*, qint64 id) { calls << QStringLiteral("profile %1").arg(id); };
        return a;
    }
};

class FriendPagesStateTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        messagesHubPages().showToast = [this](QQuickItem*, QString text) { toasts << text; };
        messagesHubPages().openPmDialog = [this](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
            opened.push_back(std::move(args));
            co_return;
        };
        messagesHubSheets().showInviteToGroupChatSheet = [this](QQuickItem*, UserProfile user) -> Task<bool> {
            invited << user.id;
            co_return true;
        };
        server.requests.page.items = {requestOf(1, "incoming", 21), requestOf(2, "outgoing", 22),
                                      requestOf(3, "incoming", 23), requestOf(4, "ignored", 24)};
        server.requests.incomingTotal = 5;
        server.requests.outgoingTotal = 1;
        FriendPagesApi::setForTesting(server.api());
    }
    void TearDown() override {
        FriendPagesApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        SignedInStoreTest::TearDown();
    }
    int count(const QString& prefix) const {
        return int(std::count_if(server.calls.begin(), server.calls.end(),
                                 [&](const QString& c) { return c.startsWith(prefix); }));
    }

    FakeFriendServer server;
    QStringList toasts;
    std::vector<PmDialogOpenArgs> opened;
    QList<qint64> invited;
};

TEST_F(FriendPagesStateTest, RequestsSplitByDirectionAndTabsCountTheTotals) {
    FriendRequestsScreenState state;
    EXPECT_TRUE(state.loading());
    EXPECT_EQ(state.incomingTabLabel(), u"Входящие (0)");
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    QList<qint64> incoming, outgoing;
    for (const FriendRequest& r : state.incoming()) incoming << r.id;
    for (const FriendRequest& r : state.outgoing()) outgoing << r.id;
    EXPECT_EQ(incoming, (QList<qint64>{1, 3}));
    EXPECT_EQ(outgoing, (QList<qint64>{2}));
    EXPECT_EQ(state.incomingTabLabel(), u"Входящие (5)");
    EXPECT_EQ(state.outgoingTabLabel(), u"Исходящие (1)");
}

TEST_F(FriendPagesStateTest, OneBusyFlagForEveryRowAndAReloadAfterEachAction) {
    FriendRequestsScreenState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    server.holdActions = true;
    state.accept(1);
    ASSERT_TRUE(spinUntil([&] { return server.held.size() == 1; }));
    EXPECT_TRUE(state.busy());
    // A second tap, on the same or another row, sends nothing.
    state.accept(1);
    state.reject(3);
    state.cancel(2);
    // Writing to a user and opening a profile still work.
    state.openDialog(2);
    state.openProfile(22);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(opened[0].peerId, 22);
    EXPECT_EQ(opened[0].unreadCount, 0);
    EXPECT_FALSE(opened[0].friendsList);
    EXPECT_FALSE(opened[0].railRows.has_value());
    server.held.front().complete(true);
    ASSERT_TRUE(spinUntil([&] { return !state.busy(); }));
    EXPECT_EQ(server.calls, (QStringList{"getFriendRequests", "profile 22", "accept 21 1", "getFriendRequests"}));
}

TEST_F(FriendPagesStateTest, AFailedActionToastsAndKeepsTheRows) {
    FriendRequestsScreenState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    server.failing << QStringLiteral("reject");
    server.requests.page.items.clear();
    runTask(state.runAction(FriendRequestsScreenState::Action::Reject, state.incoming().at(1)));
    EXPECT_EQ(toasts, QStringList{"reject refused"});
    EXPECT_EQ(count("getFriendRequests"), 1) << "no reload after a failure";
    EXPECT_EQ(state.incoming().size(), 2);
    EXPECT_FALSE(state.busy());
}

TEST_F(FriendPagesStateTest, ALoadFailureShowsTextOnlyWithoutAPage) {
    server.failing << QStringLiteral("getFriendRequests");
    FriendRequestsScreenState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    EXPECT_EQ(state.errorText(), u"getFriendRequests refused");
    EXPECT_FALSE(state.hasPage());
    server.failing.clear();
    runTask(state.reload());
    EXPECT_TRUE(state.hasPage());
    server.failing << QStringLiteral("getFriendRequests");
    runTask(state.reload());
    EXPECT_TRUE(state.hasPage()) << "the page stays";
    EXPECT_EQ(state.incoming().size(), 2);
}

TEST_F(FriendPagesStateTest, WithoutASignedInUserNothingIsSentAndSignInIsAsked) {
    runTask(UserSession::instance().clearStoredAccount());
    FriendRequestsScreenState requests;
    requests.start();
    ASSERT_TRUE(spinUntil([&] { return !requests.loading(); }));
    EXPECT_EQ(requests.errorText(), u"Требуется авторизация");
    FriendUsersScreenState users;
    users.setMode(FriendUsersScreenMode::Suggestions);
    users.start();
    ASSERT_TRUE(spinUntil([&] { return !users.loading(); }));
    EXPECT_EQ(users.errorText(), u"Требуется авторизация");
    runTask(users.sendRequest(7));
    EXPECT_TRUE(server.calls.isEmpty()) << server.calls.join(", ").toStdString();
}

TEST_F(FriendPagesStateTest, ModesReadTheirListsAndTheOwnFriendsOnceOrTwice) {
    server.friendsOf[1] = {entryOf(31), entryOf(32)};
    server.friendsOf[9] = {entryOf(41)};
    struct Row {
        FriendUsersScreenMode mode;
        std::optional<qint64> target, peer;
        QStringList calls;
        QList<qint64> mutualPeers;
        int listSize;
    } rows[] = {
        {FriendUsersScreenMode::Friends, std::nullopt, std::nullopt, {"getFriendsList 0"}, {}, 2},
        {FriendUsersScreenMode::Friends, 1, std::nullopt, {"getFriendsList 1"}, {}, 2},
        {FriendUsersScreenMode::Friends, 9, std::nullopt, {"getFriendsList 9", "getFriendsList 0"}, {}, 1},
        {FriendUsersScreenMode::Mutual, std::nullopt, std::nullopt, {"getMutualFriends", "getFriendsList 0"}, {0}, 0},
        {FriendUsersScreenMode::Mutual, std::nullopt, 9, {"getMutualFriends", "getFriendsList 0"}, {9}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.mode) << " " << row.target.value_or(-1));
        server.calls.clear();
        server.mutualPeers.clear();
        FriendUsersScreenState state;
        state.setMode(row.mode);
        state.setTargetUserId(row.target);
        state.setPeerId(row.peer);
        state.start();
        ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
        EXPECT_EQ(server.calls, row.calls);
        EXPECT_EQ(server.mutualPeers, row.mutualPeers);
        ASSERT_TRUE(state.listPage());
        EXPECT_EQ(state.listPage()->items.size(), row.listSize);
        ASSERT_TRUE(state.ownFriendsPage());
        EXPECT_EQ(state.ownFriendsPage()->items.size(), 2) << "the own friends";
    }
}

TEST_F(FriendPagesStateTest, AFailedOwnFriendsReadKeepsTheOnesHeld) {
    server.friendsOf[1] = {entryOf(31)};
    server.friendsOf[9] = {entryOf(41)};
    FriendUsersScreenState state;
    state.setMode(FriendUsersScreenMode::Friends);
    state.setTargetUserId(9);
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    server.friendsOf[9] = {entryOf(41), entryOf(42)};
    const FriendPagesApi api = server.api();
    FriendPagesApi failingOwn = api;
    failingOwn.getFriendsList = [api](int limit, qint64 me, int start, std::optional<qint64> target) {
        if (!target) throw MessageException(QStringLiteral("own friends down"));
        return api.getFriendsList(limit, me, start, target);
    };
    FriendPagesApi::setForTesting(failingOwn);
    runTask(state.load());
    EXPECT_EQ(state.listPage()->items.size(), 2);
    ASSERT_TRUE(state.ownFriendsPage());
    EXPECT_EQ(state.ownFriendsPage()->items.first().user.id, 31);
    EXPECT_TRUE(state.errorText().isEmpty());
}

TEST_F(FriendPagesStateTest, SuggestionsShowTenAndAddingToastsBeforeTheReload) {
    for (qint64 id = 1; id <= 12; ++id) server.suggestions.items << FriendSuggestion{userOf(100 + id, "s"), id % 3};
    FriendUsersScreenState state;
    state.setMode(FriendUsersScreenMode::Suggestions);
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    EXPECT_EQ(state.shownSuggestions().size(), 10);
    EXPECT_EQ(state.rows().size(), 10);
    EXPECT_EQ(state.rows().at(2).toMap().value("subtitle").toString(), u"Общих друзей: 0");
    // The toast comes first, then the load; the busy flag holds through it.
    messagesHubPages().showToast = [&](QQuickItem*, QString text) {
        toasts << text;
        EXPECT_EQ(count("getFriendSuggestions"), 1);
        EXPECT_TRUE(state.busy());
    };
    server.holdActions = true;
    state.addFriend(105);
    ASSERT_TRUE(spinUntil([&] { return server.held.size() == 1; }));
    state.addFriend(106);
    server.held.front().complete(true);
    ASSERT_TRUE(spinUntil([&] { return !state.busy(); }));
    EXPECT_EQ(toasts, QStringList{"Заявка отправлена"});
    EXPECT_EQ(count("send"), 1);
    EXPECT_EQ(count("getFriendSuggestions"), 2);
}

TEST_F(FriendPagesStateTest, RowActionsOpenDialogsWithTheOwnFriendsAndInviteOthersOnly) {
    server.friendsOf[1] = {entryOf(31)};
    server.friendsOf[9] = {entryOf(1), entryOf(41)};
    server.friendsOf[1].first().user.avatarUrl = QStringLiteral("https://site.invalid/a.jpg");
    FriendUsersScreenState state;
    state.setMode(FriendUsersScreenMode::Friends);
    state.setTargetUserId(9);
    state.start();
    ASSERT_TRUE(spinUntil([&] { return !state.loading(); }));
    state.invite(1);
    state.invite(41);
    ASSERT_TRUE(spinUntil([&] { return !invited.isEmpty(); }));
    EXPECT_EQ(invited, QList<qint64>{41}) << "not the signed-in user's own row";
    state.openDialog(41);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 1; }));
    EXPECT_TRUE(opened[0].friendsList);
    ASSERT_TRUE(opened[0].railRows);
    ASSERT_EQ(opened[0].railRows->size(), 1);
    EXPECT_EQ(opened[0].railRows->first().peerId, 31);

    server.friendsOf[1].clear();
    runTask(state.load());
    state.openDialog(41);
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 2; }));
    EXPECT_TRUE(opened[1].friendsList);
    EXPECT_FALSE(opened[1].railRows.has_value()) << "no friends rows without own friends";
}

}  // namespace
