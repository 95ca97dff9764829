// The conversation's "Действия" over fake servers and fake dialogs: the
// menu by friendship state, group and invitation; the friendship actions;
// the auto-delete choice; archiving; the block toggle and the composer.

#include "../core/messages/conversation_test_support.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversations_store.h"
#include "core/messages/messages_archive.h"
#include "core/messages/open_conversations.h"
#include "core/texts/translate.h"
#include "messages/pm/pm_dialog_screen_state.h"
#include "pm_live_api_stub.h"

#include <deque>

using namespace quorvinel;
using test::runTask;
using test::spinUntil;

namespace {

QString peerText(const char* text) { return QString::fromUtf8(text); }

struct PeerCall {
    QString method{};
    std::optional<qint64> requestId{};
    qint64 value = 0;
    bool operator==(const PeerCall&) const = default;
};

struct FakePeerServer {
    FriendshipState friendState;
    QList<GroupChat> chats;
    QList<PeerCall> calls;
    int retention = 0;
    qint64 deleted = 0;
    std::optional<QString> failure;
    bool pushMuteFails = false;
    PmBlockState blockReply;
    int latestCalls = 0;
    int forcedRefreshes = 0;

    PmDialogLiveApi liveApi() {
        PmDialogLiveApi api = test::quietPmLiveApi();
        api.getFriendState = [this](qint64, qint64) -> Task<FriendshipState> { co_return friendState; };
        api.getGroupChats = [this](qint64) -> Task<QList<GroupChat>> { co_return chats; };
        api.fetchLatest = [this](qint64, qint64) -> Task<QList<PmMessage>> {
            ++latestCalls;
            co_return QList<PmMessage>();
        };
        return api;
    }
    std::function<Task<FriendshipState>(qint64, std::optional<qint64>, qint64)> answering(const char* method) {
        return [this, method](qint64, std::optional<qint64> id, qint64) -> Task<FriendshipState> {
            calls << PeerCall{QString::fromLatin1(method), id};
            if (failure) throw MessageException(*failure);
            FriendshipState next;
            next.status = QStringLiteral("friends");
            next.isFriend = true;
            co_return next;
        };
    }
    PmPeerActionsApi peerApi() {
        PmPeerActionsApi api;
        api.acceptFriendRequest = answering("accept");
        api.rejectFriendRequest = answering("reject");
        api.cancelFriendRequest = answering("cancel");
        api.sendFriendRequest = [this](qint64 peer, qint64 user) { return answering("send")(peer, std::nullopt, user); };
        api.removeFriend = [this](qint64 peer, qint64 user) { return answering("remove")(peer, std::nullopt, user); };
        api.getRetention = [this](qint64, qint64) -> Task<int> {
            calls << PeerCall{QStringLiteral("getRetention")};
            if (failure) throw MessageException(*failure);
            co_return retention;
        };
        api.setRetention = [this](int months, qint64, qint64) -> Task<qint64> {
            calls << PeerCall{QStringLiteral("setRetention"), std::nullopt, months};
            co_return deleted;
        };
        api.setBlock = [this](qint64, qint64) -> Task<PmBlockState> {
            calls << PeerCall{QStringLiteral("block")};
            if (failure) throw MessageException(*failure);
            co_return blockReply;
        };
        api.removeBlock = [this](qint64, qint64) -> Task<PmBlockState> {
            calls << PeerCall{QStringLiteral("unblock")};
            if (failure) throw MessageException(*failure);
            co_return blockReply;
        };
        api.setPushMute = [this](bool muted, qint64, qint64) -> Task<void> {
            calls << PeerCall{QStringLiteral("pushMute"), std::nullopt, muted ? 1 : 0};
            if (pushMuteFails) throw MessageException(QStringLiteral("Нет связи"));
            co_return;
        };
        api.refreshDialogsForced = [this]() -> Task<void> {
            ++forcedRefreshes;
            co_return;
        };
        return api;
    }
};

// The questions asked, and the answers given in turn.
struct FakeDialogs {
    QStringList titles;
    QStringList texts;
    std::deque<bool> confirmAnswers;
    std::optional<int> retentionAnswer;
    QList<int> retentionShown;

