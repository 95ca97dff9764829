// The friends tab: friends matched to their dialogs, the search, the read
// and online filters and the two sorts, the counts, badges and toolbar
// titles, the stories of friends' newest posts, and the loads and actions of
// the hub behind them, over a fake server and a fake clock.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/hub/friends/friends_tab_model.h"
#include "messages/hub/friends/friends_tab_rules.h"
#include "messages/hub/dialogs_tab_model.h"
#include "messages/hub/group_chats_tab_model.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "support/fake_clock.h"

#include <QSignalSpy>

#include <memory>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

const QDateTime kNow(QDate(2024, 3, 5), QTime(12, 0));

FriendEntry friendOf(qint64 id, QString name, std::optional<QDateTime> since = std::nullopt) {
    FriendEntry f;
    f.user.id = id;
    f.user.name = std::move(name);
    f.user.groupId = 4;
    f.user.groupTitle = QStringLiteral("Пользователь");
    f.friendsSince = since;
    return f;
}

PmDialog dialogWith(qint64 peer, QDateTime at, qint64 unread = 0, QString text = QStringLiteral("привет")) {
    PmDialog d;
    d.peerId = peer;
    d.peerName = QStringLiteral("peer%1").arg(peer);
    d.peerGroupId = 4;
    d.unread = unread;
    d.lastText = std::move(text);
    d.lastMessageAt = std::move(at);
    return d;
}

QList<qint64> idsOf(const QList<FriendRow>& rows) {
    QList<qint64> ids;
    for (const FriendRow& r : rows) ids << r.entry.user.id;
    return ids;
}

TEST(FriendsTabRulesTest, EachFriendGetsTheLaterDialogNeverASupportOrArchivedOne) {
    const QList<FriendEntry> friends{friendOf(1, "a"), friendOf(2, "b"), friendOf(3, "c"), friendOf(4, "d")};
    PmDialog support = dialogWith(3, kNow, 5, QStringLiteral("поддержка"));
    support.peerGroupId = 1;
    const QList<PmDialog> dialogs{dialogWith(1, kNow.addSecs(-60), 0, QStringLiteral("old")),
                                  dialogWith(1, kNow, 0, QStringLiteral("new")),
                                  dialogWith(2, kNow, 0, QStringLiteral("first")),
                                  dialogWith(2, kNow, 0, QStringLiteral("second")),
                                  support,
                                  dialogWith(4, kNow, 3),
                                  dialogWith(99, kNow, 9)};
    const auto matched = matchFriendDialogs(
        friends, dialogs, [](qint64 peer) { return peer == 4; },
        [](const PmDialog& d) { return d.peerGroupId == 1; });
    EXPECT_EQ(matched.value(1).lastText, "new") << "the later last message";
    EXPECT_EQ(matched.value(2).lastText, "first") << "equal times keep the first";
    EXPECT_FALSE(matched.contains(3)) << "support";
    EXPECT_FALSE(matched.contains(4)) << "archived";
    EXPECT_FALSE(matched.contains(99)) << "not a friend";
}

