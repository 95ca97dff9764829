#pragma once

// The rules of the conversations rail that need no view: the layout keys and
// the process-wide layouts they name, how many rows are shown, the merge of
// an owner's rows with the store's dialogs, the badge and the initials.

#include "core/enums/app_enums.h"
#include "core/messages/chat_records.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

inline constexpr double kRailExpandedWidth = 168;
inline constexpr int kRailFirstRows = 10;
inline constexpr int kRailMoreRows = 5;

// What a rail remembers per layout key, for the process's life.
struct ConversationListLayout {
    double scrollOffset = 0;
    int visiblePmCount = kRailFirstRows;
    int visibleGroupCount = kRailFirstRows;
};

class ConversationListLayoutCache {
public:
    // The entry of `key`, made with the defaults on first use.
    static ConversationListLayout& entry(const QString& key);
    static bool contains(const QString& key);
    static void clearForTesting();
};

// The owner's key trimmed, else "group:rooms", "pm:dialogs" or "pm:static";
// then ":expanded" from 168 px, else ":compact".
QString conversationListLayoutKey(MessageQuickSwitchMode mode, const QString& ownerKey, bool hasStaticRows,
                                  double width);
bool isExpandedRail(double width);

// The offset to keep: `position` unless the list is not laid out yet (a
// positive saved offset, position and extent at most 0.5) or got shorter
// and clamped the position (saved beyond position + 1, position within 1 of
// a real extent).
double railOffsetToSave(double saved, double position, double maxExtent);

// Rows to show: 0 for none; else at least `visible` and 10, the selected
// row's index + 1 included, at most `total`.
int railVisibleRowCount(int visible, int total, std::optional<int> selectedIndex);

// The visible count after "show more" when all loaded rows are not yet
// shown; none when they are.
std::optional<int> railShowMoreCount(int visible, int shown, int total);

// The owner's rows, each merged with the store's row of its peer.
PmDialogListState mergeRailStaticRows(const QList<PmDialogListItem>& staticRows, const PmDialogListState& store,
                                      bool staticLoading, bool staticLoadingMore, bool staticHasMore);

// "99+" above 99.
QString railUnreadBadgeText(qint64 count);
// The first letters of the first two words in upper case; "?" for none.
QString railNameInitials(const QString& name);

}  // namespace quorvinel
