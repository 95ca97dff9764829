// The hub's dialog actions and group chat actions over a fake server and
// fake sheets: the entries by peer kind, each action's calls in order, what
// a cancel or dismissal leaves alone, and the stores each action changes.

#include "core/boot/app_lifecycle.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "messages/hub/dialog_actions.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "core/texts/translate.h"
#include "messages/starts/evening_chat_rules_view_state.h"
#include "messages/hub/pending_server_mutes.h"
#include "messages/hub/group_chats_tab_model.h"
#include "messages_hub_test_support.h"

#include <QRegularExpression>

#include <memory>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

QStringList idsOf(const HubActionsSheet& sheet) {
    QStringList ids;
    for (const HubSheetEntry& e : sheet.entries) ids << e.id;
    return ids;
}

const HubSheetEntry* entryOf(const HubActionsSheet& sheet, const QString& id) {
    for (const HubSheetEntry& e : sheet.entries)
        if (e.id == id) return &e;
    return nullptr;
}

class MessagesHubActionsTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
        ChatMuteSettings::mutedChatIds().clear();
        EveningChatRegistry::defaultIds().clear();
        EveningChatRegistry::optInIds().clear();
        MessagesHubPages& pages = messagesHubPages();
        pages.showToast = [this](QQuickItem*, QString text) { toasts << text; };
        pages.openGroupChat = [this](QQuickItem*, GroupChat chat) -> Task<void> {
            openedChats << chat.id;
            return Task<void>::ready();
        };
        MessagesHubSheets& sheets = messagesHubSheets();
        sheets.showActions = [this](QQuickItem*, HubActionsSheet sheet) -> Task<std::optional<QString>> {
            shown.push_back(sheet);
            return Task<std::optional<QString>>::fromValue(answer);
        };
        sheets.confirm = [this](QQuickItem*, QString label, QString, QString title) -> Task<bool> {
            questions << title + QStringLiteral(" / ") + label;
            return Task<bool>::fromValue(confirmAnswer);
        };
        sheets.showGroupChatSheet = [this](QQuickItem*, GroupChat chat) -> Task<void> {
            eveningSheets << chat.id;
            return Task<void>::ready();
        };
        sheets.showInviteToGroupChatSheet = [this](QQuickItem*, UserProfile user) -> Task<bool> {
            invited << user.id;
            return Task<bool>::fromValue(inviteAdded);
        };
        for (qint64 id = 1; id <= 4; ++id) server.dialogs << test::fakeDialog(100 + id);
        for (qint64 id = 1; id <= 3; ++id) server.chats << test::fakeChat(40 + id);
        server.friends << test::fakeFriend(102);
        server.knowDialogPeers();
        MessagesHubApi::setForTesting(server.api());
    }
    void TearDown() override {
        hub.reset();
        EXPECT_TRUE(spinUntil([&] { return server.pending == 0; }));
        MessagesHubApi::setForTesting(std::nullopt);
        resetMessagesHubPagesForTesting();
        resetMessagesHubSheetsForTesting();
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
        server.requests.clear();
        return *hub;
    }
    // Opens the sheet for a peer and picks `id` (none: dismissed).
    void act(qint64 peerId, std::optional<QString> id, bool allowPin = true, std::optional<qint64> group = 4) {
        answer = std::move(id);
        runTask(hub->showDialogActions(allowPin, QStringLiteral("https://site.invalid/a.jpg"), group, peerId,
                                       QStringLiteral("peer%1").arg(peerId)));
    }
    void actOnChat(const GroupChat& chat, std::optional<QString> id) {
        answer = std::move(id);
        runTask(hub->showGroupChatActions(chat));
    }
    bool rowListed(qint64 peerId) const {
        for (const PmDialog& d : hub->dialogRows())
            if (d.peerId == peerId) return true;
        return false;
    }

    test::FakeHubServer server;
    std::unique_ptr<MessagesHubScreenState> hub;
    std::vector<HubActionsSheet> shown;
    std::optional<QString> answer;
    bool confirmAnswer = true;
    bool inviteAdded = false;
    QStringList toasts, questions;
    QList<qint64> openedChats, eveningSheets, invited;
};

