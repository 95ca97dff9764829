// The loads of the conversation screen: the first load, the reload of the
// newest page, older pages while scrolling up, the merges and deletions,
// and the peer's row of the dialogs list.
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/messages/chat_records.h"
#include "core/messages/conversations_store.h"
#include "core/messages/open_conversations.h"

#include <QPointer>

#include <algorithm>
#include <chrono>

namespace quorvinel {
namespace {

constexpr int kNewestPageSize = 20;
constexpr int kOlderPageSize = 10;
constexpr int kMaxOlderPages = 12;
constexpr int kMaxWanted = 100;
constexpr int kLoadOlderWithin = 8;

}  // namespace

void PmDialogScreenState::start() {
    if (started_) return;
    started_ = true;
    peerAvatarUrl_ = normalizePeerAvatarUrl(peerAvatarUrl_);
    QPointer<PmDialogScreenState> self(this);
    launch([self, refresh = liveApi_.refreshDecorations]() -> Task<void> {
        try {
            co_await refresh();
        } catch (...) {
            // The built-in frames stand in.
        }
        if (self) self->rebuild();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadPeerProfile();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->loadFriendsRail();
    });
    OpenConversations::setOpenPmPeerId(peerId_);
    connect(&PmThreadEvents::instance(), &PmThreadEvents::happened, this, &PmDialogScreenState::onPmThreadEvent);
    clearDialogUnread(peerId_);
    launch([refresh = liveApi_.refreshDialogs]() -> Task<void> {
        try {
            co_await refresh();
        } catch (...) {
            // The hub's own refresh tries again.
        }
    });
    for (auto load : {&PmDialogScreenState::loadBlockState, &PmDialogScreenState::loadFriendState,
                      &PmDialogScreenState::loadCanInviteToGroupChat}) {
        launch([self, load]() -> Task<void> {
            if (self) co_await (self.data()->*load)();
        });
    }
    launch([self]() -> Task<void> {
        if (!self) co_return;
        co_await self->reloadLatest(true);
        if (self) self->positionAfterFirstLoad();
    });
    startPollTimer();
}

void PmDialogScreenState::retryLoad() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->reloadLatest(false);
    });
}

Task<void> PmDialogScreenState::reloadLatest(bool isFirstLoad) {
    const qint64 userId = signedInUserId();
    if (userId < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    const quint64 generation = ++loadGeneration_;
    isLoading_ = true;
    loadError_.reset();
    userScrolled_ = false;
    initialPositioningPending_ = true;
    rebuild();

    const int unread = std::max(0, unreadCount_);
    const int wanted = std::clamp(isFirstLoad && unread > 20 && unread <= kMaxWanted ? unread : 20, 20, kMaxWanted);
    std::exception_ptr failure;
    try {
        const PmThreadPage page = co_await fetchFirstPage(isFirstLoad, wanted, userId);
        // Of two overlapping loads the later one stands, whole.
        if (!self || generation != loadGeneration_) co_return;
        clearDialogUnread(peerId_);
        std::optional<qint64> target;
        if (isFirstLoad && unread >= 1 && unread <= kMaxWanted && page.items.size() >= unread) {
            target = page.items[unread - 1].id;
        }
        applyPeerTyping(page.typing);
        hasMoreOlder_ = page.hasMore.value_or(page.items.size() >= kNewestPageSize);
        list_.setMessagesIfChanged(page.items);
        list_.resetAfterCursor(page.nextAfterId);
        list_.raiseAfterCursor(list_.maxMessageId());
        list_.resetKnownIdsOffset();
        scrollTargetId_ = target;
        isAroundWindow_ = false;
        newestInView_ = !target.has_value();
        largestVisibleIndex_ = 0;
        rebuild();
        syncDialogRow(page.items);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != loadGeneration_) co_return;
    // The previous messages stay; the error shows in place of the list.
    if (failure) loadError_ = stripExceptionPrefix(failure);
    isLoading_ = false;
    if (!isFirstLoad) initialPositioningPending_ = false;
    rebuild();
}

Task<PmThreadPage> PmDialogScreenState::fetchFirstPage(bool markRead, int wanted, qint64 userId) {
    // Copies: the state may go while the pages load.
    const PmThreadFetcher fetch = fetchThread_;
    const qint64 peer = peerId_;
    QPointer<PmDialogScreenState> self(this);

    const PmThreadPage first = co_await fetch(peer, kNewestPageSize, markRead, 0, userId);
    QList<PmMessage> list = first.items;
    bool more = first.hasMore.value_or(first.items.size() >= kNewestPageSize);
    PmTypingState typing = first.typing;
    for (int i = 0; i < kMaxOlderPages && self && list.size() < wanted && more && !list.isEmpty(); ++i) {
        const qint64 before = list.last().id;
        if (before <= 0) break;
        const PmThreadPage older = co_await fetch(peer, kOlderPageSize, false, before, userId);
        if (older.items.isEmpty()) {
            more = false;
            break;
        }
        list = PmMessageList::mergeOlderPage(list + older.items);
        more = older.hasMore.value_or(older.items.size() >= kOlderPageSize);
        typing = older.typing;
    }
    PmThreadPage page;
    page.items = list;
    page.typing = typing;
    page.hasMore = more;
    page.nextAfterId = first.nextAfterId;
    co_return page;
}

void PmDialogScreenState::positionAfterFirstLoad() {
    if (scrollTargetId_ && *scrollTargetId_ > 0) {
        // The first unread message is jumped to like a found one: the view
        // scrolls to it, then finishJumpToMessage highlights it for 2 s and
        // ends the positioning.
        launch([self = QPointer(this), id = *scrollTargetId_]() -> Task<void> {
            if (self) co_await self->jumpToMessage(id);
        });
        return;
    }
    initialPositioningPending_ = false;
    rebuild();
}

Task<void> PmDialogScreenState::loadOlderMessages() {
    const qint64 userId = signedInUserId();
    if (isLoadingOlder_ || !hasMoreOlder_ || list_.isEmpty() || userId < 1) co_return;
    QPointer<PmDialogScreenState> self(this);
    const quint64 generation = loadGeneration_;
    isLoadingOlder_ = true;
    rebuild();
    try {
        const PmThreadPage page = co_await fetchThread_(peerId_, kOlderPageSize, false, list_.oldestMessageId(), userId);
        // A reload meanwhile replaced the window this page was behind.
        if (self && generation == loadGeneration_) {
            if (page.items.isEmpty() || !list_.appendOlderMessages(page.items)) {
                hasMoreOlder_ = false;
            } else {
                hasMoreOlder_ = page.hasMore.value_or(page.items.size() >= kOlderPageSize);
            }
        }
    } catch (...) {
        // The next scroll tries again.
    }
    if (!self) co_return;
    isLoadingOlder_ = false;
    rebuild();
}

void PmDialogScreenState::onItemPositionsChanged(const QList<PmItemPosition>& positions) {
    int largest = -1;
    bool newestVisible = false;
    for (const PmItemPosition& p : positions) {
        if (p.leading < 1 && p.trailing > 0) {
            largest = std::max(largest, p.index);
            if (p.index == 0) newestVisible = true;
        }
    }
    if (!isLoading_ && !isLoadingOlder_ && !initialPositioningPending_ && !isAroundWindow_ && hasMoreOlder_ &&
        userScrolled_ && !list_.isEmpty() && largest >= 0 && list_.size() - largest - 1 <= kLoadOlderWithin) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->loadOlderMessages();
        });
    }
    const bool newest = !isAroundWindow_ && newestVisible;
    const int shownLargest = largest >= 0 ? largest : largestVisibleIndex_;
    if (newest != newestInView_ || shownLargest != largestVisibleIndex_) {
        newestInView_ = newest;
        largestVisibleIndex_ = shownLargest;
        if (newest) {
            isAroundWindow_ = false;
            scrollTargetId_.reset();
        }
        rebuild();
    }
}

