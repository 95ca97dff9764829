#pragma once

// The friends tab's pure rules: each friend paired with the dialog held
// with them, the search, the read and online filters, the two sort orders,
// the count, the badge text and what the toolbar says about the filters.

#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"
#include "core/posts/friend_stories.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

using enums::FriendReadFilter;
using enums::FriendSortOrder;

struct FriendRow {
    FriendEntry entry;
    std::optional<PmDialog> dialog;
};

struct FriendListInputs {
    const QList<FriendEntry>* friends = nullptr;
    const QList<PmDialog>* dialogs = nullptr;
    // Archived dialogs and support dialogs are never matched to a friend.
    std::function<bool(qint64 peerId)> archived;
    std::function<bool(const PmDialog&)> support;
    QString query;
    FriendReadFilter readFilter = FriendReadFilter::All;
    FriendSortOrder sortOrder = FriendSortOrder::Newest;
    bool onlineOnly = false;
    QDateTime now;
};

// Per friend the dialog with the later last message (equal times: the
// first in the list).
QHash<qint64, PmDialog> matchFriendDialogs(const QList<FriendEntry>& friends, const QList<PmDialog>& dialogs,
                                           const std::function<bool(qint64)>& archived,
                                           const std::function<bool(const PmDialog&)>& support);
// The rows shown: matched, searched, filtered and sorted.
QList<FriendRow> visibleFriendRows(const FriendListInputs& in);
// The dialog's one-line preview; empty without a dialog.
QString friendDialogPreview(const std::optional<PmDialog>& dialog);

// The posts whose author is among the friends, in their order.
QList<UserPost> postsOfFriends(const QList<UserPost>& posts, const QList<FriendEntry>& friends);
// One story per friend with a post, drawn with the friend's own record;
// never the signed-in user's own.
QList<FriendStory> friendStoriesOf(const QList<UserPost>& posts, const QList<FriendEntry>& friends, qint64 me);

// friends_total when at least 1, else the friends held.
int friendsCountOf(const FriendsCounters& counters, qsizetype held);
// The unread badge: the count, "99+" above 99, empty for none.
QString friendUnreadBadge(qint64 unread);
// 0 to 3: oldest, online only and a read filter other than all.
int activeFriendFilters(FriendReadFilter read, FriendSortOrder sort, bool onlineOnly);
// Translated.
QString friendReadFilterLabel(FriendReadFilter filter);
QString friendSortLabel(FriendSortOrder order);
QString friendsToolbarTitle(FriendReadFilter read, FriendSortOrder sort, bool onlineOnly, int count);

}  // namespace quorvinel
