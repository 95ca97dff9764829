#pragma once

// How the TV home's section, search and filter become one catalog page
// request, and when the home shows its carousels instead of the catalog.

#include "core/catalog/anime_catalog_loader.h"
#include "core/enums/app_enums.h"

#include <QList>
#include <QString>

namespace quorvinel::tv {

// The app's own declaration: Home at position 0, China at 4 (the positions
// between are unused), and the position is what QML compares.
using TvAnimeHomeSection = enums::TvAnimeHomeSection;

// "Каталог" / "Китай" and their categories "4" / "277".
QString tvSectionTitle(TvAnimeHomeSection section);
QString tvSectionCategoryId(TvAnimeHomeSection section);

// The filter dialog's seven values; the id groups keep their insertion order.
struct TvCatalogFilter {
    static constexpr int kFirstYear = 1950;
    static constexpr int kLastYear = 2026;

    QList<qint64> excludedCategoryIds;
    QList<qint64> themeCategoryIds;
    QList<qint64> genreCategoryIds;
    double yearFrom = kFirstYear;
    double yearTo = kLastYear;
    double ratingFrom = 0;
    double ratingTo = 10;
    QString sortField = QStringLiteral("date");
    QString sortOrder = QStringLiteral("DESC");

    // Rounded, the years differ from 1950–2026.
    bool yearRangeActive() const;
    // A bound more than 0.001 away from 0–10.
    bool ratingRangeActive() const;
    // One for each group that filters (0 to 6).
    int activeCount() const;
};

struct TvCatalogState {
    TvAnimeHomeSection section = TvAnimeHomeSection::Home;
    QString query;  // trimmed
    TvCatalogFilter filter;
    bool mixChinaWithHome = false;

    // The home section, no search and no filter.
    bool isHomeMode() const;
    // The request for `page` of the catalog, 24 titles a page.
    AnimeCatalogQuery pageQuery(int page) const;
};

constexpr int kTvCatalogPageSize = 24;

}  // namespace quorvinel::tv
