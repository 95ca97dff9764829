// Keeping the open conversation current: the one-second poll with its
// full page every 15th tick and the peer's profile every 20th, the peer's
// typing state, the own typing state sent to the server, and the side loads
// (block state, friendship, whether the peer can be invited to a chat).
#include "messages/pm/pm_dialog_screen_state.h"

#include "core/async/async.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/messages/conversations_store.h"
#include "core/messages/pm_report_requests.h"
#include "core/net/site_url_normalisation.h"
#include "core/profile/user_profile_fetch.h"
#include "core/texts/translate.h"

#include <QPointer>

#include <chrono>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

constexpr auto kPollInterval = 1s;
constexpr int kFullPageEvery = 15;
constexpr int kProfileEvery = 20;
constexpr qint64 kTypingResendMs = 3000;
constexpr qint64 kTypingShownMs = 6000;
constexpr qint64 kTypingDeadlineSlackMs = 500;
constexpr qint64 kEventPollGapMs = 350;
constexpr qint64 kInviteCacheMs = 120000;

PmDialogLiveApi& liveApiForTesting() {
    static PmDialogLiveApi api;
    return api;
}

// Whether the signed-in user manages a group chat the peer could join,
// shared by every conversation for two minutes.
struct GroupChatInviteCache {
    qint64 userId = 0;
    bool result = false;
    std::optional<qint64> atMs;
};

GroupChatInviteCache& inviteCache() {
    static GroupChatInviteCache cache;
    return cache;
}

}  // namespace

void PmDialogScreenState::setLiveApiForTesting(PmDialogLiveApi api) { liveApiForTesting() = std::move(api); }

void PmDialogScreenState::resetGroupChatInviteCacheForTesting() { inviteCache() = {}; }

void PmDialogScreenState::initLiveApi() {
    const PmDialogLiveApi& fake = liveApiForTesting();
    PmDialogLiveApi& api = liveApi_;
    api.getThreadAfter = fake.getThreadAfter ? fake.getThreadAfter : &MessagesApi::getPmThreadAfter;
    api.setTyping = fake.setTyping ? fake.setTyping : &MessagesApi::setPmTyping;
    api.sendPm = fake.sendPm ? fake.sendPm : &MessagesApi::sendPm;
    api.editMessage = fake.editMessage ? fake.editMessage : &MessagesApi::editPmMessage;
    api.sendRecommendation = fake.sendRecommendation
                                 ? fake.sendRecommendation
                                 : [](qint64 peer, QList<qint64> ids, QString nonce, qint64 user) {
                                       return MessagesApi::sendAnimeRecommendation(QStringLiteral("pm"), peer,
                                                                                   std::move(ids), std::move(nonce),
                                                                                   user);
                                   };
    api.fetchLatest = fake.fetchLatest ? fake.fetchLatest : &fetchLatestPmMessages;
    api.getBlockState = fake.getBlockState ? fake.getBlockState : &MessagesApi::getPmBlockState;
    api.getFriendState = fake.getFriendState ? fake.getFriendState : &FriendsApi::getFriendState;
    api.fetchProfile = fake.fetchProfile ? fake.fetchProfile : [](qint64 id) { return fetchUserProfileById(id); };
    api.getGroupChats = fake.getGroupChats ? fake.getGroupChats : [](qint64 user) {
        return MessagesApi::getGroupChats(100, 0, user, QStringLiteral("standard"));
    };
    api.refreshDecorations = fake.refreshDecorations ? fake.refreshDecorations : []() {
        return ProfileDecorCatalog::refresh(false);
    };
    api.refreshDialogs = fake.refreshDialogs ? fake.refreshDialogs : []() {
        return ConversationsStore::instance().refreshDialogs(false);
    };
    api.reportUser = fake.reportUser ? fake.reportUser : &reportPmUser;
    api.getThreadAround = fake.getThreadAround ? fake.getThreadAround : &MessagesApi::getPmThreadAround;
    api.getFriendsList = fake.getFriendsList ? fake.getFriendsList : [](int limit, qint64 user, int start) {
        return FriendsApi::getFriendsList(limit, user, start);
    };
    api.getGroupChatInfo = fake.getGroupChatInfo ? fake.getGroupChatInfo : &MessagesApi::getGroupChatInfo;
    api.joinGroupChat = fake.joinGroupChat ? fake.joinGroupChat : &MessagesApi::joinGroupChat;
}

