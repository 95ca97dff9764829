// The dialog actions of a peer: the sheet with its entries, the question
// before archiving, clearing and deleting, and each action's steps on the
// server and in the local stores.

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/conversation_mutes.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "messages/hub/dialog_actions.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "messages/hub/pending_server_mutes.h"

namespace quorvinel {
namespace {

qint64 nowSeconds() { return clock::nowMs() / 1000; }

QString named(const char* text, const QString& name) {
    return translateTextWith(QString::fromUtf8(text), {{QStringLiteral("name"), name}});
}

// Deleted dialogs per user: peer → the last message time (seconds) it had
// when it was deleted. The server only clears the messages, so the still
// listed dialog stays hidden until something newer arrives in it.
QHash<qint64, QHash<qint64, qint64>>& deletedDialogs() {
    static QHash<qint64, QHash<qint64, qint64>> hidden;
    return hidden;
}

qint64 lastMessageSeconds(const PmDialog& d) {
    return d.lastMessageAt.isValid() ? d.lastMessageAt.toSecsSinceEpoch() : 0;
}

}  // namespace

std::optional<qint64> MessagesHubScreenState::groupIdFor(std::optional<qint64> given, qint64 peerId) const {
    if (given) return given;
    if (peerGroupIds_.contains(peerId)) return peerGroupIds_.value(peerId);
    return std::nullopt;
}

std::optional<UserProfile> MessagesHubScreenState::friendUserFor(qint64 peerId) const {
    for (const FriendEntry& entry : friends_) {
        if (entry.user.id == peerId) return entry.user;
    }
    return std::nullopt;
}

QSet<qint64> MessagesHubScreenState::hiddenDeletedPeers() const {
    const QHash<qint64, qint64> hidden = deletedDialogs().value(activeUserId());
    return QSet<qint64>(hidden.keyBegin(), hidden.keyEnd());
}

QList<PmDialog> MessagesHubScreenState::withoutHiddenDialogs(const QList<PmDialog>& rows) {
    const qint64 userId = activeUserId();
    if (!deletedDialogs().contains(userId)) return rows;
    QHash<qint64, qint64>& hidden = deletedDialogs()[userId];
    QList<PmDialog> shown;
    for (const PmDialog& d : rows) {
        const auto it = hidden.find(d.peerId);
        if (it == hidden.end()) {
            shown << d;
        } else if (lastMessageSeconds(d) > it.value()) {
            // A new message: the dialog is back.
            hidden.erase(it);
            shown << d;
        }
    }
    return shown;
}

void MessagesHubScreenState::releaseHiddenDialogsMissingFrom(const QList<PmDialog>& rows) {
    const qint64 userId = activeUserId();
    if (!deletedDialogs().contains(userId)) return;
    QSet<qint64> listed;
    for (const PmDialog& d : rows) listed.insert(d.peerId);
    QHash<qint64, qint64>& hidden = deletedDialogs()[userId];
    for (auto it = hidden.begin(); it != hidden.end();) {
        it = listed.contains(it.key()) ? std::next(it) : hidden.erase(it);
    }
}

void MessagesHubScreenState::openDialogActions(bool allowPin, const QString& avatarUrl, const QVariant& groupId,
                                               double peerId, const QString& displayName) {
    const std::optional<QString> avatar = avatarUrl.trimmed().isEmpty() ? std::nullopt : std::optional(avatarUrl);
    const std::optional<qint64> group =
        groupId.isValid() && !groupId.isNull() ? std::optional<qint64>(groupId.toLongLong()) : std::nullopt;
    launch([self = QPointer(this), allowPin, avatar, group, peer = qint64(peerId), displayName]() -> Task<void> {
        if (self) co_await self->showDialogActions(allowPin, avatar, group, peer, displayName);
    });
}

Task<void> MessagesHubScreenState::showDialogActions(bool allowPin, std::optional<QString> avatarUrl,
                                                     std::optional<qint64> groupId, qint64 peerId,
                                                     QString displayName) {
    const QPointer<MessagesHubScreenState> self(this);
    const qint64 userId = activeUserId();
    DialogActionsContext ctx;
    ctx.peerId = peerId;
    ctx.signedInUserId = userId;
    ctx.displayName = displayName;
    ctx.avatarUrl = avatarUrl.value_or(QString());
    ctx.allowPin = allowPin;
    ctx.support = isSupportGroup(groupIdFor(groupId, peerId));
    ctx.pinned = isPmPinned(peerId);
    ctx.muted = ChatMuteSettings::isPmPeerMuted(peerId);
    const std::optional<UserProfile> friendUser = friendUserFor(peerId);
    ctx.friendLoaded = friendUser.has_value();
    ctx.profile = peerProfiles_.contains(peerId) ? std::optional(peerProfiles_.value(peerId)) : friendUser;
    if (userId > 0 && peerId > 0 && peerId != userId) {
        try {
            ctx.block = co_await api().getPmBlockState(peerId, userId);
        } catch (...) {
            ctx.block = PmBlockState{};
        }
        if (!self) co_return;
    }
    const auto show = messagesHubSheets().showActions;
    if (!show) co_return;
    const std::optional<QString> chosen = co_await show(view_, dialogActionsSheet(ctx));
    if (!self || !chosen) co_return;
    const QString& id = *chosen;
    if (id == QLatin1String("toggle_peer_notify")) {
        co_await self->togglePeerNotify(peerId, displayName);
    } else if (id == QLatin1String("archive")) {
        co_await self->archiveDialog(avatarUrl, groupId, peerId, displayName);
    } else if (id == QLatin1String("invite_to_chat")) {
        if (friendUser) co_await self->inviteFriendToGroupChat(*friendUser);
    } else if (id == QLatin1String("toggle_block")) {
        if (userId > 0 && ctx.block) co_await self->toggleBlock(peerId, displayName, *ctx.block);
    } else if (id == QLatin1String("toggle_pin")) {
        PinnedPmPeer pin;
        pin.peerId = peerId;
        pin.name = displayName;
        pin.avatarUrl = avatarUrl;
        pin.groupId = self->groupIdFor(groupId, peerId);
        pin.pinnedAt = nowSeconds();
        co_await self->togglePmPin(pin);
    } else if (id == QLatin1String("clear_keep")) {
        co_await self->clearDialogHistory(avatarUrl, groupId, peerId, displayName);
    } else if (id == QLatin1String("delete_dialog")) {
        co_await self->deleteDialog(avatarUrl, groupId, peerId, displayName);
    }
}

Task<bool> MessagesHubScreenState::confirmDialogAction(QString confirmLabel, QString body, QString title) {
    const auto confirm = messagesHubSheets().confirm;
    if (!confirm) co_return false;
    co_return co_await confirm(view_, translateText(confirmLabel), body, translateText(title));
}

Task<void> MessagesHubScreenState::togglePeerNotify(qint64 peerId, QString displayName) {
    const QPointer<MessagesHubScreenState> self(this);
    const bool wanted = !ChatMuteSettings::isPmPeerMuted(peerId);
    const qint64 userId = activeUserId();
    if (userId > 0) {
        // A refusal leaves the local mute as it was and says why, instead of
        // going unseen to the log.
        try {
            co_await api().setPmPushMute(wanted, peerId, userId);
        } catch (...) {
            if (self) self->toast(stripExceptionPrefix(std::current_exception()));
            co_return;
        }
    }
    co_await ChatMuteSettings::togglePmPeerMuted(peerId);
    if (!self) co_return;
    self->toast(ChatMuteSettings::isPmPeerMuted(peerId) ? named("Уведомления выключены для \"{name}\"", displayName)
                                                        : named("Уведомления включены для \"{name}\"", displayName));
    self->notify();
}

Task<void> MessagesHubScreenState::toggleBlock(qint64 peerId, QString displayName, PmBlockState state) {
    const QPointer<MessagesHubScreenState> self(this);
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    try {
        PmBlockState next;
        if (state.blockedByMe) next = co_await api().removePmUserBlock(peerId, userId);
        else next = co_await api().setPmUserBlock(peerId, userId);
        if (!self) co_return;
        self->toast(next.blockedByMe ? named("Пользователь \"{name}\" заблокирован", displayName)
                                     : named("Блокировка для \"{name}\" снята", displayName));
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> MessagesHubScreenState::archiveDialog(std::optional<QString> avatarUrl, std::optional<qint64> groupId,
                                                 qint64 peerId, QString displayName) {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool confirmed = co_await confirmDialogAction(
        QStringLiteral("В архив"),
        named("Диалог с \"{name}\" исчезнет из общего списка. Уведомления и индикатор новых сообщений для него "
              "будут выключены, пока диалог в архиве.",
              displayName),
        QStringLiteral("Переместить в архив?"));
    if (!self || !confirmed) co_return;
    const bool mutedBefore = ChatMuteSettings::isPmPeerMuted(peerId);
    try {
        ArchivedConversation entry;
        entry.id = peerId;
        entry.name = displayName;
        entry.avatar = avatarUrl;
        entry.groupId = groupIdFor(groupId, peerId);
        entry.archivedAt = nowSeconds();
        entry.mutedBeforeArchive = mutedBefore;
        MessagesArchive archive = co_await MessagesArchive::addPmPeer(entry);
        co_await ChatMuteSettings::setPmPeerMuted(peerId, true);
        bool serverMuted = true;
        try {
            co_await api().setPmPushMute(true, peerId, userId);
        } catch (...) {
            serverMuted = false;
        }
        if (!serverMuted) co_await PendingServerMutes::mark(false, peerId, true, userId);
        if (!self) co_return;
        if (self->isPmPinned(peerId)) {
            DialogPins pins = self->pins_;
            pins.pmPeers.removeIf([&](const PinnedPmPeer& p) { return p.peerId == peerId; });
            if (self->isShown()) {
                self->pins_ = pins;
                self->notify();
            }
            co_await self->savePins(pins);
            if (!self) co_return;
        }
        if (!self->isShown()) co_return;
        self->archive_ = std::move(archive);
        self->notify();
        // The archive notice alone would claim pushes are off: it says they are not yet.
        self->toast(archivedNotice(QStringLiteral("Диалог перемещён в архив."), serverMuted));
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> MessagesHubScreenState::clearDialogHistory(std::optional<QString> avatarUrl, std::optional<qint64> groupId,
                                                      qint64 peerId, QString displayName) {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool confirmed =
        co_await confirmDialogAction(QStringLiteral("Очистить"),
                                     named("Все сообщения с \"{name}\" будут удалены (и на сайте).", displayName),
                                     QStringLiteral("Очистить историю?"));
    if (!self || !confirmed) co_return;
    try {
        co_await api().clearPmDialog(peerId, userId);
        if (!self) co_return;
        co_await self->rememberRecentPeer(self->groupIdFor(groupId, peerId), avatarUrl, peerId, displayName);
        if (!self) co_return;
        launch([self]() -> Task<void> {
            if (self) co_await self->loadDialogs(true);
        });
        self->toast(translateText(QStringLiteral("История очищена.")));
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> MessagesHubScreenState::forgetRecentContact(qint64 peerId) {
    const QPointer<MessagesHubScreenState> self(this);
    QList<RecentPmUser> users = co_await RecentPmUsersStore::forget(peerId);
    if (!self || !self->isShown()) co_return;
    self->recentPeers_ = std::move(users);
    self->notify();
}

Task<void> MessagesHubScreenState::deleteDialog(std::optional<QString> avatarUrl, std::optional<qint64> groupId,
                                                qint64 peerId, QString displayName) {
    Q_UNUSED(avatarUrl);
    Q_UNUSED(groupId);
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool confirmed = co_await confirmDialogAction(
        QStringLiteral("Удалить"),
        named("Переписка с \"{name}\" будет удалена (и на сайте), а диалог исчезнет из списка.", displayName),
        QStringLiteral("Удалить диалог?"));
    if (!self || !confirmed) co_return;
    try {
        co_await api().clearPmDialog(peerId, userId);
        if (!self) co_return;
        // Hidden from here on, so the reload below does not bring it back.
        qint64 lastAt = 0;
        for (const PmDialog& d : self->dialogRows_) {
            if (d.peerId == peerId) lastAt = std::max(lastAt, lastMessageSeconds(d));
        }
        deletedDialogs()[userId].insert(peerId, std::max(lastAt, nowSeconds()));
        if (self->isPmPinned(peerId)) {
            DialogPins pins = self->pins_;
            pins.pmPeers.removeIf([&](const PinnedPmPeer& p) { return p.peerId == peerId; });
            if (self->isShown()) {
                self->pins_ = pins;
                self->notify();
            }
            co_await self->savePins(pins);
            if (!self) co_return;
        }
        co_await self->forgetRecentContact(peerId);
        if (!self) co_return;
        if (self->isShown()) {
            self->dialogRows_.removeIf([&](const PmDialog& d) { return d.peerId == peerId; });
            self->dialogsSignature_.clear();
            self->notify();
        }
        launch([self]() -> Task<void> {
            if (self) co_await self->loadDialogs(true);
        });
        self->toast(translateText(QStringLiteral("Диалог удалён.")));
    } catch (...) {
        if (self) self->toast(stripExceptionPrefix(std::current_exception()));
    }
}

Task<void> MessagesHubScreenState::retryPendingServerMutes() {
    const qint64 userId = activeUserId();
    if (userId <= 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const PendingServerMutes pending = co_await PendingServerMutes::load(userId);
    if (!self) co_return;
    const MessagesHubApi& calls = api();
    // A conversation unmuted here since (restored from the archive, or its
    // notifications turned back on) is not muted on the server again.
    for (const qint64 peerId : pending.peers) {
        try {
            if (ChatMuteSettings::isPmPeerMuted(peerId)) co_await calls.setPmPushMute(true, peerId, userId);
            co_await PendingServerMutes::mark(false, peerId, false, userId);
        } catch (...) {
        }
    }
    for (const qint64 chatId : pending.chats) {
        try {
            if (ChatMuteSettings::isGroupChatMuted(chatId)) co_await calls.setGroupChatPushMute(chatId, true, userId);
            co_await PendingServerMutes::mark(true, chatId, false, userId);
        } catch (...) {
        }
    }
}

Task<void> MessagesHubScreenState::inviteFriendToGroupChat(UserProfile friendUser) {
    const qint64 userId = activeUserId();
    if (userId <= 0 || friendUser.id == userId) co_return;
    const auto show = messagesHubSheets().showInviteToGroupChatSheet;
    if (!show) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const bool added = co_await show(view_, std::move(friendUser));
    if (self && added) co_await self->loadGroupChats(true);
}

}  // namespace quorvinel
