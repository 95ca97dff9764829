// The hub's operations on the local stores: pinning a dialog with the hub's
// own checks, remembering a contacted peer, and the login search that opens
// a dialog with the user it finds.

#include "core/texts/translate.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_screen_state.h"

namespace quorvinel {

Task<void> MessagesHubScreenState::togglePmPin(PinnedPmPeer peer) {
    const QPointer<MessagesHubScreenState> self(this);
    std::optional<qint64> group = peer.groupId;
    if (!group && peerGroupIds_.contains(peer.peerId)) group = peerGroupIds_.value(peer.peerId);
    if (isSupportGroup(group)) {
        toast(translateText(QStringLiteral("Поддержку нельзя закреплять.")));
        co_return;
    }
    if (!isPmPinned(peer.peerId) && pins_.pmPeers.size() >= DialogPins::kMaxPins) {
        toast(translateTextWith(QStringLiteral("Можно закрепить максимум {count} диалогов."),
                                {{QStringLiteral("count"), DialogPins::kMaxPins}}));
        co_return;
    }
    DialogPins pins = co_await DialogPins::togglePmPeer(std::move(peer));
    if (!self || !self->isShown()) co_return;
    pins_ = std::move(pins);
    notify();
}

bool MessagesHubScreenState::isPmPinned(qint64 peerId) const {
    return std::any_of(pins_.pmPeers.begin(), pins_.pmPeers.end(),
                       [&](const PinnedPmPeer& entry) { return entry.peerId == peerId; });
}

Task<void> MessagesHubScreenState::rememberRecentPeer(std::optional<qint64> groupId, std::optional<QString> avatarUrl,
                                                      qint64 peerId, QString name) {
    const QPointer<MessagesHubScreenState> self(this);
    RecentPmUser user;
    user.peerId = peerId;
    user.name = std::move(name);
    user.avatarUrl = std::move(avatarUrl);
    user.groupId = groupId;
    user.touchedAt = clock::nowMs() / 1000;
    QList<RecentPmUser> users = co_await RecentPmUsersStore::remember(std::move(user));
    if (!self || !self->isShown()) co_return;
    recentPeers_ = std::move(users);
    notify();
}

Task<void> MessagesHubScreenState::openUserSearch() {
    const auto open = messagesHubPages().openUserSearch;
    if (!open) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    UserSearchPinning pinning;
    // Pinning toggles: the user hears which way it went.
    pinning.toggle = [self](PinnedPmPeer peer) -> Task<bool> {
        if (!self) co_return false;
        const qint64 id = peer.peerId;
        const bool before = self->isPmPinned(id);
        co_await self->togglePmPin(std::move(peer));
        if (!self) co_return before;
        const bool after = self->isPmPinned(id);
        if (after != before) {
            self->toast(after ? translateText(QStringLiteral("Диалог закреплён"))
                              : translateText(QStringLiteral("Диалог откреплён")));
        }
        co_return after;
    };
    pinning.isPinned = [self](qint64 id) { return self && self->isPmPinned(id); };
    const std::optional<UserProfile> picked =
        co_await open(view_, translateText(QStringLiteral("Поиск по логину…")), std::move(pinning));
    if (!self || !picked) co_return;
    const std::optional<QString> avatar = siteUrlWithAvatarCacheBust(picked->avatarUrl);
    const std::optional<qint64> group = picked->groupId;
    co_await self->rememberRecentPeer(group, avatar, picked->id, picked->name);
    if (!self) co_return;
    co_await self->openPmDialog(avatar, picked->id, picked->name, 0, std::nullopt, group);
}

Task<void> MessagesHubScreenState::savePins(DialogPins pins) { co_await DialogPins::save(std::move(pins)); }

}  // namespace quorvinel