    PmPeerDialogs dialogs() {
        PmPeerDialogs d;
        d.confirm = [this](QString title, QString text, QString) -> Task<bool> {
            titles << title;
            texts << text;
            if (confirmAnswers.empty()) co_return false;
            const bool answer = confirmAnswers.front();
            confirmAnswers.pop_front();
            co_return answer;
        };
        d.chooseRetention = [this](int current) -> Task<std::optional<int>> {
            retentionShown << current;
            co_return retentionAnswer;
        };
        return d;
    }
};

class PmPeerActionsTest : public test::SignedInStoreTest {
protected:
    void SetUp() override {
        SignedInStoreTest::SetUp();
        OpenConversations::resetForTesting();
        ConversationsStore::instance().resetForTesting();
        PmDialogScreenState::resetGroupChatInviteCacheForTesting();
        PmDialogScreenState::setThreadFetcherForTesting([this](qint64, int, bool, qint64, qint64) -> Task<PmThreadPage> {
            ++server.latestCalls;
            co_return PmThreadPage();
        });
    }
    void TearDown() override {
        state.reset();
        PmDialogScreenState::setThreadFetcherForTesting({});
        PmDialogScreenState::setLiveApiForTesting({});
        PmDialogScreenState::setPeerActionsApiForTesting({});
        PmDialogScreenState::setPeerDialogsForTesting({});
        PmDialogScreenState::setPagesForTesting({});
        SignedInStoreTest::TearDown();
    }
    PmDialogScreenState& open(std::optional<qint64> groupId = std::nullopt) {
        PmDialogScreenState::setLiveApiForTesting(server.liveApi());
        PmDialogScreenState::setPeerActionsApiForTesting(server.peerApi());
        PmDialogScreenState::setPeerDialogsForTesting(asked.dialogs());
        state = std::make_unique<PmDialogScreenState>();
        state->setPeerId(2);
        state->setPeerName(peerText("Аня"));
        state->setPeerGroupId(groupId);
        state->start();
        EXPECT_TRUE(spinUntil([&] { return !state->isLoading() && !state->buildPeerMenuItems().first().loading; }));
        QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [this](const QString& t) { toasts << t; });
        return *state;
    }
    QStringList menuValues() const {
        QStringList values;
        for (const PmPeerMenuItem& item : state->buildPeerMenuItems()) values << item.value;
        return values;
    }

    FakePeerServer server;
    FakeDialogs asked;
    std::unique_ptr<PmDialogScreenState> state;
    QStringList toasts;
};

TEST_F(PmPeerActionsTest, PmPeerMenuFollowsFriendshipGroupAndInvitation) {
    struct Case {
        const char* name;
        const char* status;
        bool isFriend;
        bool canSend;
        qint64 incoming;
        qint64 outgoing;
        qint64 group;
        bool canInvite;
        QStringList values;
    };
    const QStringList tail{"message_retention", "archive", "toggle_block"};
    const Case cases[] = {
        {"incoming by status only", "incoming", false, true, 0, 0, 4, false, QStringList{"accept_friend", "reject_friend"} + tail},
        {"outgoing", "none", false, true, 0, 7, 4, false, QStringList{"cancel_friend"} + tail},
        {"may ask", "none", false, true, 0, 0, 4, false, QStringList{"add_friend"} + tail},
        {"may not ask", "none", false, false, 0, 0, 4, false, tail},
        {"friends, invitable", "friends", true, false, 0, 0, 4, true, QStringList{"remove_friend", "invite_to_chat"} + tail},
        {"administrator", "none", false, false, 0, 0, 1, false, QStringList{"message_retention", "archive"}},
    };
    for (const Case& c : cases) {
        server.friendState = FriendshipState{QString::fromLatin1(c.status), c.isFriend, c.canSend, c.incoming, c.outgoing};
        server.chats.clear();
        if (c.canInvite) {
            GroupChat chat;
            chat.id = 40;
            chat.myRole = 1;
            server.chats << chat;
        }
        PmDialogScreenState::resetGroupChatInviteCacheForTesting();
        open(c.group);
        EXPECT_EQ(menuValues(), c.values) << c.name;
    }
    const QList<PmPeerMenuItem> items = state->buildPeerMenuItems();
    EXPECT_FALSE(items.last().destructive);

    server.friendState = FriendshipState();
    open();
    state->blockedByMe = true;
    const PmPeerMenuItem block = state->buildPeerMenuItems().last();
    EXPECT_EQ(block.label, peerText("Снять блокировку"));
    EXPECT_FALSE(block.destructive);
}

