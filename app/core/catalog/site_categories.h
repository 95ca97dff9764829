#pragma once

// The site's category tree ("getCategoryList"), loaded once per process and
// kept sorted with an id-to-name map until exit.

#include "core/async/task.h"
#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct SiteCategory {
    qint64 id = 0;
    qint64 parentId = 0;
    qint64 position = 0;
    QString name;

    // `fallbackId` stands in for an absent "id" (an object payload's key).
    static SiteCategory fromJson(const Json& map, const std::optional<QString>& fallbackId = std::nullopt);
    bool operator==(const SiteCategory&) const = default;
};

// Parent id, then position, then name by character codes.
bool compareSiteCategories(const SiteCategory& a, const SiteCategory& b);

// The categories of a "getCategoryList" reply, sorted; a later duplicate id
// replaces the earlier one's values in its place. Throws the server's
// message, or "Ошибка API", for a status other than "success".
QList<SiteCategory> readSiteCategoryReply(const Json& reply);

// The cached list unless `force` or nothing is cached yet. A failed load
// leaves the cache as it was.
Task<QList<SiteCategory>> loadSiteCategories(bool force = false);
// The id-to-name map, built once from the cached list.
Task<QHash<qint64, QString>> loadCategoryNames();

void resetSiteCategoriesForTesting();

}  // namespace quorvinel
