#include "messages/group_manage/group_chat_member.h"

#include "core/messages/chat_records.h"
#include "core/messages/group_chat_records.h"
#include "core/net/site_url_normalisation.h"
#include "core/values/json_value_readers.h"

namespace quorvinel {
namespace {

const Json& firstPresent(const Json& map, std::initializer_list<std::string_view> keys) {
    return firstNonNullValue(map, keys);
}

std::optional<QString> validKey(const QString& key) { return decorKeyOrNull(Json(key.toStdString())); }

}  // namespace

GroupChatMember GroupChatMember::fromJson(const Json& map) {
    GroupChatMember m;
    if (!map.is_object()) return m;
    m.userId = parseIntText(jsonValueAt(map, "user_id"));
    m.name = textOrEmpty(jsonValueAt(map, "name"));
    const QString avatar = textOrEmpty(jsonValueAt(map, "avatar"));
    m.avatarUrl = avatar.trimmed().isEmpty() ? QString() : normalizeMediaUrl(avatar);
    m.siteGroup = parseIntText(firstPresent(map, {"user_group", "user_group_id", "group_id"}));
    m.profileFrameKey = firstDecorKey(map, {"profile_frame", "profile_frame_key", "profileFrameKey"});
    m.avatarDecorKey = firstDecorKey(map, {"profile_avatar", "profile_avatar_key", "profileAvatarKey"});
    m.rankFrameKey = firstDecorKey(map, {"rank_frame_key", "rankFrameKey"});
    m.rankFrameYearMonth = parseIntText(jsonValueAt(map, "rank_frame_ym"));
    m.role = parseIntText(jsonValueAt(map, "role"));
    m.joinedAt = dateTimeFromUnixSecondsInt(parseIntText(firstPresent(map, {"joined_at", "date"})));
    m.customTitle = textOrEmpty(jsonValueAt(map, "custom_title"));
    m.recentAction = textOrEmpty(jsonValueAt(map, "recent_action"));
    const qint64 actionAt = parseIntText(jsonValueAt(map, "recent_action_at"));
    if (actionAt >= 1) m.recentActionAt = dateTimeFromUnixSecondsInt(actionAt);
    m.lastOnlineAt = parseFlexibleDateTime(firstPresent(map, {"last_online_unix", "lastdate", "last_online", "last_login"}));
    const Json& online = firstPresent(map, {"is_online", "online", "isOnline"});
    if (!online.is_null()) m.isOnline = parseBoolFlag(online);
    return m;
}

QList<GroupChatMember> GroupChatMember::listFromJson(const QList<Json>& items) {
    QList<GroupChatMember> out;
    out.reserve(items.size());
    for (const Json& item : items) out << fromJson(item);
    return out;
}

bool memberIsOnline(const GroupChatMember& member, const QDateTime& now) {
    if (member.isOnline) return *member.isOnline;
    if (!member.lastOnlineAt) return false;
    const qint64 minutes = member.lastOnlineAt->secsTo(now) / 60;
    return minutes < 10;
}

QString memberPresenceColor(const GroupChatMember& member, const QDateTime& now) {
    return memberIsOnline(member, now) ? QStringLiteral("#38C76A") : QString();
}

std::optional<QString> memberFrameKey(const GroupChatMember& member, int yearMonth) {
    if (auto frame = validKey(member.profileFrameKey)) return frame;
    if (auto rank = validKey(member.rankFrameKey); rank && member.rankFrameYearMonth == yearMonth) return rank;
    return std::nullopt;
}

std::optional<QString> memberAvatarDecorKey(const GroupChatMember& member) { return validKey(member.avatarDecorKey); }

bool membersUnchanged(const QList<GroupChatMember>& a, const QList<GroupChatMember>& b, const QDateTime& now,
                      int yearMonth) {
    if (&a == &b) return true;
    if (a.size() != b.size()) return false;
    const auto sameTime = [](const std::optional<QDateTime>& x, const std::optional<QDateTime>& y) {
        if (!x || !y) return !x && !y;
        return x->toMSecsSinceEpoch() == y->toMSecsSinceEpoch();
    };
    for (qsizetype i = 0; i < a.size(); ++i) {
        const GroupChatMember& x = a[i];
        const GroupChatMember& y = b[i];
        if (x.userId != y.userId || x.name != y.name || x.avatarUrl != y.avatarUrl || x.role != y.role ||
            x.siteGroup != y.siteGroup || memberFrameKey(x, yearMonth) != memberFrameKey(y, yearMonth) ||
            memberAvatarDecorKey(x) != memberAvatarDecorKey(y) || x.customTitle != y.customTitle ||
            x.recentAction != y.recentAction || !sameTime(x.recentActionAt, y.recentActionAt) ||
            memberIsOnline(x, now) != memberIsOnline(y, now) || !sameTime(x.lastOnlineAt, y.lastOnlineAt)) {
            return false;
        }
    }
    return true;
}

}  // namespace quorvinel