TEST_F(PmPeerActionsTest, PmPeerFriendActionsSendTheRequestIdAndTakeTheReply) {
    server.friendState = FriendshipState{QStringLiteral("incoming"), false, false, 0, 0};
    open();
    runTask(state->runPeerMenuAction(QStringLiteral("accept_friend")));
    ASSERT_EQ(server.calls.size(), 1);
    EXPECT_EQ(server.calls[0], (PeerCall{QStringLiteral("accept"), std::nullopt})) << "status only: peer_id alone";
    EXPECT_TRUE(state->friendState()->isFriend);
    EXPECT_EQ(toasts, QStringList{peerText("Заявка принята")});
    EXPECT_EQ(menuValues().first(), "remove_friend") << "the next menu shows the new choices";

    // Removing asks first; a no sends nothing.
    runTask(state->runPeerMenuAction(QStringLiteral("remove_friend")));
    EXPECT_EQ(asked.titles, QStringList{peerText("Удалить из друзей?")});
    EXPECT_EQ(asked.texts.last(), peerText("Пользователь \"Аня\" будет удалён из списка друзей."));
    EXPECT_EQ(server.calls.size(), 1);
    asked.confirmAnswers = {true};
    server.failure = QStringLiteral("Не удалось удалить пользователя из друзей");
    runTask(state->runPeerMenuAction(QStringLiteral("remove_friend")));
    EXPECT_EQ(server.calls.last().method, "remove");
    EXPECT_EQ(toasts.last(), peerText("Не удалось удалить пользователя из друзей"));
    EXPECT_TRUE(state->friendState()->isFriend) << "a failure keeps the state";

    server.failure.reset();
    server.friendState = FriendshipState{QStringLiteral("outgoing"), false, false, 0, 9};
    open();
    runTask(state->runPeerMenuAction(QStringLiteral("cancel_friend")));
    EXPECT_EQ(server.calls.last(), (PeerCall{QStringLiteral("cancel"), 9}));
    EXPECT_EQ(toasts.last(), peerText("Заявка отменена"));
}

TEST_F(PmPeerActionsTest, PmRetentionAsksConfirmsAndReports) {
    struct Case {
        const char* name;
        int current;
        std::optional<int> chosen;
        std::optional<bool> confirm;  // none: not asked
        qint64 deleted;
        const char* toast;            // "" for none
    };
    const Case cases[] = {
        {"dismissed", 0, std::nullopt, std::nullopt, 0, ""},
        {"the current value", 3, 3, std::nullopt, 0, ""},
        {"declined", 0, 1, false, 0, ""},
        {"turned on", 0, 6, true, 4, "Автоудаление: Старше 6 месяцев. Удалено старых сообщений: 4."},
        {"turned off without asking", 3, 0, std::nullopt, 0, "Автоудаление: Не удалять."},
    };
    for (const Case& c : cases) {
        server.calls.clear();
        server.retention = c.current;
        server.deleted = c.deleted;
        asked = FakeDialogs();
        asked.retentionAnswer = c.chosen;
        if (c.confirm) asked.confirmAnswers = {*c.confirm};
        open();
        const int latestBefore = server.latestCalls;
        toasts.clear();
        runTask(state->runPeerMenuAction(QStringLiteral("message_retention")));
        EXPECT_EQ(asked.retentionShown, QList<int>{c.current}) << c.name;
        EXPECT_EQ(asked.titles.size(), c.confirm ? 1 : 0) << c.name;
        const bool sent = std::string(c.toast) != "";
        EXPECT_EQ(server.calls.size(), sent ? 2 : 1) << c.name;
        EXPECT_EQ(toasts, sent ? QStringList{peerText(c.toast)} : QStringList()) << c.name;
        if (!sent) continue;
        EXPECT_EQ(server.calls.last().value, *c.chosen) << c.name;
        EXPECT_GT(server.latestCalls, latestBefore) << "the latest page again: " << c.name;
        EXPECT_TRUE(spinUntil([&] { return server.forcedRefreshes > 0; })) << c.name;
    }
    EXPECT_TRUE(asked.texts.isEmpty());

    // The confirmation names the lower-cased period; a failed read shows
    // the action's error text.
    asked = FakeDialogs();
    asked.retentionAnswer = 1;
    open();
    runTask(state->runPeerMenuAction(QStringLiteral("message_retention")));
    EXPECT_TRUE(asked.texts.first().contains(peerText("Сообщения старше 1 месяца будут")));
    server.failure = QStringLiteral("Нет связи");
    toasts.clear();
    runTask(state->changeMessageRetention());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_TRUE(asked.retentionShown.size() == 1) << "no choice after a failed read";
}

TEST_F(PmPeerActionsTest, PmRetentionRefusesOtherMonthsBeforeAnyRequest) {
    for (int months : {2, -1, 12}) {
        Task<qint64> set = MessagesApi::setPmMessageRetention(months, 2, 1);
        try {
            runTask(set);
            ADD_FAILURE() << months;
        } catch (const PreconditionError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(peerText("Допустимы 0, 1, 3 или 6"))) << months;
        }
    }
}

