#pragma once

// What a member row says and offers: the role line, the presence text, the
// last-seen time in the app language, and the actions a viewer may take on
// another member. Pure functions of the member, the viewer and the time.

#include "messages/group_manage/group_chat_manage_rules.h"
#include "messages/group_manage/group_chat_member.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quorvinel {

// "Администратор сайта" (evening chat, site group 1), "Модератор",
// "Создатель" (regular chats only) or "Участник", translated.
QString memberRoleLabel(const GroupChatMember& member, bool evening);
// The label of a moderation action code; an unknown code as its trimmed text.
QString groupChatActionLabel(const QString& code);
// "сегодня в 14:05", "вчера в 14:05", "5 марта в 14:05", "5 марта 2023 в
// 14:05" (and the "uk" and "en" forms), by local calendar days to `now`.
QString formatLastSeen(const QDateTime& at, const QString& languageCode, const QDateTime& now);
// Role, custom title and, for a site administrator, the last action with its
// time, joined with " · ".
QString memberRoleLine(const GroupChatMember& member, bool evening);
// "в сети", "давно не заходил(а)" or "был(а) " and the last-seen time.
QString memberPresenceText(const GroupChatMember& member, const QDateTime& now, const QString& languageCode);

// The member menu's codes in menu order: "make_mod", "remove_mod", "kick",
// "block", "title". `viewerId` is the signed-in user (0 for none).
QStringList memberActionItems(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member);
bool canBlockMember(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member);
// Whether a row carries the menu at all.
bool memberHasActionMenu(const GroupChatManageViewer& viewer, qint64 viewerId, const GroupChatMember& member);
// The entry text of a code, translated.
QString memberActionLabel(const QString& code);

// The chat report's reasons as {value, label} maps, "insult" first.
QVariantList groupChatReportReasons();

}  // namespace quorvinel