TEST(DialogActionsSheetTest, EntriesFollowThePeerKind) {
    struct Case {
        const char* name;
        DialogActionsContext ctx;
        QStringList ids;
        QString subtitle;
    };
    DialogActionsContext other{.peerId = 5, .signedInUserId = 1, .displayName = QStringLiteral("Аня")};
    other.block = PmBlockState{};
    DialogActionsContext own = other;
    own.peerId = 1;
    own.block.reset();
    DialogActionsContext support = other;
    support.support = true;
    DialogActionsContext friendPeer = other;
    friendPeer.friendLoaded = true;
    DialogActionsContext supportList = other;
    supportList.allowPin = false;
    const QStringList all{"toggle_peer_notify", "archive", "toggle_pin", "toggle_block", "clear_keep", "delete_dialog"};
    const Case cases[] = {
        {"other", other, all, QStringLiteral("Пользователь")},
        {"saved", own, {"toggle_peer_notify", "archive", "toggle_pin", "clear_keep", "delete_dialog"},
         QStringLiteral("Отправить себе")},
        {"support", support, {"toggle_peer_notify", "archive", "toggle_block", "clear_keep", "delete_dialog"}, {}},
        {"friend", friendPeer,
         {"toggle_peer_notify", "archive", "invite_to_chat", "toggle_pin", "toggle_block", "clear_keep",
          "delete_dialog"},
         QStringLiteral("Пользователь")},
        {"support list", supportList,
         {"toggle_peer_notify", "archive", "toggle_block", "clear_keep", "delete_dialog"},
         QStringLiteral("Пользователь")},
    };
    for (const Case& c : cases) {
        const HubActionsSheet sheet = dialogActionsSheet(c.ctx);
        EXPECT_EQ(idsOf(sheet), c.ids) << c.name;
        if (!c.subtitle.isEmpty()) EXPECT_EQ(sheet.subtitle, c.subtitle) << c.name;
    }
    EXPECT_EQ(dialogActionsSheet(own).title, QStringLiteral("Сохраненные сообщения"));
}

TEST(DialogActionsSheetTest, LabelsFollowPinMuteAndBlock) {
    DialogActionsContext ctx{.peerId = 5, .signedInUserId = 1, .displayName = QStringLiteral("Аня")};
    ctx.block = PmBlockState{};
    HubActionsSheet sheet = dialogActionsSheet(ctx);
    EXPECT_EQ(entryOf(sheet, "toggle_pin")->title, QStringLiteral("Закрепить"));
    EXPECT_EQ(entryOf(sheet, "toggle_block")->title, QStringLiteral("Заблокировать пользователя"));
    EXPECT_EQ(entryOf(sheet, "toggle_peer_notify")->title, QStringLiteral("Выключить уведомления"));
    EXPECT_EQ(entryOf(sheet, "toggle_pin")->subtitle, QStringLiteral("Можно закрепить до 20 диалогов"));
    EXPECT_EQ(entryOf(sheet, "toggle_pin")->icon, QStringLiteral("push_pin_outline")) << "a pin, not a bookmark";
    ctx.pinned = true;
    ctx.muted = true;
    ctx.block->blockedByMe = true;
    sheet = dialogActionsSheet(ctx);
    EXPECT_EQ(entryOf(sheet, "toggle_pin")->title, QStringLiteral("Открепить"));
    EXPECT_EQ(entryOf(sheet, "toggle_pin")->icon, QStringLiteral("push_pin"));
    EXPECT_EQ(groupChatActionsSheet(GroupChatActionsContext{}).entries[2].icon, QStringLiteral("push_pin_outline"));
    EXPECT_EQ(entryOf(sheet, "toggle_block")->title, QStringLiteral("Снять блокировку"));
    EXPECT_EQ(entryOf(sheet, "toggle_peer_notify")->title, QStringLiteral("Включить уведомления"));
}