TEST_F(PmPeerActionsTest, PmArchiveConversationKeepsTheEarlierMuteAndSurvivesAPushFailure) {
    runTask(ChatMuteSettings::setPmPeerMuted(2, true));
    open(4);
    runTask(state->runPeerMenuAction(QStringLiteral("archive")));
    EXPECT_TRUE(runTask(MessagesArchive::load()).pm.isEmpty()) << "declined";
    asked.confirmAnswers = {true};
    server.pushMuteFails = true;
    runTask(state->runPeerMenuAction(QStringLiteral("archive")));
    const MessagesArchive archive = runTask(MessagesArchive::load());
    ASSERT_EQ(archive.pm.size(), 1);
    EXPECT_EQ(archive.pm[0].id, 2);
    EXPECT_EQ(archive.pm[0].name, peerText("Аня"));
    EXPECT_EQ(archive.pm[0].groupId, 4);
    EXPECT_TRUE(archive.pm[0].mutedBeforeArchive);
    EXPECT_GT(archive.pm[0].archivedAt, 1600000000);
    EXPECT_TRUE(ChatMuteSettings::isPmPeerMuted(2));
    EXPECT_EQ(server.calls.last(), (PeerCall{QStringLiteral("pushMute"), std::nullopt, 1}));
    EXPECT_EQ(toasts, QStringList{peerText("Диалог перемещён в архив.")}) << "a failed server mute is no failure";
}

TEST_F(PmPeerActionsTest, PmBlockToggleFollowsTheReplyAndClearsTheComposer) {
    // An administrator is never asked about nor sent.
    open(1);
    runTask(state->toggleBlock());
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_TRUE(asked.titles.isEmpty());
    EXPECT_EQ(toasts, QStringList{peerText("Администратора нельзя добавлять в бан-лист")});

    struct Case {
        const char* name;
        bool blockedByMe;
        PmBlockState reply;
        const char* method;
        const char* title;
        const char* toast;
        bool cleared;
    };
    const Case cases[] = {
        {"block", false, {true, false}, "block", "Заблокировать пользователя?", "Пользователь заблокирован", true},
        {"unblock", true, {false, false}, "unblock", "Снять блокировку?", "Блокировка снята", false},
        {"unblock, still blocked back", true, {false, true}, "unblock", "Снять блокировку?", "Блокировка снята", true},
    };
    for (const Case& c : cases) {
        server.calls.clear();
        server.blockReply = c.reply;
        asked = FakeDialogs();
        asked.confirmAnswers = {true};
        open(4);
        toasts.clear();
        state->blockedByMe = c.blockedByMe;
        PmMessage target;
        target.id = 5;
        state->replyTarget = target;
        state->editTarget = target;
        state->setPickedAttachments({PickedAttachment{QByteArray("x"), QStringLiteral("a.png"), QStringLiteral("image/png")}});
        runTask(state->toggleBlock());
        EXPECT_EQ(asked.titles, QStringList{peerText(c.title)}) << c.name;
        ASSERT_EQ(server.calls.size(), 1) << c.name;
        EXPECT_EQ(server.calls[0].method, c.method) << c.name;
        EXPECT_EQ(state->blockedByMe, c.reply.blockedByMe) << c.name;
        EXPECT_EQ(state->blockedMe, c.reply.blockedMe) << c.name;
        EXPECT_EQ(!state->replyTarget && !state->editTarget && state->picked().isEmpty(), c.cleared) << c.name;
        EXPECT_EQ(toasts, QStringList{peerText(c.toast)}) << c.name;
    }
}

TEST_F(PmPeerActionsTest, PmPeerHeaderOpensTheProfileAndGoneScreensStaySilent) {
    QList<qint64> opened;
    PmDialogPages pages;
    pages.openPublicProfile = [&](qint64 id) { opened << id; };
    PmDialogScreenState::setPagesForTesting(pages);
    open();
    state->openPeerProfile();
    EXPECT_EQ(opened, QList<qint64>{2});

    // The screen closes while the block's request runs: the call finishes,
    // nothing else happens.
    Completer<PmBlockState> held;
    PmPeerActionsApi api = server.peerApi();
    api.setBlock = [&](qint64, qint64) -> Task<PmBlockState> { co_return co_await held.task(); };
    PmDialogScreenState::setPeerActionsApiForTesting(api);
    asked.confirmAnswers = {true};
    state = std::make_unique<PmDialogScreenState>();
    state->setPeerId(2);
    state->setPeerName(peerText("Аня"));
    QStringList late;
    QObject::connect(state.get(), &PmDialogScreenState::toastRequested, [&](const QString& t) { late << t; });
    Task<void> block = state->toggleBlock();
    state.reset();
    held.complete(PmBlockState{true, false});
    runTask(block);
    EXPECT_TRUE(late.isEmpty());
}

}  // namespace
