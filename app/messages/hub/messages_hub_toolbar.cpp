// The hub's toolbar and header: the search field, the sort modes, the menu,
// the archive, the compact mode, the badges and the near-end trigger.

#include "core/async/async.h"
#include "core/messages/dialog_pins.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "desktop/desktop_window_service.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_screen_state.h"

namespace quorvinel {
namespace {

std::optional<MessageDialogSort> sortAt(int index) {
    if (index < 0 || index > int(MessageDialogSort::RecentOnly)) return std::nullopt;
    return MessageDialogSort(index);
}

}  // namespace

Task<void> MessagesHubScreenState::setDialogSort(MessageDialogSort sort) {
    if (sort == dialogSort_ || !isShown()) co_return;
    dialogSort_ = sort;
    dialogsHasMore_ = true;
    groupChatsHasMore_ = true;
    notify();
    Task<void> dialogs = loadDialogs(true);
    Task<void> chats = loadGroupChats(true);
    co_await dialogs;
    co_await chats;
}

void MessagesHubScreenState::openMessagesSearch() {
    if (!messagesSearchOpen_) {
        messagesSearchOpen_ = true;
        notify();
        // The field exists from the next frame on.
        const QPointer<MessagesHubScreenState> self(this);
        async::post([self] {
            if (self && self->isShown()) emit self->messagesSearchFocusRequested();
        });
        return;
    }
    emit messagesSearchFocusRequested();
}

void MessagesHubScreenState::closeMessagesSearch() {
    emit messagesSearchFocusDropped();
    if (!isShown() || !messagesSearchOpen_) return;
    messagesSearchOpen_ = false;
    notify();
}

void MessagesHubScreenState::clearOrHideMessagesSearch() {
    if (!messagesQuery_.isEmpty()) {
        messagesSearch_.clear();
        openMessagesSearch();
        return;
    }
    closeMessagesSearch();
}

Task<void> MessagesHubScreenState::openArchive() {
    const QPointer<MessagesHubScreenState> self(this);
    if (const auto open = messagesHubPages().openArchive) co_await open(view_);
    if (!self || !self->isShown()) co_return;
    co_await self->refreshAll();
}

Task<void> MessagesHubScreenState::toggleCompactMode() {
    const QPointer<MessagesHubScreenState> self(this);
    DesktopWindowService& window = DesktopWindowService::instance();
    if (window.isMessagesCompactMode()) co_await window.exitMessagesCompactMode();
    else co_await window.enterMessagesCompactMode();
    if (self && self->isShown()) self->notify();
}

Task<void> MessagesHubScreenState::onMenuAction(int action) {
    switch (action) {
        case 0: co_await createGroupChat(); break;
        case 1: co_await openUserSearch(); break;
        case 2: co_await openSavedMessages(); break;
        case 3: co_await openBlockedUsers(); break;
        case 4: co_await openMessagesSettingsSheet(); break;
        default: break;
    }
}

int MessagesHubScreenState::groupChatsCountForLabel() const {
    if (groupChatsTotal_ > 0) return int(groupChatsTotal_);
    return int(std::count_if(groupChatRows_.begin(), groupChatRows_.end(),
                             [this](const GroupChat& chat) { return !isGroupChatArchived(chat.id); }));
}

QString MessagesHubScreenState::toolbarLabel() const {
    return hubToolbarLabel(currentTab_, dialogSort_, groupChatsCountForLabel());
}

bool MessagesHubScreenState::isGroupChatArchived(qint64 chatId) const {
    return std::any_of(archive_.chat.begin(), archive_.chat.end(),
                       [&](const ArchivedGroupChat& entry) { return entry.id == chatId; });
}

HubBadgeCounts MessagesHubScreenState::badgeCounts() const {
    HubBadgeInputs in;
    in.dialogs = &dialogRows_;
    in.groupChats = &groupChatRows_;
    for (const FriendEntry& f : friends_) in.friendIds.insert(f.user.id);
    in.incomingRequests = friendsCounters_.incomingRequests;
    in.isSupport = [this](const PmDialog& d) { return isSupportDialog(d); };
    for (const ArchivedConversation& a : archive_.pm) in.archivedPeers.insert(a.id);
    for (const ArchivedGroupChat& a : archive_.chat) in.archivedChats.insert(a.id);
    return hubBadgeCounts(in);
}

QString MessagesHubScreenState::supportBadgeLabel() const { return supportBadgeText(supportBadge()); }

bool MessagesHubScreenState::messagesCompactMode() const {
    return DesktopWindowService::instance().isMessagesCompactMode();
}

bool MessagesHubScreenState::supportStaff() const {
    const std::optional<UserAccount>& account = UserSession::instance().current();
    return account && isSupportGroup(account->groupId);
}

void MessagesHubScreenState::onDialogListScroll(double remaining) {
    if (std::max(0.0, remaining) >= kNearEnd) {
        nearEndHeld_ = false;
        return;
    }
    if (nearEndHeld_ && clock::steadyNow() < nearEndRetryAt_) return;
    nearEndHeld_ = false;
    loadMoreDialogs();
}

Task<void> MessagesHubScreenState::onPinnedDialogsReordered(int from, int to, QList<qint64> shownPinIds) {
    if (from < 0 || to < 0 || from >= shownPinIds.size() || to >= shownPinIds.size() || from == to) co_return;
    // The shown pins leave out archived and support ones: move by the stored
    // positions of the rows, so hidden pins keep their place.
    const auto storedIndex = [this](qint64 id) {
        for (qsizetype i = 0; i < pins_.pmPeers.size(); ++i)
            if (pins_.pmPeers[i].peerId == id) return int(i);
        return -1;
    };
    const int storedFrom = storedIndex(shownPinIds[from]);
    const int storedTo = storedIndex(shownPinIds[to]);
    if (storedFrom < 0 || storedTo < 0) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    DialogPins pins = co_await DialogPins::movePmPeer(storedFrom, pinMoveTarget(storedFrom, storedTo));
    if (!self || !self->isShown()) co_return;
    pins_ = std::move(pins);
    notify();
}

void MessagesHubScreenState::setDialogSortIndex(int index) {
    const std::optional<MessageDialogSort> sort = sortAt(index);
    if (!sort) return;
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, sort]() -> Task<void> {
        if (self) co_await self->setDialogSort(*sort);
    });
}

QString MessagesHubScreenState::sortLabel(int index) const {
    const auto sort = sortAt(index);
    return sort ? translateText(messageDialogSortLabel(*sort)) : QString();
}

QString MessagesHubScreenState::sortMenuLabel(int index) const {
    const auto sort = sortAt(index);
    return sort ? translateText(messageDialogSortMenuLabel(*sort)) : QString();
}

void MessagesHubScreenState::runMenuAction(int action) {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, action]() -> Task<void> {
        if (self) co_await self->onMenuAction(action);
    });
}

void MessagesHubScreenState::openArchivePage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openArchive();
    });
}

void MessagesHubScreenState::toggleCompactModePage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->toggleCompactMode();
    });
}

void MessagesHubScreenState::moveShownPin(int from, int to, const QVariantList& shownPinIds) {
    QList<qint64> ids;
    for (const QVariant& id : shownPinIds) ids << qint64(id.toDouble());
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, from, to, ids]() -> Task<void> {
        if (self) co_await self->onPinnedDialogsReordered(from, to, ids);
    });
}

}  // namespace quorvinel
