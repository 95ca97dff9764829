#pragma once

// The one media cache of the process: MediaCacheManager over the cache
// folders and the JSON metadata, which the manager reaches through
// NonEvictingCacheRepository. Created on first use, lives until exit.

#include "core/media_cache/image_cache_metadata_repository.h"
#include "core/media_cache/media_cache_manager.h"
#include "core/media_cache/media_cache_storage.h"

#include <QString>

#include <optional>

namespace quorvinel {

class PersistentMediaCache {
public:
    static MediaCacheManager& instance();
    static MediaCacheStorage& storage();
    static ImageCacheMetadataRepository& metadata();

    static Task<CachedMediaFile> getFile(QString url, std::optional<QString> key = std::nullopt) {
        return instance().getFile(std::move(url), std::move(key));
    }
    // The file of a picture or clip address, keyed by appAssetCacheKey when
    // it is an app asset (the same file on every mirror), else by the address.
    // Downloaded afresh; when that fails, the file held under the key (when
    // it is longer than 0 bytes), so a picture once shown shows offline too.
    static Task<CachedMediaFile> getFileForAddress(QString address);
    static Task<std::optional<CachedMediaFile>> getFileFromCache(QString key) {
        return instance().getFileFromCache(std::move(key));
    }
    // Prepares the cache folder (the boot step awaits it).
    static Task<void> ensureDirectory();

    // Fills the boot hook and writes a pending metadata save at quit.
    static void registerStartupHooks();
    // Drops the instance; the next use builds a new one on the current folders.
    static void resetForTesting();
};

// The cache key of an app asset, the same on every mirror host:
// "quorvinel_app_asset_v1:" and the path from "/app_assets/" on (letter case
// kept), with "?" and the query when there is one. Nothing for an address
// without a host or outside "/app_assets/".
std::optional<QString> appAssetCacheKey(const QString& address);

}  // namespace quorvinel
