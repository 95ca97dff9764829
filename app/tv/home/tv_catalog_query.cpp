#include "tv/home/tv_catalog_query.h"

#include <cmath>

namespace quorvinel::tv {

namespace {
constexpr qint64 kChinaCategory = 277;
}

QString tvSectionTitle(TvAnimeHomeSection section) {
    return section == TvAnimeHomeSection::China ? QStringLiteral("Китай") : QStringLiteral("Каталог");
}

QString tvSectionCategoryId(TvAnimeHomeSection section) {
    return section == TvAnimeHomeSection::China ? QStringLiteral("277") : QStringLiteral("4");
}

bool TvCatalogFilter::yearRangeActive() const {
    return std::lround(yearFrom) != kFirstYear || std::lround(yearTo) != kLastYear;
}

bool TvCatalogFilter::ratingRangeActive() const {
    return std::abs(ratingFrom) > 0.001 || std::abs(ratingTo - 10) > 0.001;
}

int TvCatalogFilter::activeCount() const {
    int count = 0;
    if (!excludedCategoryIds.isEmpty()) ++count;
    if (!themeCategoryIds.isEmpty()) ++count;
    if (!genreCategoryIds.isEmpty()) ++count;
    if (yearRangeActive()) ++count;
    if (ratingRangeActive()) ++count;
    if (sortField != u"date" || sortOrder != u"DESC") ++count;
    return count;
}

bool TvCatalogState::isHomeMode() const {
    return section == TvAnimeHomeSection::Home && query.trimmed().isEmpty() && filter.activeCount() == 0;
}

AnimeCatalogQuery TvCatalogState::pageQuery(int page) const {
    AnimeCatalogQuery q;
    q.page = page;
    q.pageSize = kTvCatalogPageSize;
    q.categoryId = tvSectionCategoryId(section);
    const bool home = section == TvAnimeHomeSection::Home;
    QList<qint64> excluded = filter.excludedCategoryIds;
    if (!home) excluded.removeAll(tvSectionCategoryId(section).toLongLong());
    if ((home && mixChinaWithHome) || section == TvAnimeHomeSection::China) excluded.removeAll(kChinaCategory);
    q.excludedCategoryIds = excluded;
    q.themeIds = filter.themeCategoryIds;
    q.genreIds = filter.genreCategoryIds;
    if (filter.yearRangeActive()) {
        q.yearFrom = std::lround(filter.yearFrom);
        q.yearTo = std::lround(filter.yearTo);
    }
    if (filter.ratingRangeActive()) {
        q.ratingFrom = filter.ratingFrom;
        q.ratingTo = filter.ratingTo;
    }
    q.sort = filter.sortField;
    q.order = filter.sortOrder;
    if (!query.isEmpty()) q.query = query;
    q.includeChina = home && mixChinaWithHome;
    return q;
}

}  // namespace quorvinel::tv
