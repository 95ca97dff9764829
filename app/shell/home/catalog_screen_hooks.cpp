#include "shell/home/catalog_screen_hooks.h"

#include "core/catalog/site_categories.h"
#include "core/net/connectivity_probe.h"

namespace quorvinel::home {
namespace {

std::optional<CatalogScreenServices>& override() {
    static std::optional<CatalogScreenServices> services;
    return services;
}

}  // namespace

CatalogScreenHooks& CatalogScreenHooks::instance() {
    static CatalogScreenHooks* const hooks = new CatalogScreenHooks;
    return *hooks;
}

void CatalogScreenHooks::resetForTesting() { instance() = CatalogScreenHooks{}; }

CatalogScreenServices CatalogScreenServices::defaults() {
    CatalogScreenServices services;
    services.searchCatalog = [](std::optional<QString> category, int limit, int page, CatalogSearchOptions options) {
        return searchAnimeCatalog(std::move(category), limit, page, std::move(options));
    };
    services.searchGrouped = [](GroupedSearchOptions options) { return searchAnimeGroupedCatalog(std::move(options)); };
    services.checkConnectivity = [](bool force) {
        ConnectivityCheckOptions options;
        options.force = force;
        return ConnectivityProbe::instance().check(options);
    };
    services.loadCategoryNames = [] { return quorvinel::loadCategoryNames(); };
    return services;
}

CatalogScreenServices CatalogScreenServices::current() { return override() ? *override() : defaults(); }

void CatalogScreenServices::setForTesting(std::optional<CatalogScreenServices> services) {
    override() = std::move(services);
}

}  // namespace quorvinel::home
