#pragma once

// The catalog's one filter (left-out categories, themes, genres, year and
// rating ranges, sort field and direction) and the fixed option lists its
// ids are picked from. Category 277 (China) is in no list: its exclusion is
// a stored flag the catalog screen adds on its own.

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// An ordered set of ids: insertion order kept, each id once.
using CatalogIdSet = QList<qint64>;
void insertCatalogId(CatalogIdSet& set, qint64 id);
CatalogIdSet withoutCatalogId(const CatalogIdSet& set, qint64 id);

inline constexpr qint64 kChinaCategoryId = 277;

struct CatalogRange {
    double start = 0;
    double end = 0;
    bool operator==(const CatalogRange&) const = default;
};

struct AnimeCatalogFilter {
    static constexpr double kMinYear = 1950;
    static constexpr double kMaxYear = 2026;
    static constexpr double kMinRating = 0;
    static constexpr double kMaxRating = 10;

    CatalogIdSet excludedCategoryIds;
    CatalogIdSet themeIds;
    CatalogIdSet genreIds;
    CatalogRange years{kMinYear, kMaxYear};
    CatalogRange rating{kMinRating, kMaxRating};
    QString sort = QStringLiteral("date");
    QString order = QStringLiteral("DESC");

    bool hasYearRange() const;
    bool hasRatingRange() const;
    bool hasCustomSort() const;
    // Back to the defaults in place.
    void resetFilterFields();

    bool operator==(const AnimeCatalogFilter&) const = default;
};

// One entry of an option list: the site category id as decimal text and its
// Russian name (shown through translateText).
struct CatalogFilterOption {
    QString id;
    QString name;

    // None when the id does not parse: such an option is never selectable.
    std::optional<qint64> numericId() const;
    bool operator==(const CatalogFilterOption&) const = default;
};

const QList<CatalogFilterOption>& catalogCategoryOptions();  // 7, in display order
const QList<CatalogFilterOption>& catalogThemeOptions();     // 219
// The sort keys ("date", "comm_num", "news_read", "titleseria_count") and labels.
const QList<CatalogFilterOption>& catalogSortOptions();

// The genre list in the order of its 32 ids: the site's name wins (a blank
// one drops the id), the built-in name only when the site has no entry.
QList<CatalogFilterOption> catalogGenreOptions(const QHash<qint64, QString>& categoryNames);

}  // namespace quorvinel
