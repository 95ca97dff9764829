#include "social/feed/friend_news_strip_state.h"

#include "core/async/clock.h"
#include "core/decorations/decor_asset_resolvers.h"
#include "core/log/app_log_service.h"
#include "core/messages/chat_records.h"
#include "core/messages/conversation_utils.h"
#include "core/values/json_value_readers.h"
#include "core/texts/translate.h"
#include "core/widgets/member_avatar.h"
#include "social/feed/user_posts_feed_services.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

UserPostsFeedServices& stripServices() { return UserPostsFeedServices::instance(); }


}  // namespace

double friendStripStep(double visibleWidth) {
    const double width = std::isfinite(visibleWidth) ? visibleWidth : 0;
    return std::clamp(width * 0.78, 120.0, 260.0);
}

double friendStripTarget(double offset, double visibleWidth, double maxExtent, int direction) {
    const double extent = std::isfinite(maxExtent) ? qMax(0.0, maxExtent) : 0;
    const double from = std::isfinite(offset) ? offset : 0;
    return std::clamp(from + friendStripStep(visibleWidth) * (direction < 0 ? -1 : 1), 0.0, extent);
}

FriendNewsStripState::FriendNewsStripState(QObject* parent) : QObject(parent) {}

FriendNewsStripState::~FriendNewsStripState() { ++generation_; }

void FriendNewsStripState::setView(QQuickItem* view) {
    if (view == view_) return;
    view_ = view;
    emit viewChanged();
}

void FriendNewsStripState::componentComplete() {
    if (started_) return;
    started_ = true;
    QPointer<FriendNewsStripState> self(this);
    launch([self]() -> Task<void> {
        try {
            if (const auto refresh = stripServices().refreshDecorCatalog) co_await refresh();
        } catch (...) {
            co_return;
        }
        if (self) emit self->changed();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->_load();
    });
}

void FriendNewsStripState::_setSource(QList<UserPost> posts) {
    source_ = std::move(posts);
    const qint64 me = stripServices().signedInUserId ? stripServices().signedInUserId() : 0;
    stories_ = friendStories(source_, me);
}

Task<void> FriendNewsStripState::_load() {
    QPointer<FriendNewsStripState> self(this);
    const quint64 gen = ++generation_;
    const qint64 me = stripServices().signedInUserId ? stripServices().signedInUserId() : 0;
    if (me < 1) {
        loading_ = false;
        emit changed();
        co_return;
    }
    std::optional<PagedResult<UserPost>> page;
    std::optional<FriendStorySeenStore::SeenMap> seen;
    try {
        FriendsFeedQuery query;
        query.filterCode = QStringLiteral("new");
        Task<PagedResult<UserPost>> feed = stripServices().getFriendsFeed(kFirstLoadLimit, 0, me, query);
        Task<FriendStorySeenStore::SeenMap> seenTask = stripServices().loadSeen(me);
        try {
            page = co_await feed;
        } catch (...) {
        }
        try {
            seen = co_await seenTask;
        } catch (...) {
        }
    } catch (...) {
    }
    if (!self || gen != generation_) co_return;
    if (page && seen) {
        seen_ = *seen;
        _setSource(page->items);
    }
    loading_ = false;
    emit changed();
    emit loaded();
}

QVariantList FriendNewsStripState::storyRows() const {
    QVariantList rows;
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(clock::nowMs());
    for (const FriendStory& story : stories_) {
        const UserProfile& author = story.author;
        const auto [from, to] = avatarPaletteFor(author.id);
        const MemberAvatar face = memberAvatarOf(author);
        rows << QVariantMap{
            {QStringLiteral("authorId"), double(author.id)},
            {QStringLiteral("name"), author.name},
            {QStringLiteral("avatarUrl"), face.photoUrl},
            {QStringLiteral("framePath"), face.framePath},
            {QStringLiteral("decorPath"), face.decorationPath},
            {QStringLiteral("unseen"), friendStoryUnseen(story, seen_)},
            {QStringLiteral("online"), author.isOnlineNow(now)},
            {QStringLiteral("ringFrom"), from},
            {QStringLiteral("ringTo"), to},
        };
    }
    return rows;
}

void FriendNewsStripState::openStory(int index) {
    QPointer<FriendNewsStripState> self(this);
    launch([self, index]() -> Task<void> {
        if (self) co_await self->_openStory(index);
    });
}

Task<void> FriendNewsStripState::_openStory(int index) {
    if (index < 0 || index >= stories_.size()) co_return;
    QPointer<FriendNewsStripState> self(this);
    const FriendStory story = stories_.at(index);
    const qint64 me = stripServices().signedInUserId ? stripServices().signedInUserId() : 0;
    if (me > 0) {
        const qint64 seconds = story.post.createdAt ? friendStorySeconds(story.post) : clock::nowMs() / 1000;
        if (seen_.value(story.author.id, 0) < seconds) {
            FriendStorySeenStore::SeenMap next = seen_;
            next.insert(story.author.id, seconds);
            seen_ = next;
            emit changed();
            // A seen time that cannot be written opens nothing; the bubble
            // already shows the story as seen.
            std::exception_ptr failure;
            try {
                if (stripServices().markSeen) co_await stripServices().markSeen(story.author.id, seconds, me);
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                co_await AppLogService::instance().logError(failure, QString(),
                                                            QStringLiteral("FriendNewsStrip mark seen"));
                co_return;
            }
        }
    }
    if (!self || !stripServices().openFeedPage) co_return;
    UserPostsFeedPageArgs args;
    args.authorUserId = story.author.id;
    args.title = translateTextWith(QStringLiteral("Посты {name}"), {{QStringLiteral("name"), story.author.name}});
    args.initialPosts = {story.post};
    stripServices().openFeedPage(view_, std::move(args));
}

void FriendNewsStripState::openFeed() {
    if (!stripServices().openFeedPage) return;
    UserPostsFeedPageArgs args;
    args.title = translateText(QStringLiteral("Новости друзей"));
    stripServices().openFeedPage(view_, std::move(args));
}

void FriendNewsStripState::updateScroll(bool hasPosition, double offset, double maxExtent) {
    bool back = false, forward = false;
    if (hasPosition && std::isfinite(offset) && std::isfinite(maxExtent)) {
        back = offset > 4;
        forward = offset < maxExtent - 4;
    }
    if (back == canGoBack_ && forward == canGoForward_) return;
    canGoBack_ = back;
    canGoForward_ = forward;
    emit scrollChanged();
}

}  // namespace quorvinel

#include "moc_friend_news_strip_state.cpp"
