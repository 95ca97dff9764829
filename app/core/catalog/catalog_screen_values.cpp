#include "core/catalog/catalog_screen_values.h"

#include "core/texts/translate.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace quorvinel {

QString AnimeHomeSectionTab::storageKey() const {
    switch (kind) {
    case AnimeHomeSectionKind::Home: return QStringLiteral("home");
    case AnimeHomeSectionKind::China: return QStringLiteral("china");
    case AnimeHomeSectionKind::News: return QStringLiteral("news");
    case AnimeHomeSectionKind::Announcements: return QStringLiteral("announcements");
    case AnimeHomeSectionKind::Preview: return QStringLiteral("preview");
    case AnimeHomeSectionKind::UserFeed: return QStringLiteral("user_feed");
    case AnimeHomeSectionKind::Category: break;
    }
    return QStringLiteral("category:") + QString::number(categoryId);
}

namespace {

using Kind = AnimeHomeSectionKind;

QString summaryOf(const QStringList& names) {
    if (names.isEmpty()) return translateText(QStringLiteral("Не выбрано"));
    if (names.size() <= 2) return names.join(QStringLiteral(", "));
    return names.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") + QString::number(names.size() - 2);
}

}  // namespace

namespace catalog_screen {

std::optional<QString> sectionCategory(const AnimeHomeSectionTab& tab) {
    switch (tab.kind) {
        case Kind::Home: return QStringLiteral("4");
        case Kind::China: return QStringLiteral("277");
        case Kind::Announcements: return QStringLiteral("84");
        case Kind::Preview: return QStringLiteral("338");
        case Kind::Category: return tab.categoryId < 1 ? QStringLiteral("4") : QString::number(tab.categoryId);
        case Kind::News:
        case Kind::UserFeed: return std::nullopt;
    }
    return std::nullopt;
}

bool includeChinaOnHome(const AnimeHomeSectionTab& tab, bool mixChinaWithHome) {
    return tab.kind == Kind::Home && mixChinaWithHome;
}

CatalogIdSet effectiveExcludedCategoryIds(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter) {
    CatalogIdSet ids = withoutCatalogId(filter.excludedCategoryIds, kChinaCategoryId);
    if (tab.kind == Kind::Home || tab.kind == Kind::Announcements) ids.removeAll(84);
    if (tab.kind == Kind::Home || tab.kind == Kind::Preview) ids.removeAll(338);
    return ids;
}

CatalogIdSet sectionExcludedCategoryIds(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter,
                                        bool mixChinaWithHome) {
    CatalogIdSet ids = effectiveExcludedCategoryIds(tab, filter);
    if (tab.kind == Kind::Home && !mixChinaWithHome) insertCatalogId(ids, kChinaCategoryId);
    if (tab.kind == Kind::China) ids.removeAll(kChinaCategoryId);
    return ids;
}

std::optional<qint64> yearFrom(const AnimeCatalogFilter& filter) {
    if (!filter.hasYearRange()) return std::nullopt;
    return qint64(std::round(filter.years.start));
}

std::optional<qint64> yearTo(const AnimeCatalogFilter& filter) {
    if (!filter.hasYearRange()) return std::nullopt;
    return qint64(std::round(filter.years.end));
}

std::optional<double> ratingFrom(const AnimeCatalogFilter& filter) {
    if (!filter.hasRatingRange()) return std::nullopt;
    return filter.rating.start;
}

std::optional<double> ratingTo(const AnimeCatalogFilter& filter) {
    if (!filter.hasRatingRange()) return std::nullopt;
    return filter.rating.end;
}

CatalogSearchOptions sectionSearchOptions(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter,
                                          bool mixChinaWithHome) {
    CatalogSearchOptions options;
    options.sort = filter.sort;
    options.order = filter.order;
    options.includeChina = includeChinaOnHome(tab, mixChinaWithHome);
    options.excludedCategoryIds = sectionExcludedCategoryIds(tab, filter, mixChinaWithHome);
    options.themeIds = filter.themeIds;
    options.genreIds = filter.genreIds;
    options.yearFrom = yearFrom(filter);
    options.yearTo = yearTo(filter);
    options.ratingFrom = ratingFrom(filter);
    options.ratingTo = ratingTo(filter);
    return options;
}

QString filterGroupSummary(const CatalogIdSet& ids, const QList<CatalogFilterOption>& options) {
    QStringList names;
    for (const CatalogFilterOption& option : options) {
        const std::optional<qint64> id = option.numericId();
        if (id && ids.contains(*id)) names << translateText(option.name);
    }
    return summaryOf(names);
}

int activeFilterCount(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter) {
    return int(!effectiveExcludedCategoryIds(tab, filter).isEmpty()) + int(!filter.themeIds.isEmpty()) +
           int(!filter.genreIds.isEmpty()) + int(filter.hasYearRange()) + int(filter.hasRatingRange()) +
           int(filter.hasCustomSort());
}

bool hasActiveFilters(const AnimeHomeSectionTab& tab, const AnimeCatalogFilter& filter) {
    return activeFilterCount(tab, filter) > 0;
}

}  // namespace catalog_screen

namespace anime_filter_sheet {

QString groupSummary(const CatalogIdSet& ids, const QList<CatalogFilterOption>& options) {
    QHash<qint64, QString> names;
    for (const CatalogFilterOption& option : options) {
        if (const std::optional<qint64> id = option.numericId()) names.insert(*id, translateText(option.name));
    }
    QStringList picked;
    for (const qint64 id : ids) {
        const auto name = names.constFind(id);
        if (name != names.cend()) picked << *name;
    }
    // Character codes, no locale rules.
    std::sort(picked.begin(), picked.end(), [](const QString& a, const QString& b) { return QString::compare(a, b) < 0; });
    return summaryOf(picked);
}

}  // namespace anime_filter_sheet

}  // namespace quorvinel
