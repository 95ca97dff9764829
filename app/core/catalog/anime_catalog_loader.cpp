#include "core/catalog/anime_catalog_loader.h"

#include "core/catalog/catalog_requests.h"

namespace quorvinel {
namespace {

CatalogSearchOptions catalogSearchOptionsOf(const AnimeCatalogQuery& query) {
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
    return options;
}

}  // namespace

Json animeCatalogPageRequest(const AnimeCatalogQuery& query) {
    return searchAnimeCatalogRequest(query.categoryId, query.pageSize, query.page, catalogSearchOptionsOf(query));
}

Task<QList<AnimeDetails>> AnimeCatalogLoader::loadPage(AnimeCatalogQuery query) const {
    co_return co_await searchAnimeCatalog(query.categoryId, query.pageSize, query.page, catalogSearchOptionsOf(query));
}

}  // namespace quorvinel