TEST(GroupChatActionsSheetTest, EveningTextsAndNoLeaveForANonMember) {
    GroupChatActionsContext ctx;
    ctx.chat = test::fakeChat(41, QStringLiteral("Вечерний чат"));
    ctx.chat.membersCount = 12;
    ctx.chat.myRole = -1;
    ctx.notificationsOn = false;
    HubActionsSheet sheet = groupChatActionsSheet(ctx);
    EXPECT_EQ(idsOf(sheet), (QStringList{"toggle_chat_notify", "archive", "toggle_pin"}));
    EXPECT_EQ(entryOf(sheet, "toggle_chat_notify")->title, QStringLiteral("Напоминать об открытии"));
    EXPECT_EQ(sheet.subtitle, QStringLiteral("Участников: 12"));
    ctx.chat = test::fakeChat(42);
    ctx.chat.isClosed = true;
    ctx.chat.membersCount = 3;
    sheet = groupChatActionsSheet(ctx);
    EXPECT_EQ(idsOf(sheet).last(), QStringLiteral("leave"));
    EXPECT_EQ(entryOf(sheet, "toggle_chat_notify")->title, QStringLiteral("Включить уведомления"));
    EXPECT_EQ(sheet.subtitle, QStringLiteral("Участников: 3 · закрыта"));
}

