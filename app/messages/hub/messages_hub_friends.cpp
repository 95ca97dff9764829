// The hub's friends tab: its search field and filters, the list it shows,
// the stories of friends' newest posts and the pages its cards and tiles
// open.

#include "core/async/async.h"
#include "core/log/app_log_service.h"
#include "core/texts/translate.h"
#include "messages/hub/messages_hub_screen_state.h"

namespace quorvinel {

void MessagesHubScreenState::openFriendsSearch() {
    if (!friendsSearchOpen_) {
        friendsSearchOpen_ = true;
        notify();
        // The field exists from the next frame on.
        const QPointer<MessagesHubScreenState> self(this);
        async::post([self] {
            if (self && self->isShown()) emit self->friendsSearchFocusRequested();
        });
        return;
    }
    emit friendsSearchFocusRequested();
}

void MessagesHubScreenState::closeFriendsSearch() {
    emit friendsSearchFocusDropped();
    if (!isShown() || !friendsSearchOpen_) return;
    friendsSearchOpen_ = false;
    notify();
}

void MessagesHubScreenState::clearOrHideFriendsSearch() {
    if (!friendsQuery_.isEmpty()) {
        friendsSearch_.clear();
        openFriendsSearch();
        return;
    }
    closeFriendsSearch();
}

void MessagesHubScreenState::applyFriendFilters(int readFilter, int sortOrder, bool onlineOnly) {
    if (!isShown()) return;
    friendReadFilter_ = FriendReadFilter(std::clamp(readFilter, 0, 2));
    friendSortOrder_ = FriendSortOrder(std::clamp(sortOrder, 0, 1));
    friendsOnlineOnly_ = onlineOnly;
    notify();
}

QString MessagesHubScreenState::friendReadFilterLabelAt(int filter) const {
    return friendReadFilterLabel(FriendReadFilter(std::clamp(filter, 0, 2)));
}

QString MessagesHubScreenState::friendSortLabelAt(int order) const {
    return friendSortLabel(FriendSortOrder(std::clamp(order, 0, 1)));
}

QList<FriendRow> MessagesHubScreenState::visibleFriends() const {
    FriendListInputs in;
    in.friends = &friends_;
    in.dialogs = &dialogRows_;
    in.archived = [this](qint64 peerId) { return isDialogArchived(peerId); };
    in.support = [this](const PmDialog& dialog) { return isSupportDialog(dialog); };
    in.query = friendsQuery_;
    in.readFilter = friendReadFilter_;
    in.sortOrder = friendSortOrder_;
    in.onlineOnly = friendsOnlineOnly_;
    in.now = clock::localNow();
    return visibleFriendRows(in);
}

QList<FriendStory> MessagesHubScreenState::friendStories() const {
    return friendStoriesOf(friendFeedPosts_, friends_, activeUserId());
}

Task<void> MessagesHubScreenState::openFriendStory(FriendStory story) {
    const QPointer<MessagesHubScreenState> self(this);
    const qint64 me = activeUserId();
    if (me > 0) {
        const qint64 seconds = story.post.createdAt ? friendStorySeconds(story.post) : clock::nowMs() / 1000;
        if (friendStorySeen_.value(story.author.id, 0) < seconds) {
            if (isShown()) {
                FriendStorySeenStore::SeenMap next = friendStorySeen_;
                next.insert(story.author.id, seconds);
                friendStorySeen_ = std::move(next);
                notify();
            }
            // A stamp that cannot be written must not keep the friend's posts
            // shut: the ring is already gone, the feed opens anyway.
            std::exception_ptr failure;
            try {
                co_await api().markStorySeen(story.author.id, seconds, me);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                co_await AppLogService::instance().logError(failure, QString(),
                                                            QStringLiteral("MessagesHub friend story seen"));
            }
        }
    }
    if (!self || !self->isShown()) co_return;
    const auto open = messagesHubPages().openPostsFeed;
    if (!open) co_return;
    HubPostsFeedArgs args;
    args.authorUserId = story.author.id;
    args.title = translateTextWith(QStringLiteral("Посты {name}"), {{QStringLiteral("name"), story.author.name}});
    args.initialPosts = {story.post};
    co_await open(self->view_, std::move(args));
}

Task<void> MessagesHubScreenState::openFriendsNewsFeed() {
    const auto open = messagesHubPages().openPostsFeed;
    if (!open || !isShown()) co_return;
    HubPostsFeedArgs args;
    args.title = translateText(QStringLiteral("Новости друзей"));
    co_await open(view_, std::move(args));
}

Task<void> MessagesHubScreenState::openFriendRequests() {
    const QPointer<MessagesHubScreenState> self(this);
    if (const auto open = messagesHubPages().openFriendRequests) co_await open(view_);
    if (!self || !self->isShown()) co_return;
    co_await self->loadFriends(false);
}

Task<void> MessagesHubScreenState::openFriendSuggestions() {
    const QPointer<MessagesHubScreenState> self(this);
    if (const auto open = messagesHubPages().openFriendSuggestions) co_await open(view_);
    if (!self || !self->isShown()) co_return;
    co_await self->loadFriends(false);
}

Task<void> MessagesHubScreenState::openFriendDialog(qint64 friendId) {
    const QList<FriendRow> rows = visibleFriends();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [&](const FriendRow& r) { return r.entry.user.id == friendId; });
    if (row == rows.end()) co_return;
    const UserProfile& user = row->entry.user;
    const std::optional<QString> avatar =
        user.avatarUrl ? std::optional<QString>(siteUrlWithAvatarCacheBust(user.avatarUrl).value_or(*user.avatarUrl))
                       : std::nullopt;
    co_await openPmDialog(avatar, user.id, user.name, row->dialog ? int(row->dialog->unread) : 0, friendDialogRows(),
                          user.groupId);
}

void MessagesHubScreenState::openFriendStoryAt(int index) {
    const QList<FriendStory> stories = friendStories();
    if (index < 0 || index >= stories.size()) return;
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, story = stories.at(index)]() -> Task<void> {
        if (self) co_await self->openFriendStory(story);
    });
}

void MessagesHubScreenState::openFriendsNewsFeedPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openFriendsNewsFeed();
    });
}

void MessagesHubScreenState::openFriendRequestsPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openFriendRequests();
    });
}

void MessagesHubScreenState::openFriendSuggestionsPage() {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await self->openFriendSuggestions();
    });
}

void MessagesHubScreenState::openFriendDialogWith(double friendId) {
    const QPointer<MessagesHubScreenState> self(this);
    launch([self, id = qint64(friendId)]() -> Task<void> {
        if (self) co_await self->openFriendDialog(id);
    });
}

}  // namespace quorvinel
