// The hub's loads: the two conversation lists page by page, the friends,
// the archive, the peers' details and the completion of pinned entries.

#include "core/api/api_failure_texts.h"
#include "core/messages/conversations_store.h"
#include "core/session/user_session.h"
#include "messages/hub/hub_lists.h"
#include "messages/hub/messages_hub_screen_state.h"

#include <QSet>

namespace quorvinel {
namespace {

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// The avatar with the cache-bust suffix, else as it is.
std::optional<QString> bustedAvatar(const std::optional<QString>& url) {
    if (auto busted = siteUrlWithAvatarCacheBust(url)) return busted;
    return url;
}

}  // namespace

bool MessagesHubScreenState::applyDialogRows(const QList<PmDialog>& loaded) {
    const QList<PmDialog> rows = withoutHiddenDialogs(loaded);
    const QString signature = dialogsSignature(rows);
    if (signature == dialogsSignature_) return false;
    dialogsSignature_ = signature;
    dialogRows_ = rows;
    ConversationsStore::instance().replaceDialogs(rows);
    return true;
}

bool MessagesHubScreenState::applyGroupChatRows(const QList<GroupChat>& rows) {
    const QString signature = groupChatsSignature(rows);
    if (signature == groupChatsSignature_) return false;
    groupChatsSignature_ = signature;
    groupChatRows_ = rows;
    ConversationsStore::instance().replaceGroupChats(rows);
    return true;
}

Task<void> MessagesHubScreenState::loadDialogs(bool reset) {
    const qint64 userId = activeUserId();
    if (userId <= 0 || !isShown()) co_return;
    // A next page waits for a first page under way: it would move the
    // generation on, the first page's end would be dropped and its loading
    // flag never cleared.
    if (!reset && (dialogsLoadingMore_ || !dialogsHasMore_ || dialogsLoading_)) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const quint64 gen = ++dialogsGeneration_;
    if (reset) {
        dialogsLoading_ = true;
        dialogsError_.reset();
        dialogsHasMore_ = true;
        dialogsLoadingMore_ = false;
    } else {
        dialogsLoadingMore_ = true;
    }
    notify();
    const int start = reset ? 0 : int(dialogRows_.size());
    std::exception_ptr failure;
    try {
        const QList<PmDialog> page =
            co_await api().getPmDialogs(kPageSize, start, userId, dialogSortModeText(dialogSort_));
        if (!self || !self->stillFor(userId) || gen != self->dialogsGeneration_) co_return;
        const QList<PmDialog> rows = reset ? page : appendDialogPage(dialogRows_, page);
        applyDialogRows(rows);
        dialogsHasMore_ = page.size() >= kPageSize;
        // The whole list without a deleted dialog: the server let it go.
        if (!dialogsHasMore_) releaseHiddenDialogsMissingFrom(rows);
        notify();
        // A dialog deleted here stays out of the other lists too.
        const QList<PmDialog> shown = withoutHiddenDialogs(rows);
        ConversationsStore::instance().mergeDialogs(shown);
        launch([self, shown]() -> Task<void> {
            if (self) co_await self->resolvePeerDetails(shown);
        });
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->stillFor(userId) || gen != self->dialogsGeneration_) co_return;
    if (failure && reset) dialogsError_ = apiErrorMessage(failure, QStringLiteral("загрузить сообщения"));
    if (failure && !reset) {
        toast(apiErrorMessage(failure, QStringLiteral("загрузить ещё сообщения")));
        nearEndHeld_ = true;
        nearEndRetryAt_ = clock::steadyNow() + kNearEndRetry;
    }
    if (reset) dialogsLoading_ = false;
    else dialogsLoadingMore_ = false;
    notify();
}

Task<void> MessagesHubScreenState::loadGroupChats(bool reset) {
    const qint64 userId = activeUserId();
    if (userId <= 0 || !isShown()) co_return;
    // As for the dialogs: never over a first page under way.
    if (!reset && (groupChatsLoadingMore_ || !groupChatsHasMore_ || groupChatsLoading_)) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const quint64 gen = ++groupChatsGeneration_;
    if (reset) {
        groupChatsLoading_ = true;
        groupChatsError_.reset();
        groupChatsHasMore_ = true;
        groupChatsLoadingMore_ = false;
    } else {
        groupChatsLoadingMore_ = true;
    }
    notify();
    const int start = reset ? 0 : int(groupChatRows_.size());
    Task<GroupChatCounters> countersRead = api().getGroupChatCounters(userId);
    Task<QList<GroupChat>> pageRead =
        api().getGroupChats(kPageSize, start, userId, dialogSortModeText(dialogSort_));
    std::exception_ptr failure;
    std::optional<GroupChatCounters> counters;
    std::optional<QList<GroupChat>> page;
    // Both are awaited before either failure counts, so none is left unseen.
    try {
        counters = co_await countersRead;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        page = co_await pageRead;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    if (!self || !self->stillFor(userId) || gen != self->groupChatsGeneration_) co_return;
    if (!failure) {
        const QList<GroupChat> rows = reset ? *page : appendGroupChatPage(groupChatRows_, *page);
        applyGroupChatRows(rows);
        groupChatCreateLimit_ = counters->createLimit;
        groupChatsCreated_ = counters->createdCount;
        groupChatsTotal_ = counters->totalCount.value_or(rows.size());
        groupChatsHasMore_ = page->size() >= kPageSize;
        ConversationsStore::instance().mergeGroupChats(rows);
    } else if (reset) {
        groupChatsError_ = apiErrorMessage(failure, QStringLiteral("загрузить беседы"));
    } else {
        toast(apiErrorMessage(failure, QStringLiteral("загрузить ещё беседы")));
        chatsNearEndHeld_ = true;
        chatsNearEndRetryAt_ = clock::steadyNow() + kNearEndRetry;
    }
    if (reset) groupChatsLoading_ = false;
    else groupChatsLoadingMore_ = false;
    notify();
}

Task<void> MessagesHubScreenState::loadFriends(bool silent) {
    const qint64 userId = activeUserId();
    if (userId <= 0 || !isShown()) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    const quint64 gen = ++friendsGeneration_;
    if (!silent) {
        friendsLoading_ = true;
        friendsError_.reset();
        notify();
    }
    Task<FriendsCounters> countersRead = api().getFriendsCounters(userId);
    Task<PagedResult<FriendEntry>> listRead = api().getFriendsList(100, userId, 0);
    Task<FriendSettings> settingsRead = api().getFriendSettings(userId);
    Task<PagedResult<UserPost>> feedRead = api().getFriendsFeed(60, 0, userId, FriendsFeedQuery{});
    Task<FriendStorySeenStore::SeenMap> seenRead = api().loadStorySeen(userId);
    std::exception_ptr failure;
    std::optional<FriendsCounters> counters;
    std::optional<PagedResult<FriendEntry>> page;
    std::optional<PagedResult<UserPost>> feed;
    std::optional<FriendSettings> settings;
    FriendStorySeenStore::SeenMap seen;
    try {
        counters = co_await countersRead;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        page = co_await listRead;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        settings = co_await settingsRead;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        feed = co_await feedRead;
    } catch (...) {
        if (!failure) failure = std::current_exception();
    }
    try {
        seen = co_await seenRead;
    } catch (...) {
        // The stamps never fail a load: every story counts as unseen.
    }
    // Only the newest load may change the friends or end the loading flag.
    if (!self || !self->stillFor(userId) || gen != self->friendsGeneration_) co_return;
    if (!failure) {
        friendsCounters_ = *counters;
        friends_ = page->items;
        friendsSignature_ = friendsSignature(friends_, friendsCounters_, clock::localNow());
        friendFeedPosts_ = postsOfFriends(feed->items, friends_);
        friendStorySeen_ = std::move(seen);
        friendSettings_ = *settings;
        friendSettingsLoaded_ = true;
        friendsError_.reset();
    } else {
        friendsError_ = apiErrorMessage(failure, QStringLiteral("загрузить друзей"));
    }
    friendsLoading_ = false;
    notify();
}

Task<void> MessagesHubScreenState::reloadArchive() {
    const QPointer<MessagesHubScreenState> self(this);
    try {
        MessagesArchive archive = co_await MessagesArchive::load();
        if (!self || !self->isShown()) co_return;
        if (archive == archive_) co_return;
        archive_ = std::move(archive);
        notify();
    } catch (...) {
        // The archive is a local store; a failed read keeps the one held.
    }
}

Task<void> MessagesHubScreenState::refreshAll() {
    const QPointer<MessagesHubScreenState> self(this);
    Task<void> archive = reloadArchive();
    Task<void> dialogs = loadDialogs(true);
    Task<void> chats = loadGroupChats(true);
    Task<void> friends = loadFriends(false);
    co_await archive;
    co_await dialogs;
    co_await chats;
    co_await friends;
}

void MessagesHubScreenState::cachePeerDetails(const PmDialog& record) {
    const qint64 id = record.peerId;
    if (record.peer) {
        peerProfiles_.insert(id, *record.peer);
        peerGroupIds_.insert(id, record.peer->groupId);
        std::optional<QString> avatar = bustedAvatar(record.peer->avatarUrl);
        peerAvatarUrls_.insert(id, avatar ? avatar : record.avatar);
    }
    if (record.peerGroupId) peerGroupIds_.insert(id, *record.peerGroupId);
    if (hasText(record.avatar)) peerAvatarUrls_.insert(id, record.avatar);
}

Task<void> MessagesHubScreenState::resolvePeerDetails(QList<PmDialog> records) {
    if (resolvingPeers_ || !isShown()) co_return;
    const QPointer<MessagesHubScreenState> self(this);
    QList<PmDialog> needing;
    for (const PmDialog& record : records) {
        if (record.peerId < 1) continue;
        cachePeerDetails(record);
        const bool complete = peerProfiles_.contains(record.peerId) && peerGroupIds_.contains(record.peerId) &&
                              hasText(peerAvatarUrls_.value(record.peerId));
        if (!complete) needing << record;
    }
    if (needing.isEmpty()) co_return;
    resolvingPeers_ = true;
    try {
        co_await fetchPeerProfiles(std::move(needing));
    } catch (...) {
    }
    if (!self) co_return;
    resolvingPeers_ = false;
    if (isShown()) notify();
}

Task<void> MessagesHubScreenState::fetchPeerProfiles(QList<PmDialog> records) {
    const QPointer<MessagesHubScreenState> self(this);
    QList<qint64> ids;
    QSet<qint64> seen;
    for (const PmDialog& record : records) {
        if (record.peerId < 1) continue;
        cachePeerDetails(record);
        const qint64 id = record.peerId;
        const bool fetch = !peerProfiles_.contains(id) || (!record.peerGroupId && !peerGroupIds_.contains(id)) ||
                           (!hasText(peerAvatarUrls_.value(id)) && !hasText(record.avatar));
        if (fetch && !seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    // Batches one after another, the peers of a batch side by side.
    for (qsizetype first = 0; first < ids.size(); first += kPeerBatch) {
        const QList<qint64> batch = ids.mid(first, kPeerBatch);
        std::vector<Task<UserProfile>> fetches;
        fetches.reserve(size_t(batch.size()));
        for (qint64 id : batch) fetches.push_back(api().fetchUserProfileById(id));
        // Every fetch is awaited, also when the hub went meanwhile, so no
        // failure is left unseen.
        std::vector<std::optional<UserProfile>> profiles(fetches.size());
        for (size_t i = 0; i < fetches.size(); ++i) {
            try {
                profiles[i] = co_await fetches[i];
            } catch (...) {
            }
        }
        if (!self) co_return;
        for (size_t i = 0; i < profiles.size(); ++i) {
            if (!profiles[i]) continue;
            const UserProfile& profile = *profiles[i];
            const qint64 id = batch[qsizetype(i)];
            peerProfiles_.insert(id, profile);
            peerGroupIds_.insert(id, profile.groupId);
            if (!peerAvatarUrls_.value(id)) peerAvatarUrls_.insert(id, bustedAvatar(profile.avatarUrl));
        }
        if (!self->isShown()) co_return;
    }
}

Task<void> MessagesHubScreenState::loadPins() {
    const QPointer<MessagesHubScreenState> self(this);
    DialogPins pins = co_await DialogPins::load();
    if (!self || !self->isShown()) co_return;
    pins_ = std::move(pins);
    notify();
    co_await completePinnedEntries();
}

Task<void> MessagesHubScreenState::loadRecentPeers() {
    const QPointer<MessagesHubScreenState> self(this);
    QList<RecentPmUser> users = co_await RecentPmUsersStore::load();
    if (!self || !self->isShown()) co_return;
    recentPeers_ = std::move(users);
    notify();
}

Task<std::optional<PinnedPmPeer>> MessagesHubScreenState::completedPeer(PinnedPmPeer entry, qint64 userId) {
    Q_UNUSED(userId);
    const QPointer<MessagesHubScreenState> self(this);
    UserProfile profile;
    try {
        profile = co_await api().fetchUserProfileById(entry.peerId);
    } catch (...) {
        co_return std::nullopt;
    }
    if (!self) co_return std::nullopt;
    peerProfiles_.insert(entry.peerId, profile);
    peerGroupIds_.insert(entry.peerId, profile.groupId);
    if (auto busted = siteUrlWithAvatarCacheBust(profile.avatarUrl)) peerAvatarUrls_.insert(entry.peerId, busted);
    else if (profile.avatarUrl) peerAvatarUrls_.insert(entry.peerId, profile.avatarUrl);
    PinnedPmPeer done = entry;
    if (done.name.isEmpty()) done.name = profile.name;
    if (!hasText(done.avatarUrl)) done.avatarUrl = siteUrlWithAvatarCacheBust(profile.avatarUrl);
    if (!done.groupId) done.groupId = profile.groupId;
    co_return done;
}

Task<std::optional<PinnedGroupChat>> MessagesHubScreenState::completedChat(PinnedGroupChat entry, qint64 userId) {
    const auto fill = [&entry](const GroupChat& chat) {
        PinnedGroupChat done = entry;
        if (done.title.trimmed().isEmpty()) done.title = chat.title;
        if (!hasText(done.avatarUrl)) done.avatarUrl = siteUrlWithAvatarCacheBust(chat.avatar);
        return done;
    };
    const auto held = std::find_if(groupChatRows_.begin(), groupChatRows_.end(),
                                   [&](const GroupChat& chat) { return chat.id == entry.chatId; });
    if (held != groupChatRows_.end()) co_return fill(*held);
    // The evening chat is never fetched by id; a pin knows it by its name.
    const QString name = entry.title.trimmed().toLower();
    if (name == u"вечерний чатик" || name == u"вечерний чат" || userId <= 0) co_return std::nullopt;
    try {
        const GroupChat chat = co_await api().getGroupChatInfo(entry.chatId, userId);
        co_return fill(chat);
    } catch (...) {
        co_return std::nullopt;
    }
}

Task<void> MessagesHubScreenState::completePinnedEntries() {
    const QPointer<MessagesHubScreenState> self(this);
    co_await completePinnedPeers(activeUserId());
    if (!self || !self->isShown()) co_return;
    co_await completePinnedChats(activeUserId());
}

// Completed entries replace the entries of the same id in the pins held
// then, so a pin toggled meanwhile is kept.
Task<void> MessagesHubScreenState::completePinnedPeers(qint64 userId) {
    const QPointer<MessagesHubScreenState> self(this);
    const QList<PinnedPmPeer> entries = pins_.pmPeers;
    QHash<qint64, PinnedPmPeer> completed;
    bool needed = false;
    for (const PinnedPmPeer& entry : entries) {
        if (entry.groupId && hasText(entry.avatarUrl) && peerProfiles_.contains(entry.peerId)) continue;
        needed = true;
        const std::optional<PinnedPmPeer> done = co_await completedPeer(entry, userId);
        if (!self) co_return;
        if (done) completed.insert(entry.peerId, *done);
    }
    if (!needed || !isShown()) co_return;
    DialogPins pins = pins_;
    for (PinnedPmPeer& entry : pins.pmPeers) entry = completed.value(entry.peerId, entry);
    pins_ = pins;
    notify();
    co_await savePins(std::move(pins));
}

Task<void> MessagesHubScreenState::completePinnedChats(qint64 userId) {
    const QPointer<MessagesHubScreenState> self(this);
    const QList<PinnedGroupChat> entries = pins_.groupChats;
    QHash<qint64, PinnedGroupChat> completed;
    bool needed = false;
    for (const PinnedGroupChat& entry : entries) {
        if (!entry.title.trimmed().isEmpty() && hasText(entry.avatarUrl)) continue;
        needed = true;
        const std::optional<PinnedGroupChat> done = co_await completedChat(entry, userId);
        if (!self) co_return;
        if (done) completed.insert(entry.chatId, *done);
    }
    if (!needed || !isShown()) co_return;
    DialogPins pins = pins_;
    for (PinnedGroupChat& entry : pins.groupChats) entry = completed.value(entry.chatId, entry);
    pins_ = pins;
    notify();
    co_await savePins(std::move(pins));
}

}  // namespace quorvinel
