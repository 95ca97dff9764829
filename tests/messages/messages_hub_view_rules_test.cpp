// The hub view's rules and its dialogs tab rows: badge counts, orders by
// mode, accent colours, times across midnight and a daylight-saving change,
// labels, the pinned section with its keys, the support page and the
// drop of a pinned row.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/hub/dialogs_tab_model.h"
#include "messages/hub/hub_view_rules.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages_hub_test_support.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"

#include <QFile>

#include <cstdlib>
#include <ctime>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

TEST(MessagesHubViewRulesTest, BadgesCountConversationsNotMessages) {
    QList<PmDialog> dialogs{test::fakeDialog(1, 150), test::fakeDialog(2, 3), test::fakeDialog(3, 0),
                            test::fakeDialog(4, 5), test::fakeDialog(5, 2)};
    dialogs[4].peerGroupId = 1;  // support
    QList<GroupChat> chats{test::fakeChat(40), test::fakeChat(41), test::fakeChat(42)};
    chats[0].unread = 4;
    chats[1].unread = 1;
    HubBadgeInputs in;
    in.dialogs = &dialogs;
    in.groupChats = &chats;
    in.friendIds = {2, 3};
    in.incomingRequests = 2;
    in.isSupport = [](const PmDialog& d) { return d.peerGroupId == 1; };
    in.archivedPeers = {4};
    in.archivedChats = {41};
    EXPECT_EQ(hubBadgeCounts(in), (HubBadgeCounts{2, 3, 1, 1}));
    in.incomingRequests = 0;
    in.friendIds.clear();
    EXPECT_EQ(hubBadgeCounts(in).friends, 0);

    QList<PmDialog> many;
    for (int i = 0; i < 150; ++i) {
        many << test::fakeDialog(1000 + i, 1);
        many.last().peerGroupId = 1;
    }
    in.dialogs = &many;
    EXPECT_EQ(supportBadgeText(hubBadgeCounts(in).support), "99+");
    EXPECT_EQ(supportBadgeText(99), "99");
}

TEST(MessagesHubViewRulesTest, OrdersByMode) {
    const QList<PmDialog> rows{test::fakeDialog(2), test::fakeDialog(3), test::fakeDialog(1)};  // 1 is newest
    const auto ids = [](const QList<PmDialog>& list) {
        QList<qint64> out;
        for (const PmDialog& d : list) out << d.peerId;
        return out;
    };
    const std::vector<std::pair<MessageDialogSort, QList<qint64>>> cases{
        {MessageDialogSort::Standard, {2, 3, 1}},   {MessageDialogSort::UnreadOnly, {2, 3, 1}},
        {MessageDialogSort::ReadOnly, {2, 3, 1}},   {MessageDialogSort::RecentOnly, {2, 3, 1}},
        {MessageDialogSort::NewestFirst, {1, 2, 3}}, {MessageDialogSort::OldestFirst, {3, 2, 1}}};
    for (const auto& [sort, expected] : cases) EXPECT_EQ(ids(sortDialogsForMode(rows, sort)), expected) << int(sort);
}

TEST(MessagesHubViewRulesTest, AccentColours) {
    const QColor primary(1, 2, 3);
    struct Case {
        qint64 group;
        const char* title;
        QColor expected;
    };
    const std::vector<Case> cases{
        {1, "", QColor(0xFF, 0x52, 0x52)},           {7, "", QColor(0xBA, 0x68, 0xC8)},
        {14, "", QColor(0xFF, 0xA0, 0x00)},          {15, "", QColor(0x95, 0x75, 0xCD)},
        {20, "", QColor(0x79, 0x86, 0xCB)},          {16, "Гость", QColor(0x9E, 0x9E, 0x9E)},
        {9, "Модератор", primary},                   {40, "Технарь", QColor(0x26, 0xC6, 0xDA)},
        {4, " VIP-зритель ", QColor(0xFF, 0xA0, 0x00)}, {0, "Administrator", QColor(0xFF, 0x52, 0x52)},
        {-3, "", primary}};
    for (const Case& c : cases) EXPECT_EQ(userAccentColor(c.group, QString::fromUtf8(c.title), primary), c.expected) << c.group;
}

