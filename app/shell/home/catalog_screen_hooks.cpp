#include "shell/home/catalog_screen_hooks.h"

#include "core/catalog/site_categories.h"
#include "core/downloads/device_storage.h"
#include "core/downloads/offline_download_store.h"
#include "core/net/connectivity_probe.h"

namespace quorvinel::home {
namespace {

std::optional<CatalogScreenServices>& override() {
    static std::optional<CatalogScreenServices> services;
    return services;
}

Task<OfflineLibrarySnapshot> readOfflineLibrary() {
    OfflineLibrarySnapshot snapshot;
    snapshot.groups = co_await OfflineDownloadStore::loadDownloadedGroups();
    snapshot.progress = co_await OfflineDownloadStore::loadOfflineProgress();
    snapshot.playlists = co_await OfflineDownloadStore::loadPlaylists();
    snapshot.storage = co_await readDeviceStorageInfo();
    co_return snapshot;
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
    services.loadSiteCategories = [] { return quorvinel::loadSiteCategories(); };
    services.loadOfflineLibrary = [] { return readOfflineLibrary(); };
    services.probeNetwork = [](std::chrono::milliseconds limit) {
        ConnectivityCheckOptions options;
        options.force = true;
        options.timeout = limit;
        return ConnectivityProbe::instance().check(options);
    };
    return services;
}

CatalogScreenServices CatalogScreenServices::current() {
    if (!override()) return defaults();
    // What a test leaves unset stays real.
    CatalogScreenServices services = *override();
    const CatalogScreenServices real = defaults();
    if (!services.searchCatalog) services.searchCatalog = real.searchCatalog;
    if (!services.searchGrouped) services.searchGrouped = real.searchGrouped;
    if (!services.checkConnectivity) services.checkConnectivity = real.checkConnectivity;
    if (!services.loadCategoryNames) services.loadCategoryNames = real.loadCategoryNames;
    if (!services.loadSiteCategories) services.loadSiteCategories = real.loadSiteCategories;
    if (!services.loadOfflineLibrary) services.loadOfflineLibrary = real.loadOfflineLibrary;
    if (!services.probeNetwork) services.probeNetwork = real.probeNetwork;
    return services;
}

void CatalogScreenServices::setForTesting(std::optional<CatalogScreenServices> services) {
    override() = std::move(services);
}

}  // namespace quorvinel::home
