// The hub's state over a fake server and a fake clock: the start, the 3 s
// silent refresh with its limits, generations and signatures, the pages of
// both lists, peer details in batches, pins and the dialog opener.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/messages/messages_archive.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "support/fake_clock.h"

#include <QMetaProperty>
#include <QSignalSpy>

#include <functional>
#include <map>
#include <memory>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

class MessagesHubStateTest : public test::SignedInStoreTest {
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
        for (qint64 id = 1; id <= 12; ++id) server.dialogs << test::fakeDialog(100 + id, id % 3);
        for (qint64 id = 1; id <= 3; ++id) server.chats << test::fakeChat(40 + id);
        server.knowDialogPeers();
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
    static bool settled(const MessagesHubScreenState& h) {
        return !h.dialogsLoading() && !h.groupChatsLoading() && !h.friendsLoading() && !h.silentRefreshRunning() &&
               !h.resolvingPeers() && !h.dialogsLoadingMore() && !h.groupChatsLoadingMore();
    }
    MessagesHubScreenState& startHub(int section = 0, bool wait = true) {
        hub = std::make_unique<MessagesHubScreenState>();
        hub->setStartSection(section);
        hub->start();
        if (wait) EXPECT_TRUE(spinUntil([&] { return settled(*hub); }));
        return *hub;
    }
    void tick(int times = 1) {
        for (int i = 0; i < times; ++i) {
            clock.advance(MessagesHubScreenState::kPollInterval);
            ASSERT_TRUE(spinUntil([&] { return settled(*hub); }));
        }
    }

    test::FakeClock clock;
    test::FakeHubServer server;
    std::unique_ptr<MessagesHubScreenState> hub;
    QStringList toasts;
    std::vector<PmDialogOpenArgs> opened;
};

TEST(MessagesHubListsTest, StartSectionsSortModesAndRowCounts) {
    const std::vector<std::pair<int, int>> sections{{-2, 0}, {0, 0}, {1, 3}, {2, 2}, {3, 1}, {5, 1}};
    for (auto [section, tab] : sections) EXPECT_EQ(hubStartTab(section), tab) << section;
    EXPECT_EQ(dialogSortModeText(MessageDialogSort::RecentOnly), "standard");
    EXPECT_EQ(dialogSortModeText(MessageDialogSort::UnreadOnly), "unread");
    EXPECT_EQ(dialogSortModeText(MessageDialogSort::OldestFirst), "oldest");
    struct Rows {
        qsizetype held;
        int empty, min, max, asked;
    };
    for (const Rows& r : std::vector<Rows>{{0, 10, 10, 100, 10}, {35, 10, 10, 100, 35}, {150, 10, 10, 100, 100},
                                           {3, 10, 10, 100, 10}, {0, 100, 30, 100, 100}, {12, 100, 30, 100, 30}})
        EXPECT_EQ(heldRowsToAsk(r.held, r.empty, r.min, r.max), r.asked) << r.held;
}

TEST(MessagesHubListsTest, ChangedRowRunsNameOnlyTheHeldRowsThatDiffer) {
    struct Case {
        QList<int> before;
        QList<int> after;
        QList<std::pair<int, int>> runs;
    };
    for (const Case& c : std::vector<Case>{{{}, {1, 2}, {}},
                                           {{1, 2, 3}, {1, 2, 3}, {}},
                                           {{1, 2, 3}, {1, 9, 3}, {{1, 1}}},
                                           {{1, 2, 3, 4}, {9, 9, 3, 9}, {{0, 1}, {3, 3}}},
                                           {{1, 2, 3}, {1, 2, 3, 4, 5}, {}},
                                           {{1, 2, 3, 4}, {1, 9}, {{1, 1}}},
                                           {{1, 2}, {2, 1, 3}, {{0, 1}}}}) {
        EXPECT_EQ(changedRowRuns(c.before, c.after), c.runs) << c.before.size() << " → " << c.after.size();
    }
}

