#include "settings/settings_storage_sizes.h"

namespace quorvinel {

SettingsStorageSizes settingsStorageSizesFrom(const StorageSizes& measured) {
    SettingsStorageSizes sizes;
    if (!measured.failed.isEmpty()) return sizes;
    sizes.imageCacheBytes = measured.imageCache;
    sizes.historyBytes = measured.history;
    sizes.recentBytes = measured.recentlyViewed;
    sizes.screenCacheBytes = measured.screenCache;
    return sizes;
}

Task<SettingsStorageSizes> measureSettingsStorageSizes() {
    co_return settingsStorageSizesFrom(co_await measureStorageSizes());
}

}  // namespace quorvinel
