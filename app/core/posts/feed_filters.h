#pragma once

// The users' feed filters: a set of FriendFeedFilter values kept in
// declaration order, its normal form, its wire code, its summaries and the
// rule of the home panel's option taps.

#include "core/enums/app_enums.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvinel {

// Distinct values in declaration order; compare two normal sets with ==.
using FeedFilterSet = QList<FriendFeedFilter>;

// Empty, or holding all: {all}; newest with oldest loses newest.
FeedFilterSet normalizeFeedFilters(const FeedFilterSet& filters);
// "all" for {all}; else "old" or "new", "polls", "quizzes" joined by ",".
QString feedFilterCode(const FeedFilterSet& filters);
// The labels of newest, oldest, polls, quizzes held, joined by ", "; "Все".
QString feedFilterSummary(const FeedFilterSet& filters);
// The home panel's line: the search, else "Фильтр: …", else all posts.
QString feedFilterSummary(const QString& searchText, const FeedFilterSet& filters);
// The value the filter menu marks as chosen.
FriendFeedFilter primaryFeedFilter(const FeedFilterSet& filters);
// A menu entry's check mark: all only for exactly {all}.
bool isFeedFilterActive(const FeedFilterSet& filters, FriendFeedFilter filter);
// A tap on the home panel's option row.
FeedFilterSet toggleFeedFilter(const FeedFilterSet& filters, FriendFeedFilter filter);
// "Все", "Новые", "Старые", "Опросы", "Викторины", translated.
QString friendFeedFilterLabel(FriendFeedFilter filter);

// The names QML uses ("all", "newest", …); unknown names are skipped.
QStringList feedFilterNames(const FeedFilterSet& filters);
FeedFilterSet feedFiltersFromNames(const QStringList& names);

}  // namespace quorvinel