TEST(MessagesHubListsTest, SignaturesFollowTheShownFields) {
    const QList<PmDialog> rows{test::fakeDialog(1, 2), test::fakeDialog(2)};
    const QString base = dialogsSignature(rows);
    QList<PmDialog> other = rows;
    other[0].lastText = QStringLiteral("новое");
    EXPECT_NE(dialogsSignature(other), base);
    other = rows;
    other[1].peerName = QStringLiteral("renamed");  // names are not in the key
    EXPECT_EQ(dialogsSignature(other), base);
    other = rows;
    other[1].peerGroupId.reset();
    EXPECT_NE(dialogsSignature(other), base);

    QList<GroupChat> chats{test::fakeChat(1)};
    const QString chatBase = groupChatsSignature(chats);
    chats[0].eveningOpenAlertEnabled = true;
    EXPECT_NE(groupChatsSignature(chats), chatBase);

    const QDateTime now = QDateTime::fromSecsSinceEpoch(1765900000);
    FriendsCounters counters{2, 1, 0};
    const QString friendsBase = friendsSignature({test::fakeFriend(5)}, counters, now);
    EXPECT_TRUE(friendsBase.startsWith("2|1|0::5|friend5|"));
    counters.incomingRequests = 2;
    EXPECT_NE(friendsSignature({test::fakeFriend(5)}, counters, now), friendsBase);
}

TEST(MessagesHubListsTest, FriendRowsTakeTheirDialogsAndSortUnreadFirst) {
    PmDialogListItem dialog;
    dialog.peerId = 7;
    dialog.name = QStringLiteral("friend7");
    dialog.unread = 3;
    dialog.lastText = QStringLiteral("hi");
    dialog.userGroupId = 9;
    dialog.lastMessageAt = QDateTime::fromSecsSinceEpoch(1600000000);
    const QList<PmDialogListItem> rows =
        friendDialogRows({test::fakeFriend(5), test::fakeFriend(6), test::fakeFriend(7)}, {dialog});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].peerId, 7);  // unread first, although oldest
    EXPECT_EQ(rows[0].userGroupId, 9);
    EXPECT_EQ(rows[0].lastText, "hi");
    EXPECT_EQ(rows[1].peerId, 6);  // then the newer friendship
    EXPECT_EQ(rows[1].unread, 0);
    EXPECT_EQ(rows[1].lastMessageAt, *test::fakeFriend(6).friendsSince);
    EXPECT_TRUE(rows[1].lastText.isEmpty());
    EXPECT_TRUE(friendDialogRows({}, {dialog}).isEmpty());
}

TEST_F(MessagesHubStateTest, StartLoadsEverythingOnceAndTicksWaitForTheFirstLoads) {
    server.holdDialogs = true;
    MessagesHubScreenState& h = startHub(5, false);
    EXPECT_EQ(h.currentTab(), hubtab::kFriends);
    EXPECT_TRUE(h.pollTimerActive());
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 1);
    ASSERT_EQ(server.dialogCalls.size(), 1u);
    EXPECT_EQ(server.dialogCalls[0].limit, 10);
    EXPECT_EQ(server.dialogCalls[0].start, 0);
    EXPECT_EQ(server.dialogCalls[0].sort, "standard");
    EXPECT_EQ(server.chatCalls.size(), 1u);
    EXPECT_EQ(server.chatCounterCalls, 1);
    ASSERT_TRUE(spinUntil([&] { return !h.friendsLoading(); }));
    ASSERT_EQ(server.friendCalls.size(), 1u);
    EXPECT_EQ(server.friendCalls[0].limit, 100);

    // The dialogs' first page is still out: ticks do nothing.
    clock.advance(std::chrono::seconds(9));
    EXPECT_EQ(server.dialogCalls.size(), 1u);
    EXPECT_EQ(h.silentRefreshCount(), 0);
    server.holdDialogs = false;
    server.answerDialogs(0);
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    EXPECT_EQ(h.dialogRows().size(), 10);
    tick();
    EXPECT_EQ(h.silentRefreshCount(), 1);
    EXPECT_EQ(server.dialogCalls.size(), 2u);

    // Another hub starts from its own section again.
    hub.reset();
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 0);
    EXPECT_EQ(startHub(-2).currentTab(), hubtab::kAll);
}

