#pragma once

// What each my-list sort mode asks the server for, and the order list
// screens keep among the titles they hold.

#include "core/enums/app_enums.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>

namespace quorvinel {

// Its label, translated.
QString myListSortModeLabel(MyListSortMode mode);
// The "sort" and "order" of a page request. The server cannot sort by the
// user's own score: that mode asks for the newest first and sorts locally.
QString myListSortServerSort(MyListSortMode mode);
QString myListSortServerOrder(MyListSortMode mode);

// A title with its position in the list as loaded, the last tie-break.
struct MyListSortItem {
    AnimeDetails title;
    int loadedPosition = 0;
};

// Whether `a` goes before `b` (a strict weak order).
bool myListSortsBefore(MyListSortMode mode, const MyListSortItem& a, const MyListSortItem& b);
// The titles in the mode's local order; positions are their indices here.
QList<AnimeDetails> sortMyListTitles(MyListSortMode mode, const QList<AnimeDetails>& titles);

}  // namespace quorvinel
