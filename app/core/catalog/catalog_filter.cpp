#include "core/catalog/catalog_filter.h"

#include "core/values/json_value_readers.h"

#include <cmath>

namespace quorvinel {

void insertCatalogId(CatalogIdSet& set, qint64 id) {
    if (!set.contains(id)) set.append(id);
}

CatalogIdSet withoutCatalogId(const CatalogIdSet& set, qint64 id) {
    CatalogIdSet copy = set;
    copy.removeAll(id);
    return copy;
}

bool AnimeCatalogFilter::hasYearRange() const {
    return std::round(years.start) != kMinYear || std::round(years.end) != kMaxYear;
}

bool AnimeCatalogFilter::hasRatingRange() const {
    return std::abs(rating.start - kMinRating) > 0.001 || std::abs(rating.end - kMaxRating) > 0.001;
}

bool AnimeCatalogFilter::hasCustomSort() const {
    return !(sort == QLatin1String("date") && order == QLatin1String("DESC"));
}

void AnimeCatalogFilter::resetFilterFields() { *this = AnimeCatalogFilter{}; }

std::optional<qint64> CatalogFilterOption::numericId() const { return parseIntegerText(id); }

}  // namespace quorvinel
