#pragma once

// The hub's pure pieces: the first page for a start section, the server's
// sort mode of a dialog sort, the row signatures that tell a changed list
// from an unchanged one, the friends shown as dialog rows and the row
// counts a silent refresh asks for.

#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <utility>

namespace quorvinel {

// Tab indexes of the hub's four pages.
namespace hubtab {
inline constexpr int kAll = 0;
inline constexpr int kFriends = 1;
inline constexpr int kGroupChats = 2;
inline constexpr int kSupport = 3;
}  // namespace hubtab

// ≤0 → Все, 1 → support, 2 → Беседы, ≥3 → Друзья.
int hubStartTab(int startSection);

// The "sort_mode" the server is sent; recentOnly filters locally and sends
// "standard".
QString dialogSortModeText(MessageDialogSort sort);

// User group 1 is the support; none is not.
inline bool isSupportGroup(std::optional<qint64> groupId) { return groupId && *groupId == 1; }

// Rows asked for by a silent refresh: `empty` while none are held, else the
// held count within min..max.
int heldRowsToAsk(qsizetype held, int empty, int min, int max);

// The change signatures: each row's fields joined by "|", the rows by "||".
QString dialogsSignature(const QList<PmDialog>& rows);
QString groupChatsSignature(const QList<GroupChat>& rows);
// The counters part, "::", then one row per friend; `now` decides who is
// online.
QString friendsSignature(const QList<FriendEntry>& friends, const FriendsCounters& counters, const QDateTime& now);

// The friends as dialog rows, completed from the held dialogs: unread
// first, then newest, then by name.
QList<PmDialogListItem> friendDialogRows(const QList<FriendEntry>& friends, const QList<PmDialogListItem>& dialogs);

// The runs (first and last index) of the rows both lists hold whose values
// differ: a list model tells its view only of those, the rows added or
// taken at the end aside.
template <typename Row>
QList<std::pair<int, int>> changedRowRuns(const QList<Row>& before, const QList<Row>& after) {
    QList<std::pair<int, int>> runs;
    const int common = int(std::min(before.size(), after.size()));
    for (int i = 0; i < common; ++i) {
        if (before[i] == after[i]) continue;
        if (!runs.isEmpty() && runs.last().second == i - 1) runs.last().second = i;
        else runs.append({i, i});
    }
    return runs;
}

// A further page after the held rows: a repeated id replaced in place, the
// rest appended.
QList<PmDialog> appendDialogPage(const QList<PmDialog>& held, const QList<PmDialog>& page);
QList<GroupChat> appendGroupChatPage(const QList<GroupChat>& held, const QList<GroupChat>& page);

}  // namespace quorvinel
