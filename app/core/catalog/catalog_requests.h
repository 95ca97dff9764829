#pragma once

// The catalog page request ("searchAnimeCatalog") and the grouped search
// ("searchAnimeGroupedCatalog") with its per-section fallback: their request
// maps and the records read from their replies.

#include "core/async/task.h"
#include "core/json.h"
#include "core/titles/anime_details.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// The named values of a catalog page request.
struct CatalogSearchOptions {
    QString sort = QStringLiteral("date");
    QString order = QStringLiteral("DESC");
    std::optional<QString> query;
    bool includeChina = false;
    QList<qint64> excludedCategoryIds;
    QList<qint64> themeIds;
    QList<qint64> genreIds;
    std::optional<qint64> yearFrom;
    std::optional<qint64> yearTo;
    std::optional<double> ratingFrom;
    std::optional<double> ratingTo;
};

// The ids sent as "exclude_category_ids": the positive exclusions once each,
// with 277 adjusted for the category text ("4", "277", "4,277", ...).
QList<qint64> catalogRequestExcludedIds(const std::optional<QString>& category, bool includeChina,
                                        const QList<qint64>& excludedIds);

Json searchAnimeCatalogRequest(const std::optional<QString>& category, int limit, int page,
                               const CatalogSearchOptions& options = {});
// The reply's "result" array as titles, every one in reply order; an
// element that is not an object fails the page. Any other "result": none.
QList<AnimeDetails> readAnimeCatalogReply(const Json& reply);
// One page; a transient failure is tried once more after 450 ms.
Task<QList<AnimeDetails>> searchAnimeCatalog(std::optional<QString> category, int limit, int page,
                                             CatalogSearchOptions options = {});

// One section of a grouped search reply.
struct CatalogSearchSection {
    QString label;
    bool hasMore = false;
    QList<AnimeDetails> items;

    static CatalogSearchSection fromJson(const Json& map);
};

struct GroupedSearchOptions {
    QList<qint64> genreIds;
    QString order = QStringLiteral("DESC");
    QString query;
    std::optional<double> ratingFrom;
    std::optional<double> ratingTo;
    QString sort = QStringLiteral("date");
    QList<qint64> themeIds;
    std::optional<qint64> yearFrom;
    std::optional<qint64> yearTo;
};

inline constexpr int kGroupedSectionLimit = 12;

// None for a query that is blank after trimming.
std::optional<Json> searchAnimeGroupedCatalogRequest(const GroupedSearchOptions& options);
// The object sections of the reply's "result" that have items, in order;
// other elements, and titles that are not objects, are passed over.
QList<CatalogSearchSection> readGroupedCatalogReply(const Json& reply);
// The grouped search, tried once; when it fails, six per-section catalog
// searches at once; when those all fail, the grouped failure again.
Task<QList<CatalogSearchSection>> searchAnimeGroupedCatalog(GroupedSearchOptions options);

}  // namespace quorvinel