TEST_F(MessagesHubStateTest, SilentRefreshAsksForTheHeldRows) {
    struct Case {
        int serverDialogs;
        int friends;
        int askedDialogs;
        int askedFriends;
    };
    for (const Case& c : std::vector<Case>{{0, 0, 10, 100}, {35, 12, 35, 30}, {150, 0, 100, 100}}) {
        SCOPED_TRACE(c.serverDialogs);
        server.dialogs.clear();
        for (int i = 1; i <= c.serverDialogs; ++i) server.dialogs << test::fakeDialog(1000 + i);
        server.friends.clear();
        for (int i = 1; i <= c.friends; ++i) server.friends << test::fakeFriend(2000 + i);
        server.knowDialogPeers();
        MessagesHubScreenState& h = startHub();
        while (h.dialogsHasMore()) runTask(h.loadDialogs(false));
        ASSERT_EQ(h.dialogRows().size(), c.serverDialogs);
        tick();
        EXPECT_EQ(server.dialogCalls.back().limit, c.askedDialogs);
        EXPECT_EQ(server.dialogCalls.back().start, 0);
        EXPECT_EQ(server.friendCalls.back().limit, c.askedFriends);
        EXPECT_EQ(server.chatCalls.back().limit, 10);
    }
}

TEST_F(MessagesHubStateTest, UnchangedRefreshUpdatesNothingButFeedsTheStore) {
    MessagesHubScreenState& h = startHub();
    tick();  // the first one may still fill in the peers
    ConversationsStore::instance().resetForUser(1);
    int changes = 0;
    QObject::connect(&h, &MessagesHubScreenState::changed, [&] { ++changes; });
    tick();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ConversationsStore::instance().dialogs().items.size(), 10);
    EXPECT_EQ(ConversationsStore::instance().groupChats().items.size(), 3);

    server.dialogs[0].unread = 9;
    tick();
    EXPECT_EQ(h.dialogRows()[0].unread, 9);
    EXPECT_GE(changes, 1);
}

// The view's reads are told of every value that changed, and those of the
// hub's other parts are left alone: a chip or a changed count re-reads only
// what it touched.
TEST_F(MessagesHubStateTest, TheViewIsToldOnlyOfThePartsThatChanged) {
    struct Case {
        const char* name;
        std::function<void(MessagesHubScreenState&)> act;
        QStringList untouched;
    };
    const QStringList all{"dialogCount", "dialogsLoading", "groupChatCount", "groupChatsLoading", "friendCount",
                          "friendSettingsValues", "messagesQuery", "currentTab", "allBadge", "toolbarLabel"};
    const std::vector<Case> cases{
        {"the chats chip", [](MessagesHubScreenState& h) { h.selectTab(hubtab::kGroupChats); },
         {"dialogCount", "dialogsLoading", "groupChatCount", "friendCount", "friendSettingsValues", "messagesQuery"}},
        {"an unchanged refresh", [this](MessagesHubScreenState&) { tick(); }, all},
        {"a dialog's unread count", [this](MessagesHubScreenState&) {
             server.dialogs[0].unread += 5;
             tick();
         },
         {"groupChatCount", "friendCount", "friendSettingsValues", "messagesQuery", "currentTab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessagesHubScreenState& h = startHub();
        tick();  // the first one may still fill in the peers
        const QMetaObject* meta = h.metaObject();
        std::map<QString, std::unique_ptr<QSignalSpy>> told;
        std::map<QString, QVariant> before;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.hasNotifySignal() || QByteArray(property.name()) == "revision") continue;
            const QByteArray signal = "2" + property.notifySignal().methodSignature();
            told[property.name()] = std::make_unique<QSignalSpy>(&h, signal.constData());
            before[property.name()] = property.read(&h);
        }
        c.act(h);
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const auto spy = told.find(property.name());
            if (spy == told.end()) continue;
            if (property.read(&h) != before[property.name()]) {
                EXPECT_GE(spy->second->count(), 1) << property.name() << " changed unheard";
            }
        }
        for (const QString& name : c.untouched) {
            ASSERT_TRUE(told.contains(name)) << name.toStdString();
            EXPECT_EQ(told[name]->count(), 0) << name.toStdString();
        }
        told.clear();
        hub.reset();
    }
}