void PmDialogScreenState::reportVisibleRange(int first, int last) {
    QList<PmItemPosition> positions;
    if (first >= 0 && last >= first) {
        for (int i = first; i <= last; ++i) positions << PmItemPosition{i, 0.5, 0.5};
    }
    onItemPositionsChanged(positions);
}

void PmDialogScreenState::markUserScrolled() { userScrolled_ = true; }

bool PmDialogScreenState::mergeNewerMessages(const QList<PmMessage>& items) {
    if (!list_.mergeNewerMessages(items, pendingPlaceholderIds)) return false;
    rebuild();
    return true;
}

bool PmDialogScreenState::applyDeletedIds(const QList<qint64>& ids) {
    if (ids.isEmpty()) return false;
    const QSet<qint64> gone(ids.begin(), ids.end());
    bool changed = list_.removeIds(gone);
    const auto clear = [&](auto& field, auto idOf) {
        if (field && gone.contains(idOf(*field))) {
            field.reset();
            changed = true;
        }
    };
    clear(replyTarget, [](const PmMessage& m) { return m.id; });
    clear(editTarget, [](const PmMessage& m) { return m.id; });
    clear(highlightedMessageId, [](qint64 id) { return id; });
    clear(scrollTargetId_, [](qint64 id) { return id; });
    if (!changed) return false;
    list_.resetKnownIdsOffset();
    rebuild();
    return true;
}

void PmDialogScreenState::applyLocalEdit(qsizetype index, const PmMessage& copy) {
    if (index >= 0 && index < list_.size()) {
        QList<PmMessage> messages = list_.messages();
        messages[index] = copy;
        list_.setMessages(std::move(messages));
    }
    editTarget.reset();
    rebuild();
}

void PmDialogScreenState::clearDialogUnread(qint64 peerId) { ConversationsStore::instance().markDialogRead(peerId); }

void PmDialogScreenState::syncDialogRow(const QList<PmMessage>& list) {
    const PmMessage* newest = nullptr;
    for (const PmMessage& m : list) {
        if (m.isDeleted) continue;
        if (!newest || m.date > newest->date || (m.date == newest->date && m.id > newest->id)) newest = &m;
    }
    if (newest) putDialogRow(*newest);
}

void PmDialogScreenState::putDialogRow(const PmMessage& message) {
    if (message.isDeleted) return;
    std::optional<QString> avatar;
    if (peerProfile) avatar = siteUrlWithAvatarCacheBust(peerProfile->avatarUrl);
    if (!avatar) avatar = peerAvatarUrl_;
    const std::optional<qint64> group = peerProfile ? std::optional(peerProfile->groupId) : peerGroupId_;
    ConversationsStore::instance().upsertDialog(avatar, message.date, message.text, peerName_, group, peerId_,
                                                peerProfile);
}

}  // namespace quorvinel
