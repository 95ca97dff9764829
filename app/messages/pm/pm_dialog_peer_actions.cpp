// "Действия" of a conversation: what the screen offers about the peer
// (friendship, an invitation into a group chat, the dialog's auto-delete,
// the archive, the block) and the header's link to the peer's profile.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/messages/conversation_utils.h"
#include "core/messages/conversations_store.h"
#include "core/messages/messages_archive.h"
#include "core/texts/translate.h"
#include "core/ui/awaited_dialog.h"

#include <QPointer>

namespace quorvinel {
namespace {

PmPeerActionsApi& peerApiForTesting() {
    static PmPeerActionsApi api;
    return api;
}

PmPeerDialogs& peerDialogsForTesting() {
    static PmPeerDialogs dialogs;
    return dialogs;
}

PmDialogScreenState::InviteSheet& inviteSheet() {
    static PmDialogScreenState::InviteSheet sheet;
    return sheet;
}

const QUrl kConfirmDialog(QStringLiteral("qrc:/Quorvinel/Core/Ui/AppConfirmDialog.qml"));
const QUrl kRetentionDialog(QStringLiteral("qrc:/Quorvinel/Messages/PmRetentionDialog.qml"));

std::optional<qint64> requestIdOr(qint64 id) { return id >= 1 ? std::optional<qint64>(id) : std::nullopt; }

template <typename F>
F orDefault(const F& fake, F fallback) {
    return fake ? fake : std::move(fallback);
}

}  // namespace

void PmDialogScreenState::setPeerActionsApiForTesting(PmPeerActionsApi api) { peerApiForTesting() = std::move(api); }
void PmDialogScreenState::setPeerDialogsForTesting(PmPeerDialogs dialogs) { peerDialogsForTesting() = std::move(dialogs); }
void PmDialogScreenState::setInviteSheet(InviteSheet sheet) { inviteSheet() = std::move(sheet); }

QQuickItem* PmDialogScreenState::screenItem() const { return qobject_cast<QQuickItem*>(parent()); }

void PmDialogScreenState::initPeerActions() {
    const PmPeerActionsApi& fake = peerApiForTesting();
    peerApi_.sendFriendRequest = orDefault(fake.sendFriendRequest, {&FriendsApi::sendFriendRequest});
    peerApi_.acceptFriendRequest = orDefault(fake.acceptFriendRequest, {&FriendsApi::acceptFriendRequest});
    peerApi_.rejectFriendRequest = orDefault(fake.rejectFriendRequest, {&FriendsApi::rejectFriendRequest});
    peerApi_.cancelFriendRequest = orDefault(fake.cancelFriendRequest, {&FriendsApi::cancelFriendRequest});
    peerApi_.removeFriend = orDefault(fake.removeFriend, {&FriendsApi::removeFriend});
    peerApi_.getRetention = orDefault(fake.getRetention, {&MessagesApi::getPmMessageRetention});
    peerApi_.setRetention = orDefault(fake.setRetention, {&MessagesApi::setPmMessageRetention});
    peerApi_.setBlock = orDefault(fake.setBlock, {&MessagesApi::setPmUserBlock});
    peerApi_.removeBlock = orDefault(fake.removeBlock, {&MessagesApi::removePmUserBlock});
    peerApi_.setPushMute = orDefault(fake.setPushMute, {&MessagesApi::setPmPushMute});
    peerApi_.refreshDialogsForced = orDefault(
        fake.refreshDialogsForced, std::function<Task<void>()>([] { return ConversationsStore::instance().refreshDialogs(true); }));

    const PmPeerDialogs& dialogs = peerDialogsForTesting();
    const QPointer<PmDialogScreenState> self(this);
    peerDialogs_.confirm = dialogs.confirm ? dialogs.confirm
                                           : [self](QString title, QString text, QString confirmLabel) -> Task<bool> {
        if (!self) co_return false;
        const QVariant answer = co_await runAwaitedDialog(
            self->screenItem(), kConfirmDialog,
            {{QStringLiteral("objectName"), QStringLiteral("pmPeerConfirmDialog")},
             {QStringLiteral("title"), title},
             {QStringLiteral("text"), text},
             {QStringLiteral("noText"), translateText(QStringLiteral("Отмена"))},
             {QStringLiteral("yesText"), confirmLabel}});
        co_return answer.typeId() == QMetaType::Bool && answer.toBool();
    };
    peerDialogs_.chooseRetention = dialogs.chooseRetention
                                       ? dialogs.chooseRetention
                                       : [self](int current) -> Task<std::optional<int>> {
        if (!self) co_return std::nullopt;
        const QVariant answer =
            co_await runAwaitedDialog(self->screenItem(), kRetentionDialog, {{QStringLiteral("current"), current}});
        bool ok = false;
        const int months = answer.toInt(&ok);
        if (!answer.isValid() || !ok) co_return std::nullopt;
        co_return months;
    };
    if (!pages_.showInviteToGroupChat) {
        pages_.showInviteToGroupChat = [self](UserProfile user) -> Task<void> {
            const InviteSheet sheet = inviteSheet();
            if (sheet && self) co_await sheet(self->screenItem(), std::move(user));
        };
    }
}

QList<PmPeerMenuItem> PmDialogScreenState::buildPeerMenuItems() const {
    QList<PmPeerMenuItem> items;
    if (isLoadingFriendState_ || isCheckingGroupChats_) {
        items << PmPeerMenuItem{QString(), QString(), QStringLiteral("Загрузка…"), false, true};
    }
    if (friendState_) {
        const FriendshipState& state = *friendState_;
        const bool incoming = state.incomingRequestId >= 1 || state.status == u"incoming";
        const bool outgoing = state.outgoingRequestId >= 1 || state.status == u"outgoing";
        if (state.isFriend) {
            items << PmPeerMenuItem{QStringLiteral("remove_friend"), QStringLiteral("person_remove"),
                                    QStringLiteral("Удалить из друзей"), true};
        } else if (incoming) {
            items << PmPeerMenuItem{QStringLiteral("accept_friend"), QStringLiteral("check_circle_outline"),
                                    QStringLiteral("Принять заявку")}
                  << PmPeerMenuItem{QStringLiteral("reject_friend"), QStringLiteral("cancel"),
                                    QStringLiteral("Отклонить заявку")};
        } else if (outgoing) {
            items << PmPeerMenuItem{QStringLiteral("cancel_friend"), QStringLiteral("undo"),
                                    QStringLiteral("Отменить заявку")};
        } else if (state.canSendRequest) {
            items << PmPeerMenuItem{QStringLiteral("add_friend"), QStringLiteral("person_add"),
                                    QStringLiteral("Добавить в друзья")};
        }
    }
    if (canInviteToGroupChat_) {
        items << PmPeerMenuItem{QStringLiteral("invite_to_chat"), QStringLiteral("group_add"),
                                QStringLiteral("Добавить в беседу")};
    }
    items << PmPeerMenuItem{QStringLiteral("message_retention"), QStringLiteral("auto_delete"),
                            QStringLiteral("Автоудаление сообщений")}
          << PmPeerMenuItem{QStringLiteral("archive"), QStringLiteral("archive"), QStringLiteral("В архив")};
    if (!peerIsAdministrator()) {
        items << (blockedByMe ? PmPeerMenuItem{QStringLiteral("toggle_block"), QStringLiteral("lock_open"),
                                               QStringLiteral("Снять блокировку")}
                              : PmPeerMenuItem{QStringLiteral("toggle_block"), QStringLiteral("block"),
                                               QStringLiteral("Заблокировать пользователя"), true});
    }
    return items;
}

QVariantList PmDialogScreenState::peerMenuEntries() const {
    QVariantList out;
    for (const PmPeerMenuItem& item : buildPeerMenuItems()) {
        out << QVariantMap{{QStringLiteral("value"), item.value},
                           {QStringLiteral("icon"), item.icon},
                           {QStringLiteral("label"), translateText(item.label)},
                           {QStringLiteral("destructive"), item.destructive},
                           {QStringLiteral("loading"), item.loading}};
    }
    return out;
}

void PmDialogScreenState::onPeerMenuSelected(const QString& value) {
    launch([self = QPointer(this), value]() -> Task<void> {
        if (self) co_await self->runPeerMenuAction(value);
    });
}

Task<void> PmDialogScreenState::runPeerMenuAction(QString value) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    const qint64 peer = peerId_;
    const FriendshipState state = friendState_.value_or(FriendshipState());
    const auto incomingId = requestIdOr(state.incomingRequestId);
    const auto outgoingId = requestIdOr(state.outgoingRequestId);
    const PmPeerActionsApi api = peerApi_;
    if (value == u"toggle_block") {
        co_await toggleBlock();
    } else if (value == u"archive") {
        co_await archiveConversation();
    } else if (value == u"message_retention") {
        co_await changeMessageRetention();
    } else if (value == u"invite_to_chat") {
        co_await inviteToGroupChat();
    } else if (value == u"add_friend") {
        co_await runFriendAction([api, peer, userId] { return api.sendFriendRequest(peer, userId); },
                                 QStringLiteral("Заявка в друзья отправлена"));
    } else if (value == u"accept_friend") {
        co_await runFriendAction([api, peer, incomingId, userId] { return api.acceptFriendRequest(peer, incomingId, userId); },
                                 QStringLiteral("Заявка принята"));
    } else if (value == u"reject_friend") {
        co_await runFriendAction([api, peer, incomingId, userId] { return api.rejectFriendRequest(peer, incomingId, userId); },
                                 QStringLiteral("Заявка отклонена"));
    } else if (value == u"cancel_friend") {
        co_await runFriendAction([api, peer, outgoingId, userId] { return api.cancelFriendRequest(peer, outgoingId, userId); },
                                 QStringLiteral("Заявка отменена"));
    } else if (value == u"remove_friend") {
        QPointer<PmDialogScreenState> self(this);
        const auto confirm = peerDialogs_.confirm;
        const bool go = co_await confirm(
            translateText(QStringLiteral("Удалить из друзей?")),
            translateTextWith(QStringLiteral("Пользователь \"{name}\" будет удалён из списка друзей."),
                              {{QStringLiteral("name"), peerName_}}),
            translateText(QStringLiteral("Удалить из друзей")));
        if (!self || !go) co_return;
        co_await runFriendAction([api, peer, userId] { return api.removeFriend(peer, userId); },
                                 QStringLiteral("Пользователь удалён из друзей"));
    }
}

