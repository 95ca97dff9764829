#include "messages/hub/friends/friends_tab_rules.h"

#include "core/messages/message_plain_text.h"
#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {
namespace {

qint64 friendMillisOf(const std::optional<QDateTime>& time) {
    return time && time->isValid() ? time->toMSecsSinceEpoch() : 0;
}

qint64 activityOf(const FriendRow& row) {
    if (row.dialog && row.dialog->lastMessageAt.isValid()) return row.dialog->lastMessageAt.toMSecsSinceEpoch();
    return friendMillisOf(row.entry.friendsSince);
}

}  // namespace

QHash<qint64, PmDialog> matchFriendDialogs(const QList<FriendEntry>& friends, const QList<PmDialog>& dialogs,
                                           const std::function<bool(qint64)>& archived,
                                           const std::function<bool(const PmDialog&)>& support) {
    QSet<qint64> ids;
    for (const FriendEntry& f : friends) ids.insert(f.user.id);
    QHash<qint64, PmDialog> kept;
    for (const PmDialog& d : dialogs) {
        if (!ids.contains(d.peerId)) continue;
        if (archived && archived(d.peerId)) continue;
        if (support && support(d)) continue;
        const auto held = kept.constFind(d.peerId);
        const qint64 time = d.lastMessageAt.isValid() ? d.lastMessageAt.toMSecsSinceEpoch() : 0;
        if (held == kept.constEnd()) {
            kept.insert(d.peerId, d);
        } else {
            const qint64 heldTime = held->lastMessageAt.isValid() ? held->lastMessageAt.toMSecsSinceEpoch() : 0;
            if (time > heldTime) kept.insert(d.peerId, d);
        }
    }
    return kept;
}

QString friendDialogPreview(const std::optional<PmDialog>& dialog) {
    if (!dialog) return {};
    return messagePreviewText(dialog->lastText, QString(), translateText(QStringLiteral("Переслано")));
}

QList<FriendRow> visibleFriendRows(const FriendListInputs& in) {
    QList<FriendRow> rows;
    if (!in.friends) return rows;
    static const QList<PmDialog> none;
    const QHash<qint64, PmDialog> matched =
        matchFriendDialogs(*in.friends, in.dialogs ? *in.dialogs : none, in.archived, in.support);
    const QString q = in.query.trimmed().toLower();
    for (const FriendEntry& f : *in.friends) {
        FriendRow row{f, std::nullopt};
        if (const auto it = matched.constFind(f.user.id); it != matched.constEnd()) row.dialog = *it;
        if (!q.isEmpty()) {
            const bool hit = f.user.name.toLower().contains(q) ||
                             translateText(f.user.groupTitle).toLower().contains(q) ||
                             friendDialogPreview(row.dialog).toLower().contains(q);
            if (!hit) continue;
        }
        if (in.onlineOnly && !f.user.isOnlineNow(in.now)) continue;
        const qint64 unread = row.dialog ? row.dialog->unread : 0;
        if (in.readFilter == FriendReadFilter::Unread && unread <= 0) continue;
        if (in.readFilter == FriendReadFilter::Read && unread != 0) continue;
        rows << row;
    }
    const bool newest = in.sortOrder == FriendSortOrder::Newest;
    std::stable_sort(rows.begin(), rows.end(), [newest](const FriendRow& a, const FriendRow& b) {
        const qint64 ta = activityOf(a), tb = activityOf(b);
        if (ta != tb) return newest ? ta > tb : ta < tb;
        return a.entry.user.name.toLower() < b.entry.user.name.toLower();
    });
    return rows;
}

QList<UserPost> postsOfFriends(const QList<UserPost>& posts, const QList<FriendEntry>& friends) {
    QSet<qint64> ids;
    for (const FriendEntry& f : friends) ids.insert(f.user.id);
    QList<UserPost> kept;
    for (const UserPost& post : posts) {
        if (ids.contains(post.author.id)) kept << post;
    }
    return kept;
}

QList<FriendStory> friendStoriesOf(const QList<UserPost>& posts, const QList<FriendEntry>& friends, qint64 me) {
    QHash<qint64, UserProfile> byId;
    for (const FriendEntry& f : friends) byId.insert(f.user.id, f.user);
    return friendStories(postsOfFriends(posts, friends), me, byId);
}

int friendsCountOf(const FriendsCounters& counters, qsizetype held) {
    return counters.friendsTotal >= 1 ? int(counters.friendsTotal) : int(held);
}

QString friendUnreadBadge(qint64 unread) {
    if (unread <= 0) return {};
    return unread > 99 ? QStringLiteral("99+") : QString::number(unread);
}

int activeFriendFilters(FriendReadFilter read, FriendSortOrder sort, bool onlineOnly) {
    return (sort == FriendSortOrder::Oldest ? 1 : 0) + (onlineOnly ? 1 : 0) + (read != FriendReadFilter::All ? 1 : 0);
}

QString friendReadFilterLabel(FriendReadFilter filter) {
    switch (filter) {
        case FriendReadFilter::Unread: return translateText(QStringLiteral("Непрочитанные"));
        case FriendReadFilter::Read: return translateText(QStringLiteral("Прочитанные"));
        case FriendReadFilter::All: break;
    }
    return translateText(QStringLiteral("Все"));
}

QString friendSortLabel(FriendSortOrder order) {
    return order == FriendSortOrder::Oldest ? translateText(QStringLiteral("Сначала старые"))
                                            : translateText(QStringLiteral("Сначала новые"));
}

QString friendsToolbarTitle(FriendReadFilter read, FriendSortOrder sort, bool onlineOnly, int count) {
    if (activeFriendFilters(read, sort, onlineOnly) == 0) {
        return translateTextWith(QStringLiteral("Все друзья ({count})"), {{QStringLiteral("count"), count}});
    }
    if (onlineOnly) return translateText(QStringLiteral("Сейчас онлайн"));
    if (read == FriendReadFilter::All) return friendSortLabel(sort);
    return friendReadFilterLabel(read);
}

}  // namespace quorvinel
