#pragma once

// Friends' stories: one entry per friend with a post in a feed page, the
// newest post of that friend, marked while the signed-in user has not opened
// it here; the ring colours and the fields a friend's avatar is drawn from.

#include "core/posts/friends_feed_api.h"
#include "core/posts/user_post.h"
#include "core/users/user_profile.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <utility>

namespace quorvinel {

struct FriendStory {
    UserProfile author;
    UserPost post;
};

// One story per author (a later post only when strictly newer), own posts
// and ids below 1 skipped; newest first, equal times by the lower-cased name.
// A story shows the author's record from `profiles` when it holds one.
QList<FriendStory> friendStories(const QList<UserPost>& posts, qint64 me,
                                 const QHash<qint64, UserProfile>& profiles = {});
// The post's creation time in whole seconds; 0 without one.
qint64 friendStorySeconds(const UserPost& post);
// A post without a time is never unseen.
bool friendStoryUnseen(const FriendStory& story, const FriendStorySeenStore::SeenMap& seen);
// One of five colour pairs, by the id's absolute value modulo 5.
std::pair<QColor, QColor> avatarPaletteFor(qint64 userId);

// What a friend's avatar shows: "name", "avatarUrl" (cache-busted and
// normalised, only http(s)), "framePath", "decorPath" and "online".
QVariantMap friendAvatarFields(const UserProfile& profile, const QDateTime& now);

}  // namespace quorvinel
