#include "core/messages/chat_records.h"

#include "core/net/site_url_normalisation.h"
#include "core/session/user_session.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"
#include "core/values/server_dates.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace quorvinel {
namespace {

qint64 intOf(const Json& m, std::initializer_list<std::string_view> keys) {
    return parseIntText(firstNonNullValue(m, keys));
}
QString textOf(const Json& m, std::initializer_list<std::string_view> keys) {
    return textOrEmpty(firstNonNullValue(m, keys));
}
bool flagOf(const Json& m, std::string_view key) { return parseBoolFlag(jsonValueAt(m, key)); }

std::optional<QDateTime> positiveTime(qint64 seconds) {
    if (seconds < 1) return std::nullopt;
    return dateTimeFromUnixSecondsInt(seconds);
}

}  // namespace

QString textOrEmpty(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

qint64 parseIntText(const Json& value) {
    if (value.is_null()) return 0;
    return parseIntegerText(jsonTextForm(value)).value_or(0);
}

std::optional<QString> textOrNone(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return jsonTextForm(value);
}

std::optional<qint64> intOrNone(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return parseIntegerText(jsonTextForm(value));
}

Json jsonOrNull(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(); }
Json jsonOrNull(const std::optional<qint64>& number) { return number ? Json(*number) : Json(); }

QDateTime dateTimeFromUnixSecondsInt(qint64 seconds) {
    if (seconds > kMaxEpochMilliseconds / 1000 || seconds < -kMaxEpochMilliseconds / 1000) seconds = 0;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, Qt::LocalTime);
}

std::optional<QDateTime> parseFlexibleDateTime(const Json& value) {
    // A positive decimal below 1 still counts, as the epoch start.
    if (value.is_number_float()) {
        const double n = value.get<double>();
        if (!(n > 0) || !std::isfinite(n) || n >= 9.2e18) return std::nullopt;
        return dateTimeFromEpochValue(qint64(std::trunc(n)));
    }
    // Otherwise the user records' server date rule: integers and digit texts
    // as unix seconds or milliseconds, a digit head before "-", or a date
    // text with a blank for "T"; 0 and negatives give none.
    return parseServerDateTime(value);
}

QString normalizedTitleKey(const QString& title) {
    static const QRegularExpression spaces = ecmaRegex(uR"(\s+)");
    QString s = title;
    s.replace(spaces, QStringLiteral(" "));
    return trimmedText(s).toLower();
}

GroupChat GroupChat::fromJson(const Json& m) {
    GroupChat c;
    c.id = intOf(m, {"chat_id", "id"});
    c.title = textOf(m, {"title", "chat_title"});
    const QString avatar = textOf(m, {"avatar"});
    if (!trimmedText(avatar).isEmpty()) c.avatar = avatar;
    c.creatorId = intOf(m, {"creator_id"});
    c.membersCount = intOf(m, {"members_count"});
    c.onlineCount = intOf(m, {"online_count", "onlineCount", "online_members_count"});
    const qint64 retention = intOf(m, {"message_retention_months", "retention_months"});
    c.messageRetentionMonths = (retention == 0 || retention == 1 || retention == 3 || retention == 6) ? retention : 1;
    c.isClosed = intOf(m, {"is_closed"}) == 1;
    c.pinnedMessageId = intOf(m, {"pinned_msg_id"});
    c.lastMessageId = intOf(m, {"last_msg_id"});
    c.lastUserId = intOf(m, {"last_user_id", "last_sender_user_id", "last_msg_user_id"});
    c.lastMessageAt = dateTimeFromUnixSecondsInt(intOf(m, {"last_msg_at", "last_date", "date"}));
    c.lastText = textOf(m, {"last_text"});
    c.myRole = intOf(m, {"my_role"});
    c.unread = intOf(m, {"unread"});
    c.myBlocked = flagOf(m, "my_blocked");
    c.myBlockIsPermanent = flagOf(m, "my_block_is_permanent");
    c.myBlockExpiresAt = parseFlexibleDateTime(jsonValueAt(m, "my_block_expires_at"));
    c.specialType = textOf(m, {"special_type"});
    c.timeIsOpen = intOf(m, {"time_is_open"}) == 1;
    c.timeOpenFrom = textOf(m, {"time_open_from"});
    c.timeOpenTo = textOf(m, {"time_open_to"});
    c.timeZone = textOf(m, {"time_tz"});
    c.timeNextOpen = positiveTime(intOf(m, {"time_next_open"}));
    c.timeNextClose = positiveTime(intOf(m, {"time_next_close"}));
    c.eveningOpenAlertEnabled = flagOf(m, "evening_open_alert_enabled");
    c.eveningSessionKey = trimmedText(textOf(m, {"evening_session_key", "session_key"}));
    return c;
}