TEST_F(MessagesHubStateTest, EveryTenthRefreshReadsTheChatCounters) {
    MessagesHubScreenState& h = startHub();
    EXPECT_EQ(server.chatCounterCalls, 1);
    server.chatCounters = GroupChatCounters{3, 2, 7};
    tick(9);
    EXPECT_EQ(server.chatCounterCalls, 1);
    EXPECT_EQ(h.groupChatCreateLimit(), 1);
    tick();
    EXPECT_EQ(server.chatCounterCalls, 2);
    EXPECT_EQ(h.groupChatCreateLimit(), 3);
    EXPECT_EQ(h.groupChatsCreated(), 2);
    EXPECT_EQ(h.groupChatsTotal(), 7);
    tick(10);
    EXPECT_EQ(server.chatCounterCalls, 3);
}

TEST_F(MessagesHubStateTest, ARefreshOverlappingAResetDropsItsDialogs) {
    MessagesHubScreenState& h = startHub();
    server.holdDialogs = true;
    clock.advance(MessagesHubScreenState::kPollInterval);
    ASSERT_EQ(server.heldDialogs.size(), 1u);
    Task<void> reset = h.loadDialogs(true);
    ASSERT_EQ(server.heldDialogs.size(), 2u);
    QList<PmDialog> stale = server.dialogs.mid(0, 10);
    stale[0].lastText = QStringLiteral("из старого ответа");
    server.answerDialogs(0, stale);
    ASSERT_TRUE(spinUntil([&] { return !h.silentRefreshRunning(); }));
    EXPECT_TRUE(h.dialogsLoading());  // the reset's flag stays
    EXPECT_NE(h.dialogRows()[0].lastText, "из старого ответа");
    server.answerDialogs(1);
    runTask(reset);
    EXPECT_FALSE(h.dialogsLoading());
    EXPECT_EQ(h.dialogRows()[0].lastText, server.dialogs[0].lastText);
}

// A next page asked for while a first page is under way (the list's end
// comes near as the pulled list refills) waits for it: started, it would
// drop the first page and leave its loading flag set for good, which stops
// every silent refresh.
TEST_F(MessagesHubStateTest, ANextPageWaitsForAFirstPageUnderWay) {
    MessagesHubScreenState& h = startHub();
    server.holdDialogs = true;
    const size_t calls = server.dialogCalls.size();
    Task<void> reset = h.loadDialogs(true);
    ASSERT_EQ(server.heldDialogs.size(), 1u);
    runTask(h.loadDialogs(false));
    EXPECT_EQ(server.dialogCalls.size(), calls + 1) << "a next page over the first one";
    server.answerDialogs(0);
    runTask(reset);
    EXPECT_FALSE(h.dialogsLoading());
    EXPECT_EQ(h.dialogRows().size(), 10);
    server.holdDialogs = false;
    runTask(h.loadDialogs(false));
    EXPECT_EQ(server.dialogCalls.back().start, 10);
    EXPECT_EQ(h.dialogRows().size(), std::min<qsizetype>(20, server.dialogs.size()));
}

TEST_F(MessagesHubStateTest, FailedFriendsKeepTheFriendsAndTheDialogsStillApply) {
    server.friends = {test::fakeFriend(7), test::fakeFriend(8)};
    MessagesHubScreenState& h = startHub();
    ASSERT_EQ(h.friends().size(), 2);
    server.friends = {test::fakeFriend(9)};
    server.failFriends = true;
    server.dialogs[1].lastText = QStringLiteral("новое сообщение");
    tick();
    EXPECT_EQ(h.dialogRows()[1].lastText, "новое сообщение");
    EXPECT_EQ(h.friends().size(), 2);
    EXPECT_FALSE(h.friendsError());

    // A failed conversation read applies nothing at all.
    server.failFriends = false;
    server.failChats = true;
    server.dialogs[1].lastText = QStringLiteral("ещё новее");
    tick();
    EXPECT_EQ(h.dialogRows()[1].lastText, "новое сообщение");
    EXPECT_EQ(h.friends().size(), 2);
}

TEST_F(MessagesHubStateTest, DisposalMidRefreshStopsItAndTheTicks) {
    MessagesHubScreenState& h = startHub();
    server.holdDialogs = true;
    clock.advance(MessagesHubScreenState::kPollInterval);
    ASSERT_EQ(server.heldDialogs.size(), 1u);
    h.dispose();
    EXPECT_EQ(ConnectivityMonitor::instance().watchers(), 0);
    QList<PmDialog> changed = server.dialogs.mid(0, 10);
    changed[0].unread = 42;
    server.answerDialogs(0, changed);
    ASSERT_TRUE(spinUntil([&] { return !h.silentRefreshRunning(); }));
    EXPECT_NE(h.dialogRows()[0].unread, 42);
    clock.advance(std::chrono::seconds(30));
    EXPECT_EQ(server.heldDialogs.size(), 1u);
}