TEST(MessagesHubViewRulesTest, ConversationTimesFollowLocalDays) {
    // A day with a daylight-saving change: Berlin moves from 02:00 to 03:00.
    const char* before = std::getenv("TZ");
    const std::string saved = before ? before : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    {
        test::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(0, 30)));
        EXPECT_EQ(formatConversationTime(QDateTime(QDate(2024, 3, 30), QTime(23, 59))), "30.03");
        EXPECT_EQ(formatConversationTime(QDateTime(QDate(2024, 3, 31), QTime(0, 1))), "00:01");
        clock.setLocalTime(QDateTime(QDate(2024, 3, 31), QTime(23, 30)));
        EXPECT_EQ(formatConversationTime(QDateTime(QDate(2024, 3, 31), QTime(3, 5))), "03:05");
        EXPECT_EQ(formatConversationTime(QDateTime(QDate(2024, 4, 1), QTime(0, 0))), "01.04");
    }
    if (before) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(MessagesHubViewRulesTest, LabelsAndTheDropConversion) {
    EXPECT_EQ(hubToolbarLabel(2, MessageDialogSort::Standard, 7), "Все беседы (7)");
    EXPECT_EQ(hubToolbarLabel(0, MessageDialogSort::Standard, 7), "Все");
    EXPECT_EQ(hubToolbarLabel(2, MessageDialogSort::UnreadOnly, 7), "Непрочитанные");
    EXPECT_EQ(messageDialogSortMenuLabel(MessageDialogSort::Standard), "Все (как сейчас)");
    EXPECT_EQ(messageDialogSortMenuLabel(MessageDialogSort::RecentOnly), "Недавние");
    EXPECT_EQ(dialogsEmptyText(MessageDialogSort::RecentOnly), "Недавних диалогов пока нет");
    EXPECT_EQ(supportEmptyText(MessageDialogSort::ReadOnly), "Прочитанных диалогов с поддержкой нет");
    // Qt reports the last place of three as 2; the pins count it as 3.
    EXPECT_EQ(pinMoveTarget(0, 2), 3);
    EXPECT_EQ(pinMoveTarget(2, 0), 0);
}

class DialogsTabTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        messagesHubPages().showToast = [](QQuickItem*, QString) {};
        server.dialogs = {test::fakeDialog(1, 0, QStringLiteral("себе")), test::fakeDialog(2, 1),
                          test::fakeDialog(3, 0), test::fakeDialog(500, 4)};
        server.dialogs[0].peerName = QStringLiteral("user1");
        server.dialogs[3].peerGroupId.reset();
        server.knowDialogPeers();
        server.profiles[500].groupId = 1;  // only the cache knows
        MessagesHubApi::setForTesting(server.api());
    }
    void TearDown() override {
        hub.reset();
        EXPECT_TRUE(spinUntil([&] { return server.pending == 0; }));
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        SignedInStoreTest::TearDown();
    }
    MessagesHubScreenState& startHub(DialogPins pins = {}) {
        runTask(DialogPins::save(pins));
        hub = std::make_unique<MessagesHubScreenState>();
        hub->start();
        EXPECT_TRUE(spinUntil([&] {
            return !hub->dialogsLoading() && !hub->groupChatsLoading() && !hub->friendsLoading() &&
                   !hub->resolvingPeers() && hub->peerGroupIds().value(500) == 1;
        }));
        return *hub;
    }
    static QStringList names(const DialogsTabContent& content) {
        QStringList out;
        for (const DialogsTabRow& r : content.rows) out << r.kind + ":" + r.name;
        return out;
    }

    test::FakeHubServer server;
    std::unique_ptr<MessagesHubScreenState> hub;
};