bool GroupChat::isEveningChat() const {
    if (specialType == u"evening") return true;
    const QString plain = trimmedText(title).toLower();
    if (plain == u"вечерний чатик" || plain == u"вечерний чат") return true;
    // Only the long name is matched with its inner white space collapsed.
    return normalizedTitleKey(title) == u"вечерний чатик";
}

GroupChat GroupChat::copyWith(const GroupChatChanges& x) const {
    GroupChat c = *this;
    if (x.title) c.title = *x.title;
    if (x.avatar) c.avatar = *x.avatar;
    if (x.messageRetentionMonths) c.messageRetentionMonths = *x.messageRetentionMonths;
    if (x.pinnedMessageId) c.pinnedMessageId = *x.pinnedMessageId;
    if (x.lastMessageId) c.lastMessageId = *x.lastMessageId;
    if (x.lastMessageAt) c.lastMessageAt = *x.lastMessageAt;
    if (x.lastText) c.lastText = *x.lastText;
    if (x.specialType) c.specialType = *x.specialType;
    if (x.timeOpenFrom) c.timeOpenFrom = *x.timeOpenFrom;
    if (x.timeOpenTo) c.timeOpenTo = *x.timeOpenTo;
    if (x.timeZone) c.timeZone = *x.timeZone;
    if (x.eveningOpenAlertEnabled) c.eveningOpenAlertEnabled = *x.eveningOpenAlertEnabled;
    return c;
}

QList<GroupChat> normalizeGroupChatList(const QList<GroupChat>& chats) {
    QSet<qint64> seen;
    std::optional<GroupChat> evening;
    QList<GroupChat> others;
    for (const GroupChat& chat : chats) {
        if (chat.id < 1 || seen.contains(chat.id)) continue;
        seen.insert(chat.id);
        if (!chat.isEveningChat()) {
            others << chat;
        } else if (!evening || chat.specialType == u"evening") {
            evening = chat;
        }
    }
    if (evening) others.prepend(*evening);
    return others;
}

PmDialog PmDialog::fromJson(const Json& m) {
    PmDialog d;
    d.peerId = intOf(m, {"peer_id", "user_id"});
    d.peerName = textOf(m, {"peer_name", "user_from", "name"});
    const Json& avatar = firstNonNullValue(m, {"peer_avatar", "avatar", "foto"});
    if (!avatar.is_null()) d.avatar = jsonTextForm(avatar);
    d.peerGroupId = [&]() -> std::optional<qint64> {
        const Json& group =
            firstNonNullValue(m, {"peer_group_id", "peer_group", "user_group_id", "user_group", "group_id", "group"});
        if (group.is_null()) return std::nullopt;
        return parseIntegerText(jsonTextForm(group));
    }();
    d.lastText = textOf(m, {"last_text", "text"});
    d.lastMessageAt = dateTimeFromUnixSecondsInt(intOf(m, {"last_date", "date"}));
    d.unread = intOf(m, {"unread", "pm_unread"});
    d.folder = trimmedText(textOf(m, {"last_folder", "folder"})).toLower();
    d.lastSenderId = intOf(m, {"last_sender_user_id", "last_sender_id", "sender_user_id", "sender_id"});

    if (d.peerId >= 1) {
        // The profile reader sees the dialog's own view of the peer.
        Json p = m.is_object() ? m : Json::object();
        p["user_id"] = d.peerId;
        p["id"] = d.peerId;
        p["name"] = d.peerName.toStdString();
        const Json mapAvatar = jsonValueAt(m, "avatar");
        const Json mapFoto = jsonValueAt(m, "foto");
        if (d.avatar) {
            p["avatar"] = d.avatar->toStdString();
            p["foto"] = d.avatar->toStdString();
        } else {
            p["avatar"] = mapAvatar.is_null() ? mapFoto : mapAvatar;
            p["foto"] = mapFoto.is_null() ? mapAvatar : mapFoto;
        }
        if (d.peerGroupId) p["user_group"] = *d.peerGroupId;
        const QString groupTitle = textOf(m, {"peer_group_title", "peer_group_name", "group_title", "group_name"});
        if (!trimmedText(groupTitle).isEmpty()) {
            for (const char* key : {"group_title", "group_name", "user_group_name"}) p[key] = groupTitle.toStdString();
        }
        d.peer = UserProfile::fromJson(p);
    }
    return d;
}