// The poll runs whatever the window's state: hidden in the tray or shown,
// every tick is one silent refresh, and showing the window adds none.
TEST_F(MessagesHubStateTest, TicksRunWhateverTheWindowsState) {
    MessagesHubScreenState& h = startHub();
    const size_t before = server.dialogCalls.size();
    AppLifecycle::instance().setState(AppLifecycleState::Paused);
    tick(5);
    EXPECT_EQ(server.dialogCalls.size(), before + 5);
    AppLifecycle::instance().setState(AppLifecycleState::Resumed);
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    EXPECT_EQ(server.dialogCalls.size(), before + 5);
    tick(2);
    EXPECT_EQ(server.dialogCalls.size(), before + 7);
}

TEST_F(MessagesHubStateTest, OnlyOfflineToOnlineRefreshes) {
    MessagesHubScreenState& h = startHub();
    const size_t before = server.dialogCalls.size();
    publishReachability(AppReachabilityStatus::Online);  // from unknown
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    EXPECT_EQ(server.dialogCalls.size(), before);
    publishReachability(AppReachabilityStatus::Offline);
    publishReachability(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    EXPECT_EQ(server.dialogCalls.size(), before + 1);
    EXPECT_EQ(h.reachableNow(), true);
}

TEST_F(MessagesHubStateTest, PagesReplaceRepeatsInPlaceAndStopAfterAShortPage) {
    MessagesHubScreenState& h = startHub();
    ASSERT_TRUE(h.dialogsHasMore());
    // The server moved a row: the next page starts with one already shown.
    server.dialogs.insert(10, server.dialogs[3]);
    server.dialogs[10].unread = 77;
    runTask(h.loadDialogs(false));
    EXPECT_EQ(server.dialogCalls.back().start, 10);
    ASSERT_EQ(h.dialogRows().size(), 12);
    EXPECT_EQ(h.dialogRows()[3].unread, 77);
    EXPECT_FALSE(h.dialogsHasMore());
    const size_t calls = server.dialogCalls.size();
    runTask(h.loadDialogs(false));
    EXPECT_EQ(server.dialogCalls.size(), calls);
    runTask(h.loadDialogs(true));
    EXPECT_EQ(server.dialogCalls.size(), calls + 1);
    EXPECT_EQ(h.dialogRows().size(), 10);
}

TEST_F(MessagesHubStateTest, FailuresOfFirstAndFurtherPages) {
    MessagesHubScreenState& h = startHub();
    server.failDialogs = true;
    runTask(h.loadDialogs(false));
    EXPECT_EQ(h.dialogRows().size(), 10);
    EXPECT_FALSE(h.dialogsError());
    ASSERT_EQ(toasts.size(), 1);
    runTask(h.loadDialogs(true));
    ASSERT_TRUE(h.dialogsError());
    EXPECT_FALSE(h.dialogsLoading());
    EXPECT_EQ(toasts.size(), 1);

    server.failChats = true;
    runTask(h.loadGroupChats(true));
    EXPECT_TRUE(h.groupChatsError());
    // The next successful silent refresh clears the stale errors.
    server.failDialogs = server.failChats = false;
    tick();
    EXPECT_FALSE(h.dialogsError());
    EXPECT_FALSE(h.groupChatsError());
}

TEST_F(MessagesHubStateTest, AFailedNextChatsPageWaitsBeforeTheNearEndAsksAgain) {
    for (qint64 id = 4; id <= 12; ++id) server.chats << test::fakeChat(40 + id);
    MessagesHubScreenState& h = startHub();
    ASSERT_TRUE(h.groupChatsHasMore());
    server.failChats = true;
    const size_t before = server.chatCalls.size();
    const qsizetype toastsBefore = toasts.size();
    h.onGroupChatListScroll(100);
    ASSERT_TRUE(spinUntil([&] { return !h.groupChatsLoadingMore() && toasts.size() == toastsBefore + 1; }))
        << toasts.join(QLatin1Char('|')).toStdString() << " calls " << server.chatCalls.size() - before;
    for (int i = 0; i < 5; ++i) h.onGroupChatListScroll(50);
    EXPECT_EQ(server.chatCalls.size(), before + 1);
    // The clock also ticks the silent refresh: count from after it.
    clock.advance(MessagesHubScreenState::kNearEndRetry);
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    const size_t afterWait = server.chatCalls.size();
    h.onGroupChatListScroll(50);
    EXPECT_EQ(server.chatCalls.size(), afterWait + 1);
}

TEST_F(MessagesHubStateTest, ChatCountersDefaultToTheRowsAndLimitTheCreation) {
    server.chatCounters = GroupChatCounters{1, 0, std::nullopt};
    MessagesHubScreenState& h = startHub();
    EXPECT_EQ(h.groupChatsTotal(), 3);
    server.chatCounters = GroupChatCounters{2, 2, 5};
    runTask(h.loadGroupChats(true));
    int created = 0;
    messagesHubPages().createGroupChat = [&](QQuickItem*) -> Task<std::optional<GroupChat>> {
        ++created;
        return Task<std::optional<GroupChat>>::fromValue(std::nullopt);
    };
    runTask(h.createGroupChat());
    EXPECT_EQ(created, 0);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts[0], "Лимит создания бесед: 2");
}

