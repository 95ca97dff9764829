#pragma once

// Where a day header goes in a message list: above the item whose
// neighbour on the older side lies on another calendar day, and above the
// oldest item.

#include <QDateTime>
#include <QList>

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

}  // namespace quorvinel