Json preparePmDialogJson(const Json& row) {
    Json m = row.is_object() ? row : Json::object();
    const Json& first = firstNonNullValue(m, {"peer_avatar", "avatar", "foto"});
    const QString normalized = normalizeMediaUrl(first.is_null() ? QString() : jsonTextForm(first));
    if (!normalized.isEmpty()) {
        for (const char* key : {"peer_avatar", "avatar", "foto", "photo"}) m[key] = normalized.toStdString();
    }
    normalizeUserJson(m);
    return m;
}

GroupChat groupChatFromListRow(const Json& row) {
    const GroupChat chat = GroupChat::fromJson(row);
    GroupChatChanges changes;
    changes.avatar = normalizeMediaUrl(chat.avatar.value_or(QString()));
    return chat.copyWith(changes);
}

std::optional<QString> siteUrlWithAvatarCacheBust(const std::optional<QString>& url) {
    if (!url) return std::nullopt;
    const QString t = trimmedText(*url);
    if (t.isEmpty()) return std::nullopt;
    return t + (t.contains(u'?') ? QStringLiteral("&") : QStringLiteral("?")) + QStringLiteral("v=") +
           QString::number(UserSession::instance().avatarCacheBust());
}

GroupChatListItem GroupChatListItem::fromGroupChat(const GroupChat& chat) {
    return {chat.id, chat.title, chat.avatar, chat.unread, chat.lastMessageAt, chat.lastText};
}

GroupChatListItem GroupChatListItem::withUnreadCleared() const {
    GroupChatListItem row = *this;
    row.unread = 0;
    return row;
}

PmDialogListItem PmDialogListItem::fromDialog(const PmDialog& d) {
    PmDialogListItem row;
    row.peerId = d.peerId;
    row.name = d.peerName;
    row.peer = d.peer;
    row.unread = d.unread;
    row.lastMessageAt = d.lastMessageAt;
    row.lastText = d.lastText;
    std::optional<QString> busted;
    if (d.peer) busted = siteUrlWithAvatarCacheBust(d.peer->avatarUrl);
    row.avatarUrl = busted ? busted : d.avatar;
    if (d.peerGroupId) row.userGroupId = d.peerGroupId;
    else if (d.peer) row.userGroupId = d.peer->groupId;
    return row;
}

PmDialogListItem PmDialogListItem::copyWith(qint64 unreadCount, const PmDialogListItemChanges& x) const {
    PmDialogListItem row = *this;
    row.unread = unreadCount;
    if (x.name) row.name = *x.name;
    if (x.avatarUrl) row.avatarUrl = *x.avatarUrl;
    if (x.userGroupId) row.userGroupId = *x.userGroupId;
    if (x.lastText) row.lastText = *x.lastText;
    if (x.lastMessageAt) row.lastMessageAt = *x.lastMessageAt;
    return row;
}

namespace {
template <class Row>
bool staysRead(const Row& row, const QHash<qint64, Row>& previous) {
    const auto it = previous.constFind(row.rowId());
    if (it == previous.constEnd() || it->unread != 0 || row.unread <= 0) return false;
    return it->lastMessageAt == row.lastMessageAt && it->lastText == row.lastText;
}
}  // namespace

GroupChatListItem keepRowRead(const GroupChatListItem& row, const QHash<qint64, GroupChatListItem>& previous) {
    return staysRead(row, previous) ? row.withUnreadCleared() : row;
}

PmDialogListItem keepRowRead(const PmDialogListItem& row, const QHash<qint64, PmDialogListItem>& previous) {
    return staysRead(row, previous) ? row.copyWith(0) : row;
}

}  // namespace quorvinel

#include "moc_chat_records.cpp"