TEST_F(DialogsTabTest, PinnedSectionSupportRowsAndSavedMessages) {
    DialogPins pins;
    pins.pmPeers << PinnedPmPeer{3, QStringLiteral("peer3"), std::nullopt, 4, 1}
                 << PinnedPmPeer{77, QStringLiteral("nobody"), std::nullopt, 4, 2}
                 << PinnedPmPeer{500, QStringLiteral("support"), std::nullopt, std::nullopt, 3};
    MessagesHubScreenState& h = startHub(pins);
    ASSERT_TRUE(spinUntil([&] { return h.pins().pmPeers.size() == 3; }));
    DialogsTabContent tab = buildDialogsTab(h, false);
    EXPECT_EQ(names(tab), QStringList({"section:Закреплённые", "pinned:peer3", "pinned:nobody",
                                       "dialog:Сохраненные сообщения", "dialog:peer2"}));
    EXPECT_TRUE(tab.reorderable);
    EXPECT_EQ(tab.rows[1].rowKey, "pin_pm_3");
    EXPECT_EQ(tab.rows[1].tileKey, "pin_pm_tile_3");
    EXPECT_EQ(tab.rows[2].preview, "Нет сообщений");
    EXPECT_TRUE(tab.rows[2].timeText.isEmpty());
    EXPECT_EQ(tab.rows[2].unread, 0);

    DialogsTabContent support = buildDialogsTab(h, true);
    EXPECT_EQ(names(support), QStringList({"dialog:peer500"}));
    EXPECT_TRUE(support.showsBoard);

    // The search matches the saved messages by their title; pins lose their drag.
    h.messagesSearchController()->setText(QStringLiteral("  СОХРАН "));
    EXPECT_EQ(h.messagesQuery(), "СОХРАН");
    tab = buildDialogsTab(h, false);
    EXPECT_EQ(names(tab), QStringList({"dialog:Сохраненные сообщения"}));
    h.messagesSearchController()->setText(QStringLiteral("peer"));
    tab = buildDialogsTab(h, false);
    EXPECT_FALSE(tab.reorderable);
    EXPECT_EQ(tab.rows[1].rowKey, "");
    EXPECT_EQ(tab.rows[1].tileKey, "pin_pm_3");
    EXPECT_FALSE(buildDialogsTab(h, true).showsBoard);
}

TEST_F(DialogsTabTest, ModesFilterAndRecentContactsStandAlone) {
    MessagesHubScreenState& h = startHub();
    runTask(h.rememberRecentPeer(4, std::nullopt, 2, QStringLiteral("peer2")));      // has a dialog
    runTask(h.rememberRecentPeer(4, std::nullopt, 60, QStringLiteral("new one")));   // none
    runTask(h.rememberRecentPeer(1, std::nullopt, 61, QStringLiteral("support")));   // support
    server.dialogs[2].unread = 0;
    const size_t calls = server.dialogCalls.size();
    runTask(h.setDialogSort(MessageDialogSort::RecentOnly));
    EXPECT_EQ(server.dialogCalls.size(), calls + 1);
    EXPECT_EQ(server.dialogCalls.back().sort, "standard");
    EXPECT_EQ(names(buildDialogsTab(h, false)), QStringList({"recent:new one"}));
    runTask(h.setDialogSort(MessageDialogSort::RecentOnly));  // the same mode: nothing
    EXPECT_EQ(server.dialogCalls.size(), calls + 1);

    runTask(h.setDialogSort(MessageDialogSort::UnreadOnly));
    EXPECT_EQ(server.dialogCalls.back().sort, "unread");
    EXPECT_EQ(server.chatCalls.back().sort, "unread");
    EXPECT_EQ(names(buildDialogsTab(h, false)), QStringList({"dialog:peer2"}));
    runTask(h.setDialogSort(MessageDialogSort::ReadOnly));
    EXPECT_EQ(names(buildDialogsTab(h, false)), QStringList({"dialog:Сохраненные сообщения", "dialog:peer3"}));
    EXPECT_EQ(buildDialogsTab(h, true).emptyText, "Прочитанных диалогов с поддержкой нет");
}

TEST_F(DialogsTabTest, DroppingThePinnedRowsMovesTheStoredPins) {
    DialogPins pins;
    pins.pmPeers << PinnedPmPeer{2, QStringLiteral("A"), std::nullopt, 4, 1}
                 << PinnedPmPeer{500, QStringLiteral("hidden"), std::nullopt, 1, 2}
                 << PinnedPmPeer{3, QStringLiteral("B"), std::nullopt, 4, 3}
                 << PinnedPmPeer{1, QStringLiteral("C"), std::nullopt, 4, 4};
    MessagesHubScreenState& h = startHub(pins);
    ASSERT_TRUE(spinUntil([&] { return h.pins().pmPeers.size() == 4; }));
    const DialogsTabContent tab = buildDialogsTab(h, false);
    ASSERT_EQ(tab.shownPinIds, QList<qint64>({2, 3, 1}));  // the support pin is not shown
    // A to the end of A, B, C, as the view reports it.
    runTask(h.onPinnedDialogsReordered(0, 2, tab.shownPinIds));
    QList<qint64> order;
    for (const PinnedPmPeer& p : h.pins().pmPeers) order << p.peerId;
    EXPECT_EQ(order, QList<qint64>({500, 3, 1, 2}));
    EXPECT_EQ(runTask(DialogPins::load()), h.pins());
}