// Every text the two sheets, the tab and the notices show has its
// translation: in English none of them is left in Russian.
TEST(HubActionTextsTest, InEnglishNothingIsLeftInRussian) {
    setAppLanguageSource([] { return QStringLiteral("en"); });
    const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    QStringList shown;
    DialogActionsContext peer{.peerId = 5, .signedInUserId = 1, .displayName = QStringLiteral("Anna")};
    peer.friendLoaded = true;
    for (const bool on : {false, true}) {
        peer.pinned = peer.muted = on;
        peer.block = PmBlockState{on, false};
        GroupChatActionsContext chat;
        chat.chat = test::fakeChat(on ? 41 : 42, on ? QStringLiteral("Вечерний чат") : QStringLiteral("Club"));
        chat.chat.isClosed = on;
        chat.notificationsOn = on;
        for (const HubActionsSheet& sheet : {dialogActionsSheet(peer), groupChatActionsSheet(chat)}) {
            if (sheet.objectName == QLatin1String("groupChatActionsSheet")) shown << sheet.subtitle;
            for (const HubSheetEntry& e : sheet.entries) shown << e.title << e.subtitle;
        }
        shown << archivedNotice(QStringLiteral("Диалог перемещён в архив."), on)
              << archivedNotice(QStringLiteral("Беседа перемещена в архив."), on);
        GroupChat evening = test::fakeChat(41, QStringLiteral("Вечерний чат"));
        evening.timeIsOpen = on;
        evening.timeZone = QStringLiteral("UTC+3");  // the server's label, shown as it comes
        shown << eveningChatHoursText(evening);
    }
    for (const MessageDialogSort sort :
         {MessageDialogSort::Standard, MessageDialogSort::UnreadOnly, MessageDialogSort::ReadOnly})
        shown << groupChatsEmptyTextFor(sort, 1, 3);
    // The views' own texts.
    for (const char* text : {"Не удалось загрузить беседы", "Пригласить в беседу",
                             "Выберите беседу, где вы создатель или модератор.",
                             "Нет бесед, куда можно пригласить друга.",
                             "Доступны только беседы, где вы создатель или модератор."})
        shown << translateText(QString::fromUtf8(text));
    const QString warned = archivedNotice(QStringLiteral("Беседа перемещена в архив."), false);
    setAppLanguageSource({});
    for (const QString& text : shown) EXPECT_FALSE(cyrillic.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(warned, QStringLiteral("Group chat moved to the archive. Couldn't turn the notifications off on the server."));
}

TEST_F(MessagesHubActionsTest, DismissOrCancelSendsNothingFurther) {
    startHub();
    for (const char* id : {"archive", "clear_keep", "delete_dialog"}) {
        confirmAnswer = false;
        act(101, QString::fromLatin1(id));
    }
    act(101, std::nullopt);
    // Only the block state reads, one per opening.
    EXPECT_EQ(server.requests, QStringList(4, QStringLiteral("getPmBlockState 101")));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_TRUE(hub->archive().pm.isEmpty());
    EXPECT_TRUE(rowListed(101));
}

TEST_F(MessagesHubActionsTest, BlockStateIsReadOnlyForAnotherPeerAndAFailureOffersBlocking) {
    startHub();
    act(1, std::nullopt);  // the saved messages
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_EQ(idsOf(shown.back()).contains(QStringLiteral("toggle_block")), false);
    server.failing << QStringLiteral("getPmBlockState");
    act(101, QStringLiteral("toggle_block"));
    EXPECT_EQ(entryOf(shown.back(), "toggle_block")->title, QStringLiteral("Заблокировать пользователя"));
    EXPECT_EQ(server.requests, (QStringList{"getPmBlockState 101", "setPmUserBlock 101"}));
    EXPECT_EQ(toasts.last(), QStringLiteral("Пользователь \"peer101\" заблокирован"));
    server.failing = {QStringLiteral("removePmUserBlock")};
    server.blockState.blockedByMe = true;
    act(101, QStringLiteral("toggle_block"));
    EXPECT_EQ(toasts.last(), QStringLiteral("removePmUserBlock refused"));
}

TEST_F(MessagesHubActionsTest, TheSheetHeaderWearsThePeersFrameAndDecoration) {
    // 101 is known by the hub's profiles, 150 only as a friend.
    for (UserProfile* peer : {&server.profiles[101], &server.friends.emplace_back(test::fakeFriend(150)).user}) {
        peer->decorActive = true;
        peer->avatarDecorKey = QStringLiteral("wheel_avatar_3");
        peer->frameKey = QStringLiteral("frame_3");
    }
    startHub();
    const QString decoration = profileAvatarAssetPath(QStringLiteral("wheel_avatar_3")).value_or(QString());
    ASSERT_FALSE(decoration.isEmpty());
    struct Case {
        qint64 peer;
        bool framed;
    } cases[] = {{101, true}, {150, true}, {103, false}};
    for (const Case& c : cases) {
        act(c.peer, std::nullopt);
        const QVariantMap face = shown.back().toVariant()["avatar"].toMap();
        EXPECT_EQ(face["decorationPath"].toString(), c.framed ? decoration : QString()) << c.peer;
        EXPECT_EQ(face["framePath"].toString().isEmpty(), !c.framed) << c.peer;
        EXPECT_EQ(face["name"].toString(), QStringLiteral("peer%1").arg(c.peer)) << c.peer;
    }
}

TEST_F(MessagesHubActionsTest, ArchiveMutesRecordsTheFormerStateAndUnpins) {
    startHub();
    runTask(hub->togglePmPin(PinnedPmPeer{101, QStringLiteral("peer101"), std::nullopt, 4, 1}));
    for (const bool mutedBefore : {false, true}) {
        const qint64 peer = mutedBefore ? 102 : 101;
        if (mutedBefore) runTask(ChatMuteSettings::setPmPeerMuted(peer, true));
        server.requests.clear();
        act(peer, QStringLiteral("archive"));
        EXPECT_EQ(server.requests,
                  (QStringList{QStringLiteral("getPmBlockState %1").arg(peer), QStringLiteral("setPmPushMute %1 1").arg(peer)}));
        EXPECT_EQ(hub->archive().pm.first().id, peer);
        EXPECT_EQ(hub->archive().pm.first().mutedBeforeArchive, mutedBefore);
        EXPECT_TRUE(ChatMuteSettings::isPmPeerMuted(peer));
        EXPECT_FALSE(hub->isPmPinned(peer));
        EXPECT_EQ(toasts.last(), QStringLiteral("Диалог перемещён в архив."));
    }
    EXPECT_EQ(questions.first(), QStringLiteral("Переместить в архив? / В архив"));
}

TEST_F(MessagesHubActionsTest, AFailedServerMuteOnArchiveWarnsInTheOneArchiveNotice) {
    startHub();
    server.failing << QStringLiteral("setPmPushMute") << QStringLiteral("setGroupChatPushMute");
    act(101, QStringLiteral("archive"));
    EXPECT_EQ(hub->archive().pm.size(), 1);
    actOnChat(hub->groupChatRows().first(), QStringLiteral("archive"));
    EXPECT_EQ(hub->archive().chat.size(), 1);
    // One notice each: a second one would hide the first at once.
    EXPECT_EQ(toasts, (QStringList{
                          QStringLiteral("Диалог перемещён в архив. Не удалось выключить уведомления на сервере."),
                          QStringLiteral("Беседа перемещена в архив. Не удалось выключить уведомления на сервере.")}));
}

TEST_F(MessagesHubActionsTest, AFailedServerMuteIsSentAgainAtTheNextStart) {
    startHub();
    server.failing << QStringLiteral("setGroupChatPushMute") << QStringLiteral("setPmPushMute");
    const GroupChat chat = hub->groupChatRows().first();
    const GroupChat restored = hub->groupChatRows().at(1);
    actOnChat(chat, QStringLiteral("archive"));
    actOnChat(restored, QStringLiteral("archive"));
    act(101, QStringLiteral("archive"));
    act(102, QStringLiteral("archive"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Диалог перемещён в архив. Не удалось выключить уведомления на сервере."));
    server.failing.clear();
    // Restored from the archive (notifications back on) before the next start.
    runTask(ChatMuteSettings::setGroupChatMuted(restored.id, false));
    runTask(ChatMuteSettings::setPmPeerMuted(102, false));
    // A later hub sends it once more, and only until the server takes it;
    // never for a conversation unmuted since.
    hub.reset();
    hub = std::make_unique<MessagesHubScreenState>();
    for (const bool sent : {true, false}) {
        server.requests.clear();
        runTask(hub->retryPendingServerMutes());
        EXPECT_EQ(server.requests.contains(QStringLiteral("setGroupChatPushMute %1 1").arg(chat.id)), sent);
        EXPECT_EQ(server.requests.contains(QStringLiteral("setPmPushMute 101 1")), sent);
        EXPECT_FALSE(server.requests.contains(QStringLiteral("setGroupChatPushMute %1 1").arg(restored.id)));
        EXPECT_FALSE(server.requests.contains(QStringLiteral("setPmPushMute 102 1")));
    }
}

TEST_F(MessagesHubActionsTest, ToggleNotifyFailureKeepsTheLocalMuteAndToasts) {
    startHub();
    server.failing << QStringLiteral("setPmPushMute");
    act(101, QStringLiteral("toggle_peer_notify"));
    EXPECT_FALSE(ChatMuteSettings::isPmPeerMuted(101));
    EXPECT_EQ(toasts, QStringList{QStringLiteral("setPmPushMute refused")});
    server.failing.clear();
    act(101, QStringLiteral("toggle_peer_notify"));
    EXPECT_TRUE(ChatMuteSettings::isPmPeerMuted(101));
    EXPECT_EQ(server.requests.last(), QStringLiteral("setPmPushMute 101 1"));
    EXPECT_EQ(toasts.last(), QStringLiteral("Уведомления выключены для \"peer101\""));
}

TEST_F(MessagesHubActionsTest, ClearPutsThePeerFirstAmongRecentContacts) {
    startHub();
    runTask(hub->rememberRecentPeer(4, std::nullopt, 103, QStringLiteral("peer103")));
    act(101, QStringLiteral("clear_keep"));
    EXPECT_EQ(server.requests.mid(1), QStringList{QStringLiteral("clearPmDialog 101")});
    ASSERT_FALSE(hub->recentPeers().isEmpty());
    EXPECT_EQ(hub->recentPeers().first().peerId, 101);
    EXPECT_EQ(toasts.last(), QStringLiteral("История очищена."));
    server.failing << QStringLiteral("clearPmDialog");
    act(102, QStringLiteral("clear_keep"));
    EXPECT_EQ(toasts.last(), QStringLiteral("clearPmDialog refused"));
    EXPECT_EQ(hub->recentPeers().first().peerId, 101);
}

TEST_F(MessagesHubActionsTest, DeletedDialogLeavesAtOnceAndTheReloadDoesNotBringItBack) {
    startHub();
    runTask(hub->togglePmPin(PinnedPmPeer{101, QStringLiteral("peer101"), std::nullopt, 4, 1}));
    runTask(hub->rememberRecentPeer(4, std::nullopt, 101, QStringLiteral("peer101")));
    server.holdDialogs = true;
    act(101, QStringLiteral("delete_dialog"));
    // The reload is asked for but not answered yet.
    ASSERT_TRUE(spinUntil([&] { return server.heldDialogs.size() == 1; }));
    EXPECT_FALSE(rowListed(101));
    EXPECT_FALSE(hub->isPmPinned(101));
    EXPECT_TRUE(hub->recentPeers().isEmpty());
    EXPECT_EQ(toasts.last(), QStringLiteral("Диалог удалён."));
    server.answerDialogs(0);  // the server still lists it, its messages cleared
    ASSERT_TRUE(spinUntil([&] { return !hub->dialogsLoading(); }));
    EXPECT_FALSE(rowListed(101));
    EXPECT_TRUE(rowListed(102));
    const auto storeLists = [](qint64 peer) {
        const QList<PmDialogListItem> rows = ConversationsStore::instance().dialogs().items;
        return std::any_of(rows.begin(), rows.end(), [peer](const PmDialogListItem& r) { return r.peerId == peer; });
    };
    EXPECT_FALSE(storeLists(101)) << "the other conversation lists do not get it back either";
    EXPECT_TRUE(storeLists(102));
    // A new message brings it back.
    server.holdDialogs = false;
    QList<PmDialog> later = server.dialogs;
    later[0].lastMessageAt = QDateTime::currentDateTime().addSecs(3600);
    server.dialogs = later;
    runTask(hub->loadDialogs(true));
    EXPECT_TRUE(rowListed(101));
    EXPECT_TRUE(storeLists(101));
}

TEST_F(MessagesHubActionsTest, InviteEntryOnlyForAFriendAndAnAddReloadsTheChats) {
    startHub();
    act(101, QStringLiteral("invite_to_chat"));
    EXPECT_FALSE(idsOf(shown.back()).contains(QStringLiteral("invite_to_chat")));
    EXPECT_TRUE(invited.isEmpty());
    const size_t chatLoads = server.chatCalls.size();
    inviteAdded = true;
    act(102, QStringLiteral("invite_to_chat"));
    EXPECT_EQ(invited, QList<qint64>{102});
    EXPECT_EQ(server.chatCalls.size(), chatLoads + 1);
}

TEST_F(MessagesHubActionsTest, ChatArchiveUnpinsMutesHidesAndRemembers) {
    startHub();
    const GroupChat chat = hub->groupChatRows().first();
    runTask(hub->toggleGroupChatPin(PinnedGroupChat{chat.id, chat.title, std::nullopt, 1}));
    actOnChat(chat, QStringLiteral("archive"));
    EXPECT_EQ(server.requests, QStringList{QStringLiteral("setGroupChatPushMute %1 1").arg(chat.id)});
    EXPECT_FALSE(hub->isGroupChatPinned(chat.id));
    EXPECT_TRUE(hub->isGroupChatArchived(chat.id));
    EXPECT_TRUE(ChatMuteSettings::isGroupChatMuted(chat.id));
    EXPECT_FALSE(hub->archive().chat.first().mutedBeforeArchive);
    EXPECT_EQ(toasts.last(), QStringLiteral("Беседа перемещена в архив."));
}

TEST_F(MessagesHubActionsTest, EveningReminderSendsTheOppositeMuteAndArchivingClearsIt) {
    startHub();
    GroupChat evening = test::fakeChat(77, QStringLiteral("Вечерний чатик"));
    evening.specialType = QStringLiteral("evening");
    actOnChat(evening, QStringLiteral("toggle_chat_notify"));
    EXPECT_TRUE(EveningChatRegistry::isOptedIn(77));
    EXPECT_EQ(toasts.last(), QStringLiteral("Напоминание об открытии включено для \"Вечерний чатик\""));
    actOnChat(evening, QStringLiteral("toggle_chat_notify"));
    EXPECT_FALSE(EveningChatRegistry::isOptedIn(77));
    EXPECT_EQ(server.requests, (QStringList{"setGroupChatPushMute 77 0", "setGroupChatPushMute 77 1"}));
    actOnChat(evening, QStringLiteral("toggle_chat_notify"));
    actOnChat(evening, QStringLiteral("archive"));
    EXPECT_FALSE(EveningChatRegistry::isOptedIn(77));
}

TEST_F(MessagesHubActionsTest, ChatPinLimitAndNewPinOnTop) {
    startHub();
    for (qint64 id = 1; id <= 20; ++id) runTask(hub->toggleGroupChatPin(PinnedGroupChat{id, "c", std::nullopt, 1}));
    EXPECT_EQ(hub->pins().groupChats.first().chatId, 20);
    runTask(hub->toggleGroupChatPin(PinnedGroupChat{21, "c", std::nullopt, 1}));
    EXPECT_EQ(hub->pins().groupChats.size(), 20);
    EXPECT_EQ(toasts.last(), QStringLiteral("Можно закрепить максимум 20 бесед."));
    runTask(hub->toggleGroupChatPin(PinnedGroupChat{5, "c", std::nullopt, 1}));
    EXPECT_EQ(hub->pins().groupChats.size(), 19);
}

TEST_F(MessagesHubActionsTest, ReorderingPinnedChats) {
    startHub();
    struct Case {
        int from, to;
        QList<qint64> order;
    } cases[] = {{0, 3, {2, 3, 1}}, {0, 7, {2, 3, 1}}, {2, 0, {3, 1, 2}}, {5, 0, {1, 2, 3}}};
    for (const Case& c : cases) {
        DialogPins pins;
        for (qint64 id : {1, 2, 3}) pins.groupChats << PinnedGroupChat{id, "c", std::nullopt, 1};
        runTask(DialogPins::save(pins));
        runTask(hub->loadPins());
        runTask(hub->reorderPinnedGroupChats(c.from, c.to));
        QList<qint64> order;
        for (const PinnedGroupChat& p : hub->pins().groupChats) order << p.chatId;
        EXPECT_EQ(order, c.order) << c.from << "→" << c.to;
    }
}

TEST_F(MessagesHubActionsTest, LeaveRefusalToastsAndKeepsTheList) {
    startHub();
    const GroupChat chat = hub->groupChatRows().first();
    runTask(hub->toggleGroupChatPin(PinnedGroupChat{chat.id, chat.title, std::nullopt, 1}));
    server.failing << QStringLiteral("leaveGroupChat");
    const size_t loads = server.chatCalls.size();
    actOnChat(chat, QStringLiteral("leave"));
    EXPECT_EQ(toasts.last(), QStringLiteral("leaveGroupChat refused"));
    EXPECT_TRUE(hub->isGroupChatPinned(chat.id));
    EXPECT_EQ(server.chatCalls.size(), loads);
    server.failing.clear();
    actOnChat(chat, QStringLiteral("leave"));
    EXPECT_FALSE(hub->isGroupChatPinned(chat.id));
    EXPECT_EQ(server.chatCalls.size(), loads + 1);
    EXPECT_EQ(questions.last(), QStringLiteral("Покинуть беседу? / Выйти"));
}

TEST_F(MessagesHubActionsTest, ClosedEveningChatOpensTheSheetForAMemberOnly) {
    startHub();
    GroupChat evening = test::fakeChat(77, QStringLiteral("Вечерний чатик"));
    evening.specialType = QStringLiteral("evening");
    struct Case {
        qint64 role;
        bool open;
        bool sheet;
    } cases[] = {{0, false, true}, {-1, false, true}, {1, false, false}, {2, false, false}, {0, true, false}};
    for (const Case& c : cases) {
        eveningSheets.clear();
        openedChats.clear();
        evening.myRole = c.role;
        evening.timeIsOpen = c.open;
        runTask(hub->openGroupChat(evening));
        EXPECT_EQ(eveningSheets.size(), c.sheet ? 1 : 0) << c.role << c.open;
        EXPECT_EQ(openedChats.size(), c.sheet ? 0 : 1) << c.role << c.open;
    }
}

}  // namespace
