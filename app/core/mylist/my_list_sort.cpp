#include "core/mylist/my_list_sort.h"

#include "core/texts/translate.h"

#include <algorithm>

namespace quorvinel {

namespace {

// -1, 0 or 1: list dates, latest first when `latestFirst`; dated before
// undated; then loaded position.
int compareByListDate(const MyListSortItem& a, const MyListSortItem& b, bool latestFirst) {
    const auto& da = a.title.listDate();
    const auto& db = b.title.listDate();
    if (da && db && *da != *db) return ((*da > *db) == latestFirst) ? -1 : 1;
    if (da.has_value() != db.has_value()) return da ? -1 : 1;
    return a.loadedPosition < b.loadedPosition ? -1 : (a.loadedPosition > b.loadedPosition ? 1 : 0);
}

// Trimmed, lower-cased titles by UTF-16 code units, then loaded position.
int compareByTitle(const MyListSortItem& a, const MyListSortItem& b) {
    const int byText = QString::compare(a.title.title().trimmed().toLower(), b.title.title().trimmed().toLower(),
                                        Qt::CaseSensitive);
    if (byText != 0) return byText < 0 ? -1 : 1;
    return a.loadedPosition < b.loadedPosition ? -1 : (a.loadedPosition > b.loadedPosition ? 1 : 0);
}

int compareByOwnScore(const MyListSortItem& a, const MyListSortItem& b) {
    const double sa = a.title.userRatingAverage().value_or(-1.0);
    const double sb = b.title.userRatingAverage().value_or(-1.0);
    if (sa != sb) return sa > sb ? -1 : 1;
    const qint64 ca = a.title.userRatingCount().value_or(0);
    const qint64 cb = b.title.userRatingCount().value_or(0);
    if (ca != cb) return ca > cb ? -1 : 1;
    return a.loadedPosition < b.loadedPosition ? -1 : (a.loadedPosition > b.loadedPosition ? 1 : 0);
}

}  // namespace

QString myListSortModeLabel(MyListSortMode mode) {
    switch (mode) {
    case MyListSortMode::Newest: return translateText(QStringLiteral("Сначала новые"));
    case MyListSortMode::Oldest: return translateText(QStringLiteral("Сначала старые"));
    case MyListSortMode::TitleAsc: return translateText(QStringLiteral("По алфавиту (А-Я)"));
    case MyListSortMode::TitleDesc: return translateText(QStringLiteral("По алфавиту (Я-А)"));
    case MyListSortMode::MyRatingDesc: return translateText(QStringLiteral("По моей оценке"));
    }
    return {};
}

QString myListSortServerSort(MyListSortMode mode) {
    const bool byTitle = mode == MyListSortMode::TitleAsc || mode == MyListSortMode::TitleDesc;
    return byTitle ? QStringLiteral("title") : QStringLiteral("list_date");
}

QString myListSortServerOrder(MyListSortMode mode) {
    const bool ascending = mode == MyListSortMode::Oldest || mode == MyListSortMode::TitleAsc;
    return ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
}

bool myListSortsBefore(MyListSortMode mode, const MyListSortItem& a, const MyListSortItem& b) {
    switch (mode) {
    case MyListSortMode::Newest: return compareByListDate(a, b, true) < 0;
    case MyListSortMode::Oldest: return compareByListDate(a, b, false) < 0;
    case MyListSortMode::TitleAsc: return compareByTitle(a, b) < 0;
    // The whole comparison reversed, so equal titles come in reverse loaded order.
    case MyListSortMode::TitleDesc: return compareByTitle(a, b) > 0;
    case MyListSortMode::MyRatingDesc: return compareByOwnScore(a, b) < 0;
    }
    return false;
}

QList<AnimeDetails> sortMyListTitles(MyListSortMode mode, const QList<AnimeDetails>& titles) {
    if (titles.size() < 2) return titles;
    QList<MyListSortItem> items;
    items.reserve(titles.size());
    for (int i = 0; i < titles.size(); ++i) items.append({titles[i], i});
    std::sort(items.begin(), items.end(),
              [mode](const MyListSortItem& a, const MyListSortItem& b) { return myListSortsBefore(mode, a, b); });
    QList<AnimeDetails> sorted;
    sorted.reserve(items.size());
    for (MyListSortItem& item : items) sorted.append(std::move(item.title));
    return sorted;
}

}  // namespace quorvinel