TEST_F(DialogsTabTest, SearchFieldRulesAndTheArchiveRefresh) {
    MessagesHubScreenState& h = startHub();
    h.messagesSearchController()->setText(QStringLiteral("   "));
    EXPECT_TRUE(h.messagesQuery().isEmpty());
    h.openMessagesSearch();
    EXPECT_TRUE(h.messagesSearchOpen());
    h.messagesSearchController()->setText(QStringLiteral("peer"));
    h.clearOrHideMessagesSearch();  // "Очистить"
    EXPECT_TRUE(h.messagesQuery().isEmpty());
    EXPECT_TRUE(h.messagesSearchOpen());
    h.clearOrHideMessagesSearch();  // "Скрыть поиск"
    EXPECT_FALSE(h.messagesSearchOpen());
    h.openMessagesSearch();
    h.onMessagesSearchFocusChanged(false);  // empty and unfocused: it collapses
    EXPECT_FALSE(h.messagesSearchOpen());

    int archiveOpened = 0;
    messagesHubPages().openArchive = [&](QQuickItem*) {
        ++archiveOpened;
        return Task<void>::ready();
    };
    const size_t dialogs = server.dialogCalls.size(), chats = server.chatCalls.size(),
                 friends = server.friendCalls.size();
    runTask(h.openArchive());
    EXPECT_EQ(archiveOpened, 1);
    EXPECT_EQ(server.dialogCalls.size(), dialogs + 1);
    EXPECT_EQ(server.chatCalls.size(), chats + 1);
    EXPECT_EQ(server.friendCalls.size(), friends + 1);
}

TEST_F(DialogsTabTest, AFailedFurtherPageIsNotAskedForOnEveryScroll) {
    for (int i = 0; i < 12; ++i) server.dialogs << test::fakeDialog(200 + i);
    server.knowDialogPeers();
    server.profiles[500].groupId = 1;
    test::FakeClock clock(QDateTime::currentDateTime());
    MessagesHubScreenState& h = startHub();
    server.failDialogs = true;
    // Further pages only: the 3 s refresh reads from the start.
    const auto further = [&] {
        return std::count_if(server.dialogCalls.begin(), server.dialogCalls.end(),
                             [](const test::ListCall& c) { return c.start > 0; });
    };
    h.onDialogListScroll(100);
    ASSERT_TRUE(spinUntil([&] { return !h.dialogsLoadingMore(); }));
    EXPECT_EQ(further(), 1);
    h.onDialogListScroll(90);
    h.onDialogListScroll(80);
    EXPECT_EQ(further(), 1);
    // Scrolling back above the threshold, or 5 s, lets it try again.
    h.onDialogListScroll(400);
    h.onDialogListScroll(100);
    ASSERT_TRUE(spinUntil([&] { return !h.dialogsLoadingMore(); }));
    EXPECT_EQ(further(), 2);
    h.onDialogListScroll(100);
    EXPECT_EQ(further(), 2);
    clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(spinUntil([&] { return !h.silentRefreshRunning(); }));
    h.onDialogListScroll(100);
    ASSERT_TRUE(spinUntil([&] { return !h.dialogsLoadingMore(); }));
    EXPECT_EQ(further(), 3);
}

// The root's pages by name: the settings' support conversation, notification
// clicks and profiles push "pmDialogScreen" and must meet the real screen.
TEST(PmDialogScreenRootPage, TheMessagesStartRegistersTheRealScreen) {
    RootTabScreens::instance().resetForTesting();
    bool ran = false;
    for (const StartRoutine& routine : StartRoutines::instance().inPhase(StartPhase::BeforeFirstFrame)) {
        if (routine.name != QStringLiteral("RootTabScreens.messages")) continue;
        test::runTask(routine.run());
        ran = true;
    }
    ASSERT_TRUE(ran);
    const QUrl source = RootTabScreens::instance().sourceFor(QStringLiteral("pmDialogScreen"));
    EXPECT_EQ(source, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Quorvinel/Messages/PmDialogScreen.qml")));
    RootTabScreens::instance().resetForTesting();
}

}  // namespace