TEST(FriendsTabRulesTest, SearchFiltersAndSortsTogether) {
    QList<FriendEntry> friends{friendOf(1, "Борис", kNow.addDays(-30)), friendOf(2, "аня", kNow.addSecs(-60)),
                               friendOf(3, "Вера"), friendOf(4, "Глеб"), friendOf(5, "Дарья")};
    friends[3].user.groupTitle = QStringLiteral("Модератор");
    friends[4].user.isOnline = true;
    friends[2].user.lastSeenAt = kNow.addSecs(120);  // ahead of this clock: online
    friends[0].user.lastSeenAt = kNow.addSecs(-600);
    const QList<PmDialog> dialogs{dialogWith(1, kNow.addDays(-1), 2, QStringLiteral("Смотрел Евангелион?")),
                                  dialogWith(5, kNow.addDays(-2), 0, QStringLiteral("пока"))};
    struct Case {
        const char* name;
        QString query;
        FriendReadFilter read;
        FriendSortOrder sort;
        bool online;
        QList<qint64> ids;
    } cases[] = {
        // Today's friendship without a dialog before yesterday's message;
        // no times at all by name (Вера, Глеб).
        {"newest", "", FriendReadFilter::All, FriendSortOrder::Newest, false, {2, 1, 5, 3, 4}},
        {"oldest", "", FriendReadFilter::All, FriendSortOrder::Oldest, false, {3, 4, 5, 1, 2}},
        {"blanks filter nothing", "   ", FriendReadFilter::All, FriendSortOrder::Newest, false, {2, 1, 5, 3, 4}},
        {"name, any case", "БОРИС", FriendReadFilter::All, FriendSortOrder::Newest, false, {1}},
        {"group title", "модер", FriendReadFilter::All, FriendSortOrder::Newest, false, {4}},
        {"last message", "евангелион", FriendReadFilter::All, FriendSortOrder::Newest, false, {1}},
        {"unread", "", FriendReadFilter::Unread, FriendSortOrder::Newest, false, {1}},
        {"read: no dialog or nothing unread", "", FriendReadFilter::Read, FriendSortOrder::Oldest, false, {3, 4, 5, 2}},
        {"online only", "", FriendReadFilter::All, FriendSortOrder::Newest, true, {5, 3}},
        {"online and unread", "", FriendReadFilter::Unread, FriendSortOrder::Newest, true, {}},
    };
    for (const Case& c : cases) {
        FriendListInputs in;
        in.friends = &friends;
        in.dialogs = &dialogs;
        in.query = c.query;
        in.readFilter = c.read;
        in.sortOrder = c.sort;
        in.onlineOnly = c.online;
        in.now = kNow;
        EXPECT_EQ(idsOf(visibleFriendRows(in)), c.ids) << c.name;
    }
}

