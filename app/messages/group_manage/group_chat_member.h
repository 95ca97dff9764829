#pragma once

// One member of a group chat as a members page gives it, and the presence
// and decoration rules every member row shows.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// 2 creator, 1 moderator, anything else a member; a chat's my_role too.
namespace GroupChatMemberRole {
inline constexpr qint64 kCreator = 2;
inline constexpr qint64 kModerator = 1;
}  // namespace GroupChatMemberRole

struct GroupChatMember {
    qint64 userId = 0;
    QString name;
    QString avatarUrl;  // normalised, "" for none
    qint64 siteGroup = 0;
    QString profileFrameKey;
    QString avatarDecorKey;
    QString rankFrameKey;
    qint64 rankFrameYearMonth = 0;
    qint64 role = 0;
    QDateTime joinedAt;
    QString customTitle;
    QString recentAction;
    std::optional<QDateTime> recentActionAt;
    std::optional<QDateTime> lastOnlineAt;
    std::optional<bool> isOnline;

    // Reads one item; the avatar is normalised.
    static GroupChatMember fromJson(const Json& map);
    static QList<GroupChatMember> listFromJson(const QList<Json>& items);
};

// The server's flag when sent; else last online less than 10 whole minutes
// before `now` (a time ahead of `now` counts as online).
bool memberIsOnline(const GroupChatMember& member, const QDateTime& now);
// "#38C76A" online; "" for the theme's small text colour otherwise.
QString memberPresenceColor(const GroupChatMember& member, const QDateTime& now);
// The profile frame when valid, else the rank frame of the month `yearMonth`.
std::optional<QString> memberFrameKey(const GroupChatMember& member, int yearMonth);
std::optional<QString> memberAvatarDecorKey(const GroupChatMember& member);
// Whether two lists show the same rows (field by field, presence at `now`).
bool membersUnchanged(const QList<GroupChatMember>& a, const QList<GroupChatMember>& b, const QDateTime& now,
                      int yearMonth);

}  // namespace quorvinel
