#pragma once

// What the home screen derives from its current section tab, the live
// filter and the "mix_china_with_home_v1" switch: the request values of a
// section page, the rail's summaries and active count, and the filter
// sheet's summary. Plain functions, so the screen state and its tests share
// them.

#include "core/enums/app_enums.h"
#include "core/catalog/catalog_filter.h"
#include "core/catalog/catalog_requests.h"

#include <QSet>

#include <optional>

namespace quorvinel {

using enums::AnimeHomeSectionKind;

// One tab of the home section bar; categoryId only for Category tabs.
struct AnimeHomeSectionTab {
    AnimeHomeSectionKind kind = AnimeHomeSectionKind::Home;
    qint64 categoryId = 0;

    // "home", "china", "news", "announcements", "preview", "user_feed" or
    // "category:<id>"; tabs are equal when their keys are.
    QString storageKey() const;
    bool operator==(const AnimeHomeSectionTab& other) const { return storageKey() == other.storageKey(); }
};
inline size_t qHash(const AnimeHomeSectionTab& tab, size_t seed = 0) { return qHash(tab.storageKey(), seed); }

namespace catalog_screen {

// "4", "277", "84", "338", a category tab's id ("4" below 1); none on the
// feed and news tabs.
std::optional<QString> sectionCategory(const AnimeHomeSectionTab& tab);
bool includeChinaOnHome(const AnimeHomeSectionTab& tab, bool mixChinaWithHome);
// The filter's exclusions without 277 and without the tab's own section.
CatalogIdSet effectiveExcludedCategoryIds(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter);
// What a section page sends: 277 added on the home tab with the mix off,
// removed on the China tab.
CatalogIdSet sectionExcludedCategoryIds(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter,
                                        bool mixChinaWithHome);
std::optional<qint64> yearFrom(const AnimeCatalogFilter& filter);
std::optional<qint64> yearTo(const AnimeCatalogFilter& filter);
std::optional<double> ratingFrom(const AnimeCatalogFilter& filter);
std::optional<double> ratingTo(const AnimeCatalogFilter& filter);
// The named values of a section page of `tab` (no query).
CatalogSearchOptions sectionSearchOptions(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter,
                                          bool mixChinaWithHome);

// The rail's one-line summary of a group, in list order.
QString filterGroupSummary(const CatalogIdSet& ids, const QList<CatalogFilterOption>& options);
int activeFilterCount(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter);
bool hasActiveFilters(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter);

}  // namespace catalog_screen

namespace anime_filter_sheet {

// The sheet's summary: names sorted by character codes.
QString groupSummary(const CatalogIdSet& ids, const QList<CatalogFilterOption>& options);

}  // namespace anime_filter_sheet

}  // namespace quorvinel
