#include "settings/settings_storage_sizes.h"

namespace quorvinel {

Task<SettingsStorageSizes> measureSettingsStorageSizes() {
    const StorageSizes measured = co_await measureStorageSizes();
    SettingsStorageSizes sizes;
    sizes.imageCacheBytes = measured.imageCache;
    sizes.historyBytes = measured.history;
    sizes.recentBytes = measured.recentlyViewed;
    sizes.screenCacheBytes = measured.screenCache;
    co_return sizes;
}

}  // namespace quorvinel
