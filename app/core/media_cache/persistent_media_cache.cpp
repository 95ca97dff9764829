#include "core/media_cache/persistent_media_cache.h"

#include "core/boot/boot_service_hooks.h"
#include "core/media_cache/non_evicting_cache_repository.h"
#include "core/service_reset.h"
#include "core/startup/start_routines.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

#include <memory>

namespace quorvinel {
namespace {

struct Instance {
    std::shared_ptr<MediaCacheStorage> storage;
    std::shared_ptr<ImageCacheMetadataRepository> metadata;
    std::unique_ptr<MediaCacheManager> manager;
};

std::unique_ptr<Instance>& current() {
    static std::unique_ptr<Instance> instance;
    return instance;
}

Instance& ensure() {
    std::unique_ptr<Instance>& slot = current();
    if (!slot) {
        slot = std::make_unique<Instance>();
        slot->storage = std::make_shared<MediaCacheStorage>();
        slot->metadata = std::make_shared<ImageCacheMetadataRepository>();
        slot->manager = std::make_unique<MediaCacheManager>(
            MediaCacheConfig{}, std::make_shared<NonEvictingCacheRepository>(slot->metadata), slot->storage);
    }
    return *slot;
}

const ServiceReset cacheReset([] { PersistentMediaCache::resetForTesting(); });

const StartRoutineRegistration hooksRoutine{{QStringLiteral("PersistentMediaCache.registerStartupHooks"),
                                             StartPhase::BeforeFirstFrame, 0, [] {
                                                 PersistentMediaCache::registerStartupHooks();
                                                 return Task<void>::ready();
                                             }}};

}  // namespace

MediaCacheManager& PersistentMediaCache::instance() { return *ensure().manager; }
MediaCacheStorage& PersistentMediaCache::storage() { return *ensure().storage; }
ImageCacheMetadataRepository& PersistentMediaCache::metadata() { return *ensure().metadata; }

Task<CachedMediaFile> PersistentMediaCache::getFileForAddress(QString address) {
    const QString key = appAssetCacheKey(address).value_or(address);
    std::exception_ptr failure;
    try {
        co_return co_await getFile(std::move(address), key);
    } catch (...) {
        failure = std::current_exception();
    }
    // Offline, or the server failing: the copy downloaded before still shows.
    try {
        if (const std::optional<CachedMediaFile> held = co_await getFileFromCache(key)) {
            if (QFileInfo(held->path).size() > 0) co_return *held;
        }
    } catch (...) {
    }
    std::rethrow_exception(failure);
}

Task<void> PersistentMediaCache::ensureDirectory() { co_await storage().cacheDirectory(); }

void PersistentMediaCache::registerStartupHooks() {
    BootServiceHooks::instance().mediaCacheEnsureDirectory = [] { return PersistentMediaCache::ensureDirectory(); };
    static bool quitConnected = false;
    if (quitConnected || !QCoreApplication::instance()) return;
    quitConnected = true;
    // Saves wait out a quiet period; one pending at quit would be lost and
    // leave the files downloaded meanwhile untracked.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
        try {
            if (current()) current()->metadata->flushPendingSave();
        } catch (...) {
        }
    });
}

void PersistentMediaCache::resetForTesting() {
    // Kept alive while downloads or writes of the old instance still run.
    static std::vector<std::unique_ptr<Instance>> retired;
    if (current()) retired.push_back(std::move(current()));
}

std::optional<QString> appAssetCacheKey(const QString& address) {
    const QUrl uri(address.trimmed());
    if (!uri.isValid() || uri.host().isEmpty()) return std::nullopt;
    const QString path = uri.path(QUrl::FullyEncoded);
    const qsizetype at = path.toLower().indexOf(QStringLiteral("/app_assets/"));
    if (at < 0) return std::nullopt;
    QString key = QStringLiteral("quorvinel_app_asset_v1:") + path.mid(at);
    if (uri.hasQuery()) key += u'?' + uri.query(QUrl::FullyEncoded);
    return key;
}

}  // namespace quorvinel
