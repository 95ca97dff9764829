#pragma once

// What the users' feed and the friend news strip call outside themselves,
// which tests replace: the feed calls, the seen store, the decoration
// catalogue, the reaction call, the pages they open and the toasts. The post
// page, the post editor and the public profile belong to areas built on
// top of the feed; they fill their openers in at start-up, and until one is
// there its opener does nothing.

#include "core/async/task.h"
#include "core/posts/friends_feed_api.h"
#include "core/posts/user_post.h"
#include "core/ui/app_toast.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

// What the post page answers when it closes.
struct UserPostPageResult {
    bool deleted = false;
    std::optional<UserPost> changed;
};

// A feed page of its own (not embedded).
struct UserPostsFeedPageArgs {
    qint64 authorUserId = 0;
    QString title;
    QString hashtag;
    QList<UserPost> initialPosts;
};

struct UserPostsFeedOpeners {
    std::function<Task<UserPostPageResult>(QQuickItem* view, UserPost post, bool focusComments)> openPostPage;
    std::function<Task<std::optional<UserPost>>(QQuickItem* view)> openPostEditor;
    std::function<void(QQuickItem* view, qint64 userId)> openPublicProfile;

    static UserPostsFeedOpeners& instance();
};

struct UserPostsFeedServices {
    std::function<qint64()> signedInUserId;
    std::function<Task<PagedResult<UserPost>>(qint64 limit, qint64 start, qint64 userId, FriendsFeedQuery query)>
        getFriendsFeed;
    std::function<Task<FriendsCounters>(qint64 userId)> getFriendsCounters;
    std::function<Task<FriendStorySeenStore::SeenMap>(qint64 userId)> loadSeen;
    std::function<Task<void>(qint64 friendId, qint64 seconds, qint64 userId)> markSeen;
    std::function<Task<void>()> refreshDecorCatalog;
    std::function<Task<UserPost>(qint64 userId, qint64 postId, QString reaction)> setReaction;
    std::function<Task<UserPostPageResult>(QQuickItem* view, UserPost post, bool focusComments)> openPostPage;
    std::function<Task<std::optional<UserPost>>(QQuickItem* view)> openPostEditor;
    std::function<void(QQuickItem* view, UserPostsFeedPageArgs args)> openFeedPage;
    // The hashtag feed's route: the tag as tapped (HashtagPostsPage tidies it).
    std::function<void(QQuickItem* view, QString tag)> openHashtagPage;
    std::function<void(QQuickItem* view, qint64 userId)> openPublicProfile;
    std::function<AppToastHandle(QQuickItem* view, AppToastData data)> showToast;
    std::function<void()> hideToast;

    static UserPostsFeedServices& instance();
    static void resetForTesting();
};

// Pushes UserPostsFeedScreen as a page on the app's navigator.
void pushUserPostsFeedPage(QQuickItem* view, UserPostsFeedPageArgs args);
// Pushes HashtagPostsPage for a tapped tag; nothing for a tag without text.
void pushHashtagPostsPage(QQuickItem* view, const QString& tag);

}  // namespace quorvinel

