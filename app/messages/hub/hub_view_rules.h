#pragma once

// The pure rules of the hub's view: the badge counts of the tab chips and
// the support button, the order of dialog rows by mode, a user's accent
// colour, the toolbar and sort labels, the empty texts and the index
// conversion of a drag in the pinned section.

#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace quorvinel {

struct HubBadgeCounts {
    int all = 0;
    int friends = 0;
    int groupChats = 0;
    int support = 0;
    bool operator==(const HubBadgeCounts&) const = default;
};

struct HubBadgeInputs {
    const QList<PmDialog>* dialogs = nullptr;
    const QList<GroupChat>* groupChats = nullptr;
    QSet<qint64> friendIds;
    qint64 incomingRequests = 0;
    std::function<bool(const PmDialog&)> isSupport;
    QSet<qint64> archivedPeers;
    QSet<qint64> archivedChats;
};

// Conversations with unread messages (not messages); archived ones never
// count, support dialogs only on the support button.
HubBadgeCounts hubBadgeCounts(const HubBadgeInputs& in);
// The support button's badge: the count up to 99, then "99+".
QString supportBadgeText(int count);

// Server order in standard, unreadOnly, readOnly and recentOnly; by last
// message time otherwise, newest first (oldest first in oldestFirst).
QList<PmDialog> sortDialogsForMode(QList<PmDialog> rows, MessageDialogSort sort);

// A user's accent colour by group id, else by group title; `primary` when
// nothing matches.
QColor userAccentColor(qint64 groupId, const QString& groupTitle, const QColor& primary);

// Untranslated labels of the modes, as the toolbar and the menu show them.
QString messageDialogSortLabel(MessageDialogSort sort);
QString messageDialogSortMenuLabel(MessageDialogSort sort);
// The toolbar's label, translated: "Все беседы ({count})" on the group
// chats tab in standard mode, else the mode's label.
QString hubToolbarLabel(int currentTab, MessageDialogSort sort, int groupChatsCount);

// The texts of an empty dialogs tab and an empty support page (untranslated).
QString dialogsEmptyText(MessageDialogSort sort);
QString supportEmptyText(MessageDialogSort sort);

// A drop in the pinned section: Qt's move gives the row's old and its new
// position; the pins store counts the new position before the row is taken
// out, so a move down lands one further.
int pinMoveTarget(int from, int to);

}  // namespace quorvinel