TEST_F(MessagesHubStateTest, PeersAreFetchedTwelveAtATime) {
    MessagesHubScreenState& h = startHub();
    QList<PmDialog> peers;
    for (int i = 1; i <= 25; ++i) {
        PmDialog d = test::fakeDialog(3000 + i);
        d.avatar.reset();
        d.peerGroupId.reset();
        peers << d;
        UserProfile p;
        p.id = d.peerId;
        p.groupId = 4;
        p.avatarUrl = QStringLiteral("https://site.invalid/p%1.jpg").arg(p.id);
        server.profiles[p.id] = p;
    }
    server.profileCalls.clear();
    runTask(h.fetchPeerProfiles(peers));
    EXPECT_EQ(server.profileCalls.size(), 25u);
    EXPECT_EQ(server.maxProfilesInFlight, 12);
    EXPECT_EQ(h.peerGroupIds().value(3001), 4);
    EXPECT_TRUE(h.peerAvatarUrls().value(3025));
    // Known peers are not fetched again.
    server.profileCalls.clear();
    runTask(h.resolvePeerDetails(peers));
    EXPECT_TRUE(server.profileCalls.empty());
}

TEST_F(MessagesHubStateTest, PinnedEntriesAreCompletedButTheEveningChatIsNotFetched) {
    DialogPins pins;
    pins.pmPeers << PinnedPmPeer{101, QStringLiteral("peer101"), std::nullopt, std::nullopt, 5};
    pins.groupChats << PinnedGroupChat{41, QStringLiteral("held chat"), std::nullopt, 6}
                    << PinnedGroupChat{77, QStringLiteral("Вечерний чат "), std::nullopt, 7}
                    << PinnedGroupChat{78, QStringLiteral("Другая"), std::nullopt, 8}
                    << PinnedGroupChat{79, QStringLiteral(" вечерний чатик"), std::nullopt, 9}
                    // Not the evening chat's name as the pins know it: fetched.
                    << PinnedGroupChat{80, QStringLiteral("вечерний   чатик"), std::nullopt, 10};
    runTask(DialogPins::save(pins));
    MessagesHubScreenState& h = startHub();
    ASSERT_TRUE(spinUntil([&] { return h.pins().groupChats.size() == 5 && h.pins().groupChats[4].avatarUrl; }));
    EXPECT_EQ(server.chatInfoCalls, (std::vector<qint64>{78, 80}));
    EXPECT_EQ(h.pins().pmPeers[0].groupId, 4);
    EXPECT_TRUE(h.pins().pmPeers[0].avatarUrl);
    EXPECT_EQ(h.pins().pmPeers[0].pinnedAt, 5);
    EXPECT_FALSE(h.pins().groupChats[1].avatarUrl);
    EXPECT_EQ(runTask(DialogPins::load()), h.pins());
}

