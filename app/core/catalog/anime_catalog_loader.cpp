#include "core/catalog/anime_catalog_loader.h"

#include "core/catalog/catalog_requests.h"

namespace quorvinel {

Task<QList<AnimeDetails>> AnimeCatalogLoader::loadPage(AnimeCatalogQuery query) const {
    CatalogSearchOptions options;
    options.sort = query.sort;
    options.order = query.order;
    options.query = query.query;
    options.includeChina = query.includeChina;
    options.excludedCategoryIds = query.excludedCategoryIds;
    options.themeIds = query.themeIds;
    options.genreIds = query.genreIds;
    options.yearFrom = query.yearFrom;
    options.yearTo = query.yearTo;
    options.ratingFrom = query.ratingFrom;
    options.ratingTo = query.ratingTo;
    co_return co_await searchAnimeCatalog(query.categoryId, query.pageSize, query.page, std::move(options));
}

}  // namespace quorvinel
