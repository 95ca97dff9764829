#pragma once

// Where a day header goes in a message list: above the item whose
// neighbour on the older side lies on another calendar day, and above the
// oldest item.

#include <QDateTime>
#include <QList>

#include <algorithm>

namespace quorvinel {

// Same year, month and day, read as they are (no time zone conversion).
bool isSameCalendarDay(const QDateTime& a, const QDateTime& b);

// False outside the list; the neighbour is index − 1 when reversed, else
// index + 1; true without a neighbour, else when the two days differ.
template <typename T, typename DateOf>
bool isDayBoundary(const QList<T>& list, qsizetype index, DateOf dateOf, bool reversed) {
    if (index < 0 || index >= list.size()) return false;
    const qsizetype neighbour = reversed ? index - 1 : index + 1;
    if (neighbour < 0 || neighbour >= list.size()) return true;
    return !isSameCalendarDay(dateOf(list[index]), dateOf(list[neighbour]));
}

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

}  // namespace quorvinel
