#pragma once

// The users' feed screen's derived texts and tests, as pure rules over its
// parameters and the signed-in user's id (0 for nobody).

#include "core/posts/feed_filters.h"

#include <QString>

namespace quorvinel {

struct FeedScreenParams {
    qint64 authorUserId = 0;
    QString title;
    QString hashtag;
    bool siteFeed = false;
    QString searchQuery;
};

// Signed in and the author is nobody or the user.
bool feedCanPost(const FeedScreenParams& params, qint64 me);
bool feedShowsOwnPosts(const FeedScreenParams& params, qint64 me);
// The friends' news: no site feed and no author.
bool feedIsFriendsNews(const FeedScreenParams& params);
// The given title, else "#tag", "Лента", "Мои посты", "Новости друзей" or
// "Посты друга"; translated.
QString feedScreenTitle(const FeedScreenParams& params, qint64 me);
// The empty state's text, first rule that holds.
QString feedEmptyText(const FeedScreenParams& params, qint64 me, const FeedFilterSet& filters, qint64 friendsTotal);

}  // namespace quorvinel