TEST_F(MessagesHubStateTest, OpeningADialogHandsFriendRowsByThePageAndReloadsAfter) {
    server.friends = {test::fakeFriend(101)};
    MessagesHubScreenState& h = startHub();
    const size_t dialogCalls = server.dialogCalls.size();
    const size_t friendCalls = server.friendCalls.size();

    runTask(h.openPmDialog(std::nullopt, 101, QStringLiteral("friend"), 2));  // Все, a friend
    runTask(h.openPmDialog(std::nullopt, 105, QStringLiteral("stranger")));  // Все, not a friend
    h.onTabChanged(hubtab::kFriends);
    ASSERT_TRUE(spinUntil([&] { return settled(h); }));
    runTask(h.openPmDialog(std::nullopt, 105, QStringLiteral("stranger")));  // Друзья
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(opened[0].friendsList);
    ASSERT_TRUE(opened[0].railRows);
    EXPECT_EQ(opened[0].railRows->at(0).peerId, 101);
    EXPECT_EQ(opened[0].unreadCount, 2);
    EXPECT_EQ(opened[0].peerGroupId, 4);  // from the peer cache
    EXPECT_FALSE(opened[1].friendsList);
    EXPECT_FALSE(opened[1].railRows);
    EXPECT_TRUE(opened[2].friendsList);
    EXPECT_TRUE(opened[2].railRows);
    // Each close reloads the first dialogs page and the friends, silently.
    EXPECT_EQ(server.dialogCalls.size(), dialogCalls + 3);
    EXPECT_EQ(server.friendCalls.size(), friendCalls + 4);  // + the switch to Друзья
    EXPECT_FALSE(h.friendsLoading());
    ASSERT_TRUE(spinUntil([&] { return h.recentPeers().size() == 2; }));
    EXPECT_EQ(h.recentPeers()[0].peerId, 105);
}

// The conversation screens archive and restore their own conversation: back
// in the hub, the row is where the archive now puts it.
TEST_F(MessagesHubStateTest, BackFromAConversationTheHubReadsTheArchiveAgain) {
    MessagesHubScreenState& h = startHub();
    const qint64 chatId = h.groupChatRows().first().id;
    bool archiving = true;
    messagesHubPages().openPmDialog = [&](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
        if (archiving) co_await MessagesArchive::addPmPeer(ArchivedConversation{args.peerId, args.displayName});
        else co_await MessagesArchive::removePmPeer(args.peerId);
    };
    messagesHubPages().openGroupChat = [&](QQuickItem*, GroupChat chat) -> Task<void> {
        if (archiving) co_await MessagesArchive::addGroupChat(ArchivedGroupChat{chat.id, chat.title});
        else co_await MessagesArchive::removeGroupChat(chat.id);
    };
    for (const bool archived : {true, false}) {
        SCOPED_TRACE(archived ? "archived there" : "restored there");
        archiving = archived;
        runTask(h.openPmDialog(std::nullopt, 103, QStringLiteral("peer")));
        EXPECT_EQ(h.isDialogArchived(103), archived);
        runTask(h.openGroupChat(h.groupChatRows().first()));
        EXPECT_EQ(h.isGroupChatArchived(chatId), archived);
    }
}

TEST_F(MessagesHubStateTest, PinRules) {
    MessagesHubScreenState& h = startHub();
    PmDialog support = test::fakeDialog(500);
    support.peerGroupId = 1;
    runTask(h.resolvePeerDetails({support}));  // only the cache knows the group
    struct Case {
        qint64 peer;
        std::optional<qint64> group;
        int pinnedBefore;
        int pinnedAfter;
        QString toast;
    };
    const std::vector<Case> cases{
        {500, 1, 0, 0, QStringLiteral("Поддержку нельзя закреплять.")},
        {500, std::nullopt, 0, 0, QStringLiteral("Поддержку нельзя закреплять.")},
        {900, std::nullopt, 20, 20, QStringLiteral("Можно закрепить максимум 20 диалогов.")},
        {1, std::nullopt, 20, 19, QString()},  // unpinning one of 20
        {900, 4, 3, 4, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peer);
        DialogPins pins;
        for (int i = 1; i <= c.pinnedBefore; ++i) pins.pmPeers << PinnedPmPeer{i, QStringLiteral("p%1").arg(i)};
        runTask(DialogPins::save(pins));
        runTask(h.loadPins());
        toasts.clear();
        runTask(h.togglePmPin(PinnedPmPeer{c.peer, QStringLiteral("x"), std::nullopt, c.group}));
        EXPECT_EQ(h.pins().pmPeers.size(), c.pinnedAfter);
        EXPECT_EQ(toasts.isEmpty() ? QString() : toasts[0], c.toast);
        EXPECT_EQ(h.isPmPinned(c.peer), c.pinnedAfter > c.pinnedBefore);
    }
}

