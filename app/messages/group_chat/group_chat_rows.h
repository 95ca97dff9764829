#pragma once

// The rules of the message rows that do not need the view: which row
// carries a day's header, and whether the floating day label shows for the
// items in view.

#include "messages/shared/day_boundary.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

namespace quorvinel {

// The row that draws the header of the day of `index`: from the clamped
// index towards 0 (top order) or towards the end while the neighbour lies
// on the same calendar day. 0 for an empty list.
template <typename T, typename DateOf>
qsizetype dayGroupStartIndex(const QList<T>& list, qsizetype index, DateOf dateOf, bool top) {
    if (list.isEmpty()) return 0;
    qsizetype i = std::clamp<qsizetype>(index, 0, list.size() - 1);
    const auto start = dateOf(list[i]);
    if (top) {
        while (i > 0 && isSameCalendarDay(dateOf(list[i - 1]), start)) --i;
    } else {
        while (i + 1 < list.size() && isSameCalendarDay(dateOf(list[i + 1]), start)) ++i;
    }
    return i;
}

// One item in view: its index and its edges as fractions of the viewport,
// measured from the viewport's leading edge.
struct ListItemPosition {
    int index = 0;
    double leading = 0;
    double trailing = 0;
};

// A day header counts as shown while its trailing edge lies at most 0.08
// beyond the viewport's far edge.
inline constexpr double kDayHeaderOverhang = 0.08;

// The item with the highest trailing edge (the first on a tie); none for
// no items.
std::optional<ListItemPosition> farthestItem(const QList<ListItemPosition>& items);
// Whether the header row `headerIndex` is in view and shown enough.
bool dayHeaderShown(const QList<ListItemPosition>& items, int headerIndex);

}  // namespace quorvinel