TEST(FriendsTabRulesTest, CountsBadgesAndToolbarTitles) {
    FriendsCounters counters;
    EXPECT_EQ(friendsCountOf(counters, 5), 5) << "friends_total 0: the friends held";
    counters.friendsTotal = 150;
    EXPECT_EQ(friendsCountOf(counters, 100), 150);

    EXPECT_EQ(friendUnreadBadge(0), "");
    EXPECT_EQ(friendUnreadBadge(-3), "");
    EXPECT_EQ(friendUnreadBadge(99), "99");
    EXPECT_EQ(friendUnreadBadge(100), "99+");

    using R = FriendReadFilter;
    using S = FriendSortOrder;
    struct Case {
        R read;
        S sort;
        bool online;
        int badge;
        QString title;
    } cases[] = {
        {R::All, S::Newest, false, 0, "Все друзья (7)"},  {R::All, S::Oldest, false, 1, "Сначала старые"},
        {R::All, S::Oldest, true, 2, "Сейчас онлайн"},    {R::Unread, S::Oldest, false, 2, "Непрочитанные"},
        {R::Read, S::Newest, false, 1, "Прочитанные"},    {R::Unread, S::Oldest, true, 3, "Сейчас онлайн"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(activeFriendFilters(c.read, c.sort, c.online), c.badge) << c.title.toStdString();
        EXPECT_EQ(friendsToolbarTitle(c.read, c.sort, c.online, 7), c.title);
    }
}

TEST(FriendsTabRulesTest, CardsShowTheDialogOrTheFriendship) {
    test::FakeClock clock{kNow};  // "today" decides the time's form
    FriendRow plain{friendOf(1, "a", kNow.addSecs(-3600)), std::nullopt};
    FriendCardRow card = friendCardRow(plain, kNow);
    EXPECT_EQ(card.subtitle, "В друзьях");
    EXPECT_EQ(card.timeText, "11:00");
    EXPECT_EQ(card.badge, "");

    FriendRow chatting{friendOf(2, "b"), dialogWith(2, kNow.addDays(-3), 120, QStringLiteral("  "))};
    card = friendCardRow(chatting, kNow);
    EXPECT_EQ(card.subtitle, "Нет сообщений");
    EXPECT_EQ(card.timeText, kNow.addDays(-3).toString("dd.MM"));
    EXPECT_EQ(card.badge, "99+");
}

TEST(FriendsTabRulesTest, StoriesComeOnlyFromFriendsOtherThanTheUser) {
    const QList<FriendEntry> friends{friendOf(2, "Вера"), friendOf(3, "Глеб")};
    auto post = [](qint64 id, qint64 author, qint64 secs) {
        UserPost p;
        p.id = id;
        p.author.id = author;
        p.author.name = QStringLiteral("как в посте");
        p.createdAt = QDateTime::fromSecsSinceEpoch(secs);
        return p;
    };
    const QList<UserPost> posts{post(1, 2, 100), post(2, 1, 900), post(3, 7, 800), post(4, 3, 50), post(5, 2, 200)};
    EXPECT_EQ(postsOfFriends(posts, friends).size(), 3);
    const QList<FriendStory> stories = friendStoriesOf(posts, friends, 1);
    ASSERT_EQ(stories.size(), 2);
    EXPECT_EQ(stories[0].post.id, 5);
    EXPECT_EQ(stories[0].author.name, "Вера") << "the friend's record, not the post's";
    EXPECT_EQ(stories[1].post.id, 4);
    EXPECT_TRUE(friendStoriesOf(posts, friends, 2).size() == 1) << "never the user's own";
}

class MessagesHubFriendsTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        MessagesHubPages& pages = messagesHubPages();
        pages.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        pages.openPmDialog = [this](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
            opened.push_back(args);
            return Task<void>::ready();
        };
        pages.openPostsFeed = [this](QQuickItem*, HubPostsFeedArgs args) -> Task<void> {
            feeds.push_back(args);
            return Task<void>::ready();
        };
        MessagesHubApi::setForTesting(server.api());
    }
    void TearDown() override {
        hub.reset();
        EXPECT_TRUE(test::spinUntil([&] { return server.pending == 0; }));
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    MessagesHubScreenState& startHub() {
        hub = std::make_unique<MessagesHubScreenState>();
        hub->start();
        EXPECT_TRUE(spinUntil([&] {
            return !hub->dialogsLoading() && !hub->groupChatsLoading() && !hub->friendsLoading() &&
                   !hub->resolvingPeers();
        }));
        return *hub;
    }
    UserPost postBy(qint64 id, qint64 author, std::optional<qint64> secs) {
        UserPost p;
        p.id = id;
        p.author.id = author;
        p.author.name = QStringLiteral("friend%1").arg(author);
        if (secs) p.createdAt = QDateTime::fromSecsSinceEpoch(*secs);
        return p;
    }

    test::FakeClock clock{kNow};
    test::FakeHubServer server;
    std::unique_ptr<MessagesHubScreenState> hub;
    QStringList toasts;
    std::vector<PmDialogOpenArgs> opened;
    std::vector<HubPostsFeedArgs> feeds;
};

TEST_F(MessagesHubFriendsTest, TheLoadReadsTheFirstHundredFriendsAndTheirPosts) {
    for (qint64 id = 1; id <= 150; ++id) server.friends << test::fakeFriend(100 + id);
    server.friendsCounters.friendsTotal = 150;
    server.feed = {postBy(1, 101, 1000), postBy(2, 999, 2000), postBy(3, 1, 3000), postBy(4, 102, 500)};
    server.seen = {{101, 1000}};
    MessagesHubScreenState& h = startHub();
    ASSERT_FALSE(server.friendCalls.empty());
    EXPECT_EQ(server.friendCalls.front().limit, 100);
    EXPECT_EQ(h.friends().size(), 100);
    EXPECT_EQ(h.friendsCount(), 150);
    EXPECT_EQ(h.friendsToolbarTitle(), "Все друзья (150)");
    EXPECT_EQ(h.friendFeedPosts().size(), 2) << "a stranger's and the user's own posts are dropped";
    const QList<FriendStory> stories = h.friendStories();
    ASSERT_EQ(stories.size(), 2);
    EXPECT_EQ(stories[0].author.id, 101);
    EXPECT_FALSE(h.isStoryUnseen(stories[0])) << "its stamp equals the stored one";
    EXPECT_TRUE(h.isStoryUnseen(stories[1]));

    FriendsTabModel model;
    model.setHub(&h);
    EXPECT_EQ(model.tabState(), "list");
    EXPECT_EQ(model.count(), 100);
    EXPECT_TRUE(model.storiesShown());
}

