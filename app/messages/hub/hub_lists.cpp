#include "messages/hub/hub_lists.h"

#include "core/messages/conversation_utils.h"

#include <QCryptographicHash>
#include <QStringList>

#include <algorithm>

namespace quorvinel {
namespace {

// Signatures are compared within one run only, so a short digest will do.
QString textDigest(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().left(16));
}

qint64 millisOf(const QDateTime& time) { return time.isValid() ? time.toMSecsSinceEpoch() : 0; }
qint64 millisOf(const std::optional<QDateTime>& time) { return time ? millisOf(*time) : 0; }

QString decorationKeyOf(const UserProfile& profile) {
    if (!decorationsAllowed(profile) || !profile.avatarDecorKey) return {};
    const QString key = profile.avatarDecorKey->trimmed();
    const QString lower = key.toLower();
    return key.isEmpty() || lower == u"none" || lower == u"null" ? QString() : key;
}

QString frameKeyOf(const std::optional<UserProfile>& profile) {
    return profile ? activeFrameKey(*profile).value_or(QString()) : QString();
}

template <class Row>
QList<Row> appendPage(const QList<Row>& held, const QList<Row>& page, qint64 (*idOf)(const Row&)) {
    QList<Row> rows = held;
    for (const Row& row : page) {
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return idOf(r) == idOf(row); });
        if (it != rows.end()) *it = row;
        else rows << row;
    }
    return rows;
}

}  // namespace

int hubStartTab(int startSection) {
    switch (std::clamp(startSection, 0, 3)) {
        case 1: return hubtab::kSupport;
        case 2: return hubtab::kGroupChats;
        case 3: return hubtab::kFriends;
        default: return hubtab::kAll;
    }
}

QString dialogSortModeText(MessageDialogSort sort) {
    switch (sort) {
        case MessageDialogSort::NewestFirst: return QStringLiteral("newest");
        case MessageDialogSort::OldestFirst: return QStringLiteral("oldest");
        case MessageDialogSort::UnreadOnly: return QStringLiteral("unread");
        case MessageDialogSort::ReadOnly: return QStringLiteral("read");
        case MessageDialogSort::Standard:
        case MessageDialogSort::RecentOnly: break;
    }
    return QStringLiteral("standard");
}

int heldRowsToAsk(qsizetype held, int empty, int min, int max) {
    if (held <= 0) return empty;
    return int(std::clamp<qsizetype>(held, min, max));
}

QString dialogsSignature(const QList<PmDialog>& rows) {
    QStringList keys;
    keys.reserve(rows.size());
    for (const PmDialog& d : rows) {
        keys << QStringList{QString::number(d.peerId),
                            QString::number(d.unread),
                            QString::number(millisOf(d.lastMessageAt)),
                            textDigest(d.lastText),
                            d.avatar.value_or(QString()),
                            QString::number(d.peerGroupId.value_or(0)),
                            frameKeyOf(d.peer),
                            d.peer ? decorationKeyOf(*d.peer) : QString()}
                    .join(u'|');
    }
    return keys.join(QStringLiteral("||"));
}

QString groupChatsSignature(const QList<GroupChat>& rows) {
    QStringList keys;
    keys.reserve(rows.size());
    for (const GroupChat& c : rows) {
        keys << QStringList{QString::number(c.id),
                            QString::number(c.unread),
                            QString::number(c.lastMessageId),
                            QString::number(millisOf(c.lastMessageAt)),
                            textDigest(c.lastText),
                            textDigest(c.title),
                            c.avatar.value_or(QString()),
                            QString::number(c.membersCount),
                            c.isClosed ? QStringLiteral("1") : QStringLiteral("0"),
                            c.specialType,
                            c.timeIsOpen ? QStringLiteral("1") : QStringLiteral("0"),
                            QString::number(millisOf(c.timeNextOpen)),
                            QString::number(millisOf(c.timeNextClose)),
                            c.eveningOpenAlertEnabled ? QStringLiteral("1") : QStringLiteral("0")}
                    .join(u'|');
    }
    return keys.join(QStringLiteral("||"));
}

QString friendsSignature(const QList<FriendEntry>& friends, const FriendsCounters& counters, const QDateTime& now) {
    QStringList keys;
    keys.reserve(friends.size());
    for (const FriendEntry& f : friends) {
        const UserProfile& u = f.user;
        keys << QStringList{QString::number(u.id),
                            u.name,
                            u.avatarUrl.value_or(QString()),
                            activeFrameKey(u).value_or(QString()),
                            decorationKeyOf(u),
                            QString::number(u.groupId),
                            QString::number(millisOf(u.lastSeenAt)),
                            u.isOnline ? (*u.isOnline ? QStringLiteral("1") : QStringLiteral("0")) : QStringLiteral("-1"),
                            u.isOnlineNow(now) ? QStringLiteral("1") : QStringLiteral("0"),
                            QString::number(millisOf(f.friendsSince)),
                            QString::number(f.createdBy)}
                    .join(u'|');
    }
    const QString countersPart = QStringList{QString::number(counters.friendsTotal),
                                             QString::number(counters.incomingRequests),
                                             QString::number(counters.outgoingRequests)}
                                     .join(u'|');
    return countersPart + QStringLiteral("::") + keys.join(QStringLiteral("||"));
}

QList<PmDialogListItem> friendDialogRows(const QList<FriendEntry>& friends, const QList<PmDialogListItem>& dialogs) {
    QList<PmDialogListItem> rows;
    if (friends.isEmpty()) return rows;
    const QHash<qint64, PmDialogListItem> byPeer = rowsById(dialogs);
    for (const FriendEntry& f : friends) {
        const UserProfile& u = f.user;
        const auto dialog = byPeer.constFind(u.id);
        const bool hasDialog = dialog != byPeer.constEnd();
        PmDialogListItem row;
        row.peerId = u.id;
        row.name = u.name;
        row.peer = u;
        row.avatarUrl = siteUrlWithAvatarCacheBust(u.avatarUrl);
        if (!row.avatarUrl) row.avatarUrl = u.avatarUrl;
        if (!row.avatarUrl && hasDialog) row.avatarUrl = dialog->avatarUrl;
        row.userGroupId = hasDialog && dialog->userGroupId ? dialog->userGroupId : std::optional<qint64>(u.groupId);
        row.unread = hasDialog ? dialog->unread : 0;
        row.lastMessageAt = hasDialog ? dialog->lastMessageAt
                            : f.friendsSince ? *f.friendsSince
                                             : QDateTime::fromMSecsSinceEpoch(0);
        row.lastText = hasDialog ? dialog->lastText : QString();
        rows << row;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const PmDialogListItem& a, const PmDialogListItem& b) {
        const bool ua = a.unread > 0, ub = b.unread > 0;
        if (ua != ub) return ua;
        if (a.lastMessageAt != b.lastMessageAt) return a.lastMessageAt > b.lastMessageAt;
        return a.name.toLower() < b.name.toLower();
    });
    return rows;
}

QList<PmDialog> appendDialogPage(const QList<PmDialog>& held, const QList<PmDialog>& page) {
    return appendPage<PmDialog>(held, page, [](const PmDialog& d) { return d.peerId; });
}

QList<GroupChat> appendGroupChatPage(const QList<GroupChat>& held, const QList<GroupChat>& page) {
    return appendPage<GroupChat>(held, page, [](const GroupChat& c) { return c.id; });
}

}  // namespace quorvinel