std::optional<QString> normalizePeerAvatarUrl(const std::optional<QString>& value) {
    if (!value) return std::nullopt;
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || trimmed.compare(u"null", Qt::CaseInsensitive) == 0 ||
        trimmed.compare(u"none", Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    const QString media = normalizeMediaUrl(*value);
    if (media.trimmed().isEmpty()) return std::nullopt;
    return siteUrlWithAvatarCacheBust(media);
}

// ---- the poll

void PmDialogScreenState::startPollTimer() {
    tickCount_ = 0;
    pollTimer_.start(kPollInterval, [self = QPointer(this)]() {
        if (!self) return;
        launch([self]() -> Task<void> {
            if (self) co_await self->onPollTick();
        });
    });
}

Task<void> PmDialogScreenState::onPollTick() {
    QPointer<PmDialogScreenState> self(this);
    const int tick = ++tickCount_;
    co_await pollThread(tick % kFullPageEvery == 0, false);
    if (!self) co_return;
    expirePeerTyping();
    if (tickCount_ % kProfileEvery == 0) co_await loadPeerProfile();
}

Task<void> PmDialogScreenState::pollThread(bool forceFull, bool fullIfNothingNew) {
    const qint64 userId = signedInUserId();
    if (isPolling_ || outbox_->isSending || !outbox_->entries.isEmpty() || savingEdit_ || userId < 1) co_return;
    isPolling_ = true;
    QPointer<PmDialogScreenState> self(this);
    // Copies: the state may go while a page loads.
    const PmDialogLiveApi api = liveApi_;
    const PmThreadFetcher fetch = fetchThread_;
    const qint64 peer = peerId_;
    try {
        qint64 after = list_.afterIdCursor();
        if (after < 1 && list_.maxMessageId() > 0) {
            list_.raiseAfterCursor(list_.maxMessageId());
            after = list_.afterIdCursor();
        }
        const bool markRead = !isAroundWindow_ && newestInView_ && !initialPositioningPending_;
        bool deletedChanged = false;
        bool full = forceFull || after < 1;
        if (!full) {
            const PmThreadPage page = co_await api.getThreadAfter(after, list_.knownIdsForPoll(), markRead, peer, userId);
            if (!self) co_return;
            list_.raiseAfterCursor(page.nextAfterId);
            const bool typingChanged = applyPeerTyping(page.typing);
            deletedChanged = applyDeletedIds(page.deletedIds);
            if (deletedChanged) {
                syncDialogRow();
                if (list_.isEmpty()) launch([]() { return ConversationsStore::instance().refreshDialogs(true); });
            }
            if (isAroundWindow_) {
                if (typingChanged || deletedChanged) rebuild();
            } else if (!page.items.isEmpty()) {
                if (markRead) clearDialogUnread(peer);
                const bool merged = mergeNewerMessages(page.items);
                if (merged) syncDialogRow();
                if (merged || deletedChanged || typingChanged) rebuild();
            } else if (!fullIfNothingNew) {
                if (deletedChanged || typingChanged) rebuild();
            } else {
                full = true;
            }
        }
        if (full && !isAroundWindow_) {
            const PmThreadPage page = co_await fetch(peer, 20, markRead, 0, userId);
            if (!self) co_return;
            list_.raiseAfterCursor(page.nextAfterId);
            const bool typingChanged = applyPeerTyping(page.typing);
            if (markRead) clearDialogUnread(peer);
            const bool merged = mergeNewerMessages(page.items);
            if (merged) syncDialogRow();
            if (merged || typingChanged || deletedChanged) rebuild();
        }
    } catch (...) {
        // The next tick tries again.
    }
    if (self) isPolling_ = false;
}

void PmDialogScreenState::onPmThreadEvent(qint64 peerId) {
    if (peerId != peerId_) return;
    const qint64 now = clock::nowMs();
    if (lastEventPollAtMs_ && now - *lastEventPollAtMs_ < kEventPollGapMs) return;
    lastEventPollAtMs_ = now;
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->pollThread(false, true);
    });
}

// ---- the peer's typing state

bool PmDialogScreenState::applyPeerTyping(const PmTypingState& typing) {
    const qint64 nowMs = clock::nowMs();
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs);
    const bool shown = typing.isTyping && (typing.userId < 1 || typing.userId == peerId_);
    std::optional<QDateTime> until;
    std::optional<QString> name;
    if (shown) {
        until = typing.expiresAt.value_or(now.addMSecs(kTypingShownMs));
        name = typing.name.trimmed().isEmpty() ? peerName_ : typing.name.trimmed();
    }
    const bool wasShown = peerTypingUntil && now < *peerTypingUntil;
    const bool changed = shown != wasShown ||
                         (shown && wasShown && std::abs(until->msecsTo(*peerTypingUntil)) > kTypingDeadlineSlackMs) ||
                         name.value_or(QString()) != peerTypingName_.value_or(QString());
    peerTypingUntil = until;
    peerTypingName_ = name;
    return changed;
}

void PmDialogScreenState::expirePeerTyping() {
    if (!peerTypingUntil || QDateTime::fromMSecsSinceEpoch(clock::nowMs()) < *peerTypingUntil) return;
    peerTypingUntil.reset();
    peerTypingName_.reset();
    rebuild();
}

QString PmDialogScreenState::typingText() const {
    if (!peerTypingNow()) return {};
    return translateText(QStringLiteral("печатает"));
}

// ---- the own typing state