Task<void> PmDialogScreenState::runFriendAction(std::function<Task<FriendshipState>()> call, QString successText) {
    QPointer<PmDialogScreenState> self(this);
    try {
        const FriendshipState next = co_await call();
        if (!self) co_return;
        friendState_ = next;
        rebuild();
        toast(successText);
    } catch (...) {
        if (self) toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> PmDialogScreenState::inviteToGroupChat() {
    const auto show = pages_.showInviteToGroupChat;
    if (show) co_await show(peerProfileOrStub());
}

Task<void> PmDialogScreenState::changeMessageRetention() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    QPointer<PmDialogScreenState> self(this);
    const qint64 peer = peerId_;
    const PmPeerActionsApi api = peerApi_;
    const PmPeerDialogs dialogs = peerDialogs_;
    try {
        const int current = co_await api.getRetention(peer, userId);
        if (!self) co_return;
        const std::optional<int> chosen = co_await dialogs.chooseRetention(current);
        if (!self || !chosen || *chosen == current) co_return;
        const int months = *chosen;
        const QString period = messageRetentionLabel(months);
        if (months > 0) {
            const bool go = co_await dialogs.confirm(
                translateText(QStringLiteral("Включить автоудаление?")),
                translateTextWith(QStringLiteral("Эта настройка общая для диалога. Сообщения {period} будут "
                                                 "безвозвратно удаляться у обоих участников. Уже устаревшие "
                                                 "сообщения могут удалиться сразу."),
                                  {{QStringLiteral("period"), period.toLower()}}),
                translateText(QStringLiteral("Включить")));
            if (!self || !go) co_return;
        }
        const qint64 deleted = co_await api.setRetention(months, peer, userId);
        if (!self) co_return;
        co_await reloadLatest(false);
        if (!self) co_return;
        launch([refresh = api.refreshDialogsForced]() -> Task<void> { co_await refresh(); });
        const QString suffix =
            deleted >= 1 ? translateTextWith(QStringLiteral(" Удалено старых сообщений: {count}."),
                                             {{QStringLiteral("count"), QString::number(deleted)}})
                         : QString();
        emit toastRequested(translateTextWith(QStringLiteral("Автоудаление: {period}.{suffix}"),
                                              {{QStringLiteral("period"), period}, {QStringLiteral("suffix"), suffix}}));
    } catch (...) {
        if (self) {
            emit toastRequested(
                translateText(apiErrorMessage(std::current_exception(), QStringLiteral("изменить автоудаление"))));
        }
    }
}

Task<void> PmDialogScreenState::archiveConversation() {
    if (signedInUserId() < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    const auto confirm = peerDialogs_.confirm;
    const bool go = co_await confirm(
        translateText(QStringLiteral("Переместить в архив?")),
        translateTextWith(QStringLiteral("Диалог с \"{name}\" исчезнет из общего списка. Уведомления и индикатор "
                                         "новых сообщений для него будут выключены, пока диалог в архиве."),
                          {{QStringLiteral("name"), peerName_}}),
        translateText(QStringLiteral("В архив")));
    if (!self || !go) co_return;
    const qint64 peer = peerId_;
    const bool mutedBefore = ChatMuteSettings::isPmPeerMuted(peer);
    ArchivedConversation entry;
    entry.id = peer;
    entry.name = peerName_;
    entry.avatar = peerAvatarUrl_;
    entry.groupId = peerProfile ? std::optional<qint64>(peerProfile->groupId) : peerGroupId_;
    entry.archivedAt = clock::nowMs() / 1000;
    entry.mutedBeforeArchive = mutedBefore;
    const auto setPushMute = peerApi_.setPushMute;
    try {
        co_await MessagesArchive::addPmPeer(entry);
        if (!self) co_return;
        co_await ChatMuteSettings::setPmPeerMuted(peer, true);
        if (!self) co_return;
    } catch (...) {
        if (self) toast(stripExceptionPrefix(std::current_exception()));
        co_return;
    }
    const qint64 userId = signedInUserId();
    try {
        if (userId > 0) co_await setPushMute(true, peer, userId);
    } catch (...) {
        // The server's mute is best effort; the local one holds.
    }
    if (self) toast(QStringLiteral("Диалог перемещён в архив."));
}

Task<void> PmDialogScreenState::toggleBlock() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    if (peerIsAdministrator()) {
        toast(QStringLiteral("Администратора нельзя добавлять в бан-лист"));
        co_return;
    }
    const bool block = !blockedByMe;
    QPointer<PmDialogScreenState> self(this);
    const auto confirm = peerDialogs_.confirm;
    const bool go = co_await confirm(
        translateText(block ? QStringLiteral("Заблокировать пользователя?") : QStringLiteral("Снять блокировку?")),
        translateText(block ? QStringLiteral("Пользователь больше не сможет писать вам, а вы — ему, пока блокировка активна.")
                            : QStringLiteral("Пользователь снова сможет писать вам.")),
        translateText(block ? QStringLiteral("Заблокировать") : QStringLiteral("Снять блок")));
    if (!self || !go) co_return;
    const auto call = block ? peerApi_.setBlock : peerApi_.removeBlock;
    try {
        const PmBlockState state = co_await call(peerId_, userId);
        if (!self) co_return;
        blockedByMe = state.blockedByMe;
        blockedMe = state.blockedMe;
        if (sendingBlocked()) {
            replyTarget.reset();
            editTarget.reset();
            picked_.clear();
        }
        rebuild();
        toast(block ? QStringLiteral("Пользователь заблокирован") : QStringLiteral("Блокировка снята"));
    } catch (...) {
        if (self) toast(stripExceptionPrefix(std::current_exception()));
    }
}

void PmDialogScreenState::openPeerProfile() {
    if (pages_.openPublicProfile) pages_.openPublicProfile(peerId_);
}

}  // namespace quorvinel
