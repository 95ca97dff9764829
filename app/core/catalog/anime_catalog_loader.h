#pragma once

// The catalog page loader of the TV lists: one query, one page of titles.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

struct AnimeCatalogQuery {
    int page = 1;
    int pageSize = 24;
    std::optional<QString> categoryId;
    QList<qint64> excludedCategoryIds;
    QList<qint64> themeIds;
    QList<qint64> genreIds;
    std::optional<qint64> yearFrom;
    std::optional<qint64> yearTo;
    std::optional<double> ratingFrom;
    std::optional<double> ratingTo;
    QString sort = QStringLiteral("date");
    QString order = QStringLiteral("DESC");
    std::optional<QString> query;
    bool includeChina = false;
};

// The request map "searchAnimeCatalog" is sent with for `query`.
Json animeCatalogPageRequest(const AnimeCatalogQuery& query);

class AnimeCatalogLoader {
public:
    // Failures of the request pass through.
    Task<QList<AnimeDetails>> loadPage(AnimeCatalogQuery query) const;
};

}  // namespace quorvinel