TEST_F(MessagesHubStateTest, APickedUserIsRememberedBeforeTheDialogOpens) {
    MessagesHubScreenState& h = startHub();
    std::optional<int> recentWhenOpened;
    messagesHubPages().openPmDialog = [&](QQuickItem*, PmDialogOpenArgs args) -> Task<void> {
        opened.push_back(args);
        recentWhenOpened = int(h.recentPeers().size());
        return Task<void>::ready();
    };
    UserProfile picked;
    picked.id = 321;
    picked.name = QStringLiteral("found");
    picked.groupId = 4;
    std::optional<UserProfile> answer;
    messagesHubPages().openUserSearch = [&](QQuickItem*, QString label, auto) {
        EXPECT_EQ(label, "Поиск по логину…");
        return Task<std::optional<UserProfile>>::fromValue(answer);
    };
    runTask(h.openUserSearch());  // closed without a pick
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(h.recentPeers().isEmpty());
    answer = picked;
    runTask(h.openUserSearch());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].peerId, 321);
    EXPECT_EQ(recentWhenOpened, 1);
    EXPECT_EQ(h.recentPeers()[0].peerId, 321);
}

// Each read answers with the list as it was when asked; the two orders of
// the answers, with the state looked at between them.
TEST_F(MessagesHubStateTest, AnOlderFriendsLoadNeitherOverwritesNorEndsTheNewer) {
    MessagesHubScreenState& h = startHub();
    server.holdFriends = true;
    const QList<FriendEntry> oldList{test::fakeFriend(1)};
    const QList<FriendEntry> newList{test::fakeFriend(1), test::fakeFriend(2)};
    for (const bool olderFirst : {true, false}) {
        SCOPED_TRACE(olderFirst ? "the older answers first" : "the older answers last");
        const QList<FriendEntry> shown = h.friends();
        server.heldFriends.clear();
        server.friends = oldList;
        Task<void> older = h.loadFriends(false);
        server.friends = newList;
        Task<void> newer = h.loadFriends(false);
        ASSERT_EQ(server.heldFriends.size(), 2u);
        if (olderFirst) {
            server.answerFriends(0);
            runTask(older);
            EXPECT_TRUE(h.friendsLoading()) << "the newer load still runs";
            EXPECT_EQ(h.friends(), shown);
            server.answerFriends(1);
            runTask(newer);
        } else {
            server.answerFriends(1);
            runTask(newer);
            EXPECT_FALSE(h.friendsLoading());
            EXPECT_EQ(h.friends(), newList);
            server.answerFriends(0);
            runTask(older);
        }
        EXPECT_EQ(h.friends(), newList);
        EXPECT_FALSE(h.friendsLoading());
    }
}

TEST_F(MessagesHubStateTest, ALateResultAfterAUserChangeIsDropped) {
    MessagesHubScreenState& h = startHub();
    server.holdDialogs = true;
    Task<void> reset = h.loadDialogs(true);
    signIn(2);
    QList<PmDialog> foreign{test::fakeDialog(9999)};
    server.answerDialogs(0, foreign);
    runTask(reset);
    EXPECT_NE(h.dialogRows()[0].peerId, 9999);
}

TEST_F(MessagesHubStateTest, RailPreferenceIsReadAndWrittenOnEveryCall) {
    store(MessagesHubScreenState::kRailKey, PreferenceValue(false));
    reopenPreferences();
    MessagesHubScreenState& h = startHub();
    ASSERT_TRUE(spinUntil([&] { return !h.settingsRailExpanded(); }));
    h.setSettingsRailExpanded(true);
    ASSERT_TRUE(spinUntil([&] {
        const auto it = platform->stored.find(PreferencesStore::kKeyPrefix + MessagesHubScreenState::kRailKey);
        return it != platform->stored.end() && it->second.asBool() && *it->second.asBool();
    }));
    EXPECT_TRUE(h.settingsRailExpanded());
}

}  // namespace