// Every change of the hub's rebuilds its tabs: a tab whose rows and values
// stay tells its view nothing (the friends' news strip would make its avatars
// again), and a friend more is one row added, not the list made anew.
TEST_F(MessagesHubFriendsTest, TabsTellTheirViewsOnlyOfWhatAChangeChanged) {
    server.friends = {test::fakeFriend(101), test::fakeFriend(102)};
    server.feed = {postBy(1, 101, 1000)};
    MessagesHubScreenState& h = startHub();
    FriendsTabModel friends;
    friends.setHub(&h);
    GroupChatsTabModel chats;
    chats.setHub(&h);
    DialogsTabModel dialogs;
    dialogs.setHub(&h);
    ASSERT_EQ(friends.count(), 2);
    ASSERT_TRUE(friends.storiesShown());
    struct Told {
        explicit Told(QAbstractListModel& model)
            : content(&model, SIGNAL(contentChanged())),
              reset(&model, &QAbstractItemModel::modelReset),
              data(&model, &QAbstractItemModel::dataChanged),
              inserted(&model, &QAbstractItemModel::rowsInserted),
              removed(&model, &QAbstractItemModel::rowsRemoved) {}
        int any() const { return int(content.size() + reset.size() + data.size() + inserted.size() + removed.size()); }
        QSignalSpy content, reset, data, inserted, removed;
    };
    Told toldFriends(friends), toldChats(chats), toldDialogs(dialogs);

    emit h.changed();
    EXPECT_EQ(toldFriends.any(), 0);
    EXPECT_EQ(toldChats.any(), 0);
    EXPECT_EQ(toldDialogs.any(), 0);

    server.friends << test::fakeFriend(103);
    runTask(h.loadFriends(false));
    ASSERT_EQ(friends.count(), 3);
    EXPECT_EQ(toldFriends.reset.size(), 0);
    ASSERT_EQ(toldFriends.inserted.size(), 1);
    EXPECT_EQ(toldFriends.inserted.front().at(1).toInt(), 2);
    EXPECT_EQ(toldFriends.inserted.front().at(2).toInt(), 2);
    EXPECT_GE(toldFriends.content.size(), 1) << "the count changed";
    EXPECT_EQ(toldChats.content.size(), 0);
    EXPECT_EQ(toldDialogs.content.size(), 0);
}

TEST_F(MessagesHubFriendsTest, AFailingFeedFailsTheLoadButKeepsHeldFriends) {
    server.friends = {test::fakeFriend(101)};
    server.failFeed = true;
    MessagesHubScreenState& h = startHub();
    EXPECT_TRUE(h.friends().isEmpty());
    ASSERT_TRUE(h.friendsError());
    FriendsTabModel model;
    model.setHub(&h);
    EXPECT_EQ(model.tabState(), "error");

    server.failFeed = false;
    runTask(h.loadFriends(false));
    EXPECT_EQ(h.friends().size(), 1);
    server.failFeed = true;
    runTask(h.loadFriends(false));
    EXPECT_EQ(h.friends().size(), 1) << "a failed load changes nothing shown";
    EXPECT_EQ(model.tabState(), "list");
}

TEST_F(MessagesHubFriendsTest, EmptyTextsDependOnTheSearch) {
    server.friends = {test::fakeFriend(101)};
    MessagesHubScreenState& h = startHub();
    FriendsTabModel model;
    model.setHub(&h);
    h.applyFriendFilters(0, 0, true);  // nobody is online
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.emptyText(), "У вас пока нет друзей");
    EXPECT_TRUE(model.emptyOffersSuggestions());
    h.friendsSearchController()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(model.emptyText(), "По вашему запросу друзья не найдены");
    EXPECT_FALSE(model.emptyOffersSuggestions());
}