bool PmDialogScreenState::canSendTyping() const {
    return signedInUserId() > 0 && !isSelfDialog() && !sendingBlocked() && !editTarget && !savingEdit_ &&
           !composerText.trimmed().isEmpty();
}

void PmDialogScreenState::onComposerChanged() {
    if (canSendTyping() && composerFocused_) {
        if (typingSent_ && typingSentAtMs_ && clock::nowMs() - *typingSentAtMs_ < kTypingResendMs) return;
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->sendTypingState(true);
        });
    } else if (typingSent_) {
        launch([self = QPointer(this)]() -> Task<void> {
            if (self) co_await self->sendTypingState(false);
        });
    }
}

void PmDialogScreenState::onComposerFocusChanged(bool focused) {
    if (focused) {
        onComposerChanged();
        return;
    }
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->sendTypingState(false, true);
    });
}

void PmDialogScreenState::setComposerFocused(bool focused) {
    if (focused == composerFocused_) return;
    composerFocused_ = focused;
    onComposerFocusChanged(focused);
    emit stateChanged();
}

Task<void> PmDialogScreenState::sendTypingState(bool typing, bool force) {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    if (typing && !(canSendTyping() && composerFocused_)) co_return;
    if (!typing && !typingSent_ && !force) co_return;
    const qint64 now = clock::nowMs();
    if (typing && !force && typingSent_ && typingSentAtMs_ && now - *typingSentAtMs_ < kTypingResendMs) co_return;
    // A "stopped" goes even while a "typing" is on its way.
    if (typing && isSendingTyping_) co_return;
    typingSent_ = typing;
    typingSentAtMs_ = typing ? std::optional<qint64>(now) : std::nullopt;
    isSendingTyping_ = true;
    QPointer<PmDialogScreenState> self(this);
    const auto setTyping = liveApi_.setTyping;
    try {
        co_await setTyping(peerId_, typing, userId);
    } catch (...) {
        // The next change or tick says it again.
    }
    if (self) isSendingTyping_ = false;
}

// ---- side loads

Task<void> PmDialogScreenState::loadPeerProfile() {
    if (isLoadingPeerProfile_) co_return;
    isLoadingPeerProfile_ = true;
    QPointer<PmDialogScreenState> self(this);
    const auto fetch = liveApi_.fetchProfile;
    try {
        const UserProfile profile = co_await fetch(peerId_);
        if (!self) co_return;
        if (!profile.name.trimmed().isEmpty()) peerName_ = profile.name;
        if (std::optional<QString> avatar = siteUrlWithAvatarCacheBust(profile.avatarUrl)) peerAvatarUrl_ = avatar;
        else if (std::optional<QString> normalized = normalizePeerAvatarUrl(profile.avatarUrl)) peerAvatarUrl_ = normalized;
        peerProfile = profile;
        emit inputsChanged();
        rebuild();
    } catch (...) {
        // The next twentieth tick tries again.
    }
    if (self) isLoadingPeerProfile_ = false;
}

Task<void> PmDialogScreenState::loadBlockState() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    QPointer<PmDialogScreenState> self(this);
    const auto get = liveApi_.getBlockState;
    try {
        const PmBlockState state = co_await get(peerId_, userId);
        if (!self) co_return;
        blockedByMe = state.blockedByMe;
        blockedMe = state.blockedMe;
        rebuild();
    } catch (...) {
    }
}

Task<void> PmDialogScreenState::loadFriendState() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    QPointer<PmDialogScreenState> self(this);
    isLoadingFriendState_ = true;
    rebuild();
    const auto get = liveApi_.getFriendState;
    try {
        const FriendshipState state = co_await get(peerId_, userId);
        if (!self) co_return;
        friendState_ = state;
    } catch (...) {
    }
    if (!self) co_return;
    isLoadingFriendState_ = false;
    rebuild();
}

Task<void> PmDialogScreenState::loadCanInviteToGroupChat() {
    const qint64 userId = signedInUserId();
    if (userId < 1 || isSelfDialog()) co_return;
    const GroupChatInviteCache& cached = inviteCache();
    if (cached.atMs && cached.userId == userId && clock::nowMs() - *cached.atMs < kInviteCacheMs) {
        canInviteToGroupChat_ = cached.result;
        isCheckingGroupChats_ = false;
        rebuild();
        co_return;
    }
    QPointer<PmDialogScreenState> self(this);
    isCheckingGroupChats_ = true;
    rebuild();
    const auto get = liveApi_.getGroupChats;
    try {
        const QList<GroupChat> chats = co_await get(userId);
        const bool result = std::any_of(chats.cbegin(), chats.cend(), [](const GroupChat& chat) {
            return (chat.myRole == 1 || chat.myRole == 2) && !chat.isEveningChat() && !chat.myBlocked;
        });
        inviteCache() = GroupChatInviteCache{userId, result, clock::nowMs()};
        if (self) canInviteToGroupChat_ = result;
    } catch (...) {
    }
    if (!self) co_return;
    isCheckingGroupChats_ = false;
    rebuild();
}

}  // namespace quorvinel