TEST_F(MessagesHubFriendsTest, SearchFieldOpensClearsAndHides) {
    server.friends = {test::fakeFriend(101)};
    MessagesHubScreenState& h = startHub();
    h.friendsSearchController()->setText(QStringLiteral("   "));
    EXPECT_EQ(h.friendsQuery(), "") << "blanks are no query";
    h.openFriendsSearch();
    EXPECT_TRUE(h.friendsSearchOpen());
    h.onFriendsSearchFocusChanged(true);
    EXPECT_TRUE(h.friendsSearchOpen()) << "open while focused";
    h.onFriendsSearchFocusChanged(false);
    EXPECT_FALSE(h.friendsSearchOpen()) << "collapses when the focus goes with nothing typed";

    h.friendsSearchController()->setText(QStringLiteral(" fri "));
    EXPECT_EQ(h.friendsQuery(), "fri");
    EXPECT_TRUE(h.friendsSearchOpen());
    h.clearOrHideFriendsSearch();  // "Очистить"
    EXPECT_EQ(h.friendsQuery(), "");
    EXPECT_TRUE(h.friendsSearchOpen());
    h.clearOrHideFriendsSearch();  // "Скрыть поиск"
    EXPECT_FALSE(h.friendsSearchOpen());
}

TEST_F(MessagesHubFriendsTest, OpeningAStoryStoresItsStampAndOpensTheFeedEvenWhenTheWriteFails) {
    server.friends = {test::fakeFriend(101), test::fakeFriend(102)};
    server.feed = {postBy(1, 101, 5000), postBy(2, 102, std::nullopt)};
    server.failMarkSeen = true;
    MessagesHubScreenState& h = startHub();
    QList<FriendStory> stories = h.friendStories();
    ASSERT_EQ(stories.size(), 2);
    ASSERT_TRUE(h.isStoryUnseen(stories[0]));

    runTask(h.openFriendStory(stories[0]));
    EXPECT_FALSE(h.isStoryUnseen(stories[0])) << "the ring goes at once";
    EXPECT_EQ(h.friendStorySeen().value(101), 5000);
    ASSERT_EQ(feeds.size(), 1u) << "a failed write still opens the friend's posts";
    EXPECT_EQ(feeds[0].authorUserId, 101);
    EXPECT_EQ(feeds[0].title, "Посты friend101");
    ASSERT_EQ(feeds[0].initialPosts.size(), 1);
    EXPECT_EQ(feeds[0].initialPosts[0].id, 1);

    // A post without a time stores the moment of opening.
    server.failMarkSeen = false;
    runTask(h.openFriendStory(stories[1]));
    ASSERT_EQ(server.markedSeen.size(), 2u);
    EXPECT_EQ(server.markedSeen[1], std::make_pair(qint64(102), clock::nowMs() / 1000));
    runTask(h.openFriendStory(stories[0]));
    EXPECT_EQ(server.markedSeen.size(), 2u) << "a seen story writes nothing";

    runTask(h.openFriendsNewsFeed());
    ASSERT_EQ(feeds.size(), 4u);
    EXPECT_EQ(feeds[3].authorUserId, 0);
    EXPECT_EQ(feeds[3].title, "Новости друзей");
}

TEST_F(MessagesHubFriendsTest, ACardOpensTheDialogWithTheFriend) {
    server.friends = {test::fakeFriend(101)};
    server.dialogs = {test::fakeDialog(101, 4)};
    server.knowDialogPeers();
    MessagesHubScreenState& h = startHub();
    runTask(h.openFriendDialog(101));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].peerId, 101);
    EXPECT_EQ(opened[0].unreadCount, 4);
    EXPECT_TRUE(opened[0].friendsList);
    runTask(h.openFriendDialog(555));
    EXPECT_EQ(opened.size(), 1u) << "not a shown friend";
    FriendsTabModel model;
    model.setHub(&h);
    model.open(0);  // a tap on the card
    ASSERT_TRUE(spinUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened[1].peerId, 101);
}

}  // namespace
