#include "core/storage/storage_cleanup.h"

#include "core/async/async.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/images/app_image_cache.h"
#include "core/json.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/storage/storage_sizes.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace quorvinel {
namespace {

const QString kLegacyListKey = QStringLiteral("recent_viewed_anime_v1");
const QString kLegacyProgressKey = QStringLiteral("recent_viewed_episode_progress_v1");
const QString kLegacyCompletedKey = QStringLiteral("recent_viewed_completed_anime_ids_v1");

Task<void> removeFileQuietly(QString path) {
    if (QFileInfo::exists(path)) QFile::remove(path);
    co_return;
}

// Titles the unscoped legacy list and progress map would bring back.
QList<qint64> legacyRecentIds(const PreferencesStore& store) {
    QList<qint64> ids;
    auto add = [&ids](qint64 id) {
        if (id > 0 && !ids.contains(id)) ids.append(id);
    };
    for (const RecentlyViewedEntry& entry : RecentlyViewedStore::readEntries(store, kLegacyCompletedKey, kLegacyListKey)) {
        add(entry.postId);
    }
    const Json progress = RecentlyViewedStore::readJsonMap(store, kLegacyProgressKey);
    if (progress.is_object()) {
        for (auto it = progress.begin(); it != progress.end(); ++it) {
            const QString key = QString::fromStdString(it.key());
            const qsizetype colon = key.indexOf(u':');
            if (colon <= 0) continue;
            bool ok = false;
            const qint64 id = key.left(colon).toLongLong(&ok);
            if (ok) add(id);
        }
    }
    for (qint64 id : RecentlyViewedStore::readCompletedIds(store, kLegacyCompletedKey)) add(id);
    return ids;
}

Task<void> clearRecentScope(PreferencesStore& store, QString scope) {
    if (ownsLegacyProgress(store, scope)) {
        QList<qint64> hidden = legacyRecentIds(store);
        for (qint64 id : RecentlyViewedStore::readCompletedIds(store, RecentlyViewedStore::legacySuppressedAnimeIdsKey(scope))) {
            if (!hidden.contains(id)) hidden.append(id);
        }
        QStringList texts;
        for (qint64 id : hidden) texts << QString::number(id);
        co_await store.setString(RecentlyViewedStore::animeListKey(scope), QStringLiteral("[]"));
        co_await store.setString(RecentlyViewedStore::episodeProgressKey(scope), QStringLiteral("{}"));
        co_await store.setStringList(RecentlyViewedStore::completedAnimeIdsKey(scope), {});
        co_await store.setStringList(RecentlyViewedStore::legacySuppressedAnimeIdsKey(scope), texts);
    } else {
        co_await store.remove(RecentlyViewedStore::animeListKey(scope));
        co_await store.remove(RecentlyViewedStore::episodeProgressKey(scope));
        co_await store.remove(RecentlyViewedStore::completedAnimeIdsKey(scope));
        co_await store.remove(RecentlyViewedStore::legacySuppressedAnimeIdsKey(scope));
    }
    RecentlyViewedStore::instance().notifyChanged();
}

// Puts back the removed episodes whose folders are still on disk.
Task<void> trackLeftovers(QList<DownloadedEpisodeEntry> removed) {
    QList<DownloadedEpisodeEntry> left;
    for (const DownloadedEpisodeEntry& entry : removed) {
        if (!entry.localPath.isEmpty() && QFileInfo(QFileInfo(entry.localPath).path()).isDir()) left.append(entry);
    }
    if (left.isEmpty()) co_return;
    co_await serializeRegistryWrite<void>([left]() -> Task<void> {
        QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
        QSet<QString> keys;
        for (const DownloadedEpisodeEntry& entry : entries) keys.insert(entry.key());
        for (const DownloadedEpisodeEntry& entry : left) {
            if (!keys.contains(entry.key())) entries.append(entry);
        }
        co_await OfflineDownloadStore::saveDownloadedEpisodes(entries);
    });
}

template <class Delete>
Task<void> deleteTracked(QList<DownloadedEpisodeEntry> removed, Delete run) {
    std::exception_ptr filesLeft;
    try {
        co_await run();
    } catch (const DownloadFilesLeftException&) {
        filesLeft = std::current_exception();
    }
    if (!filesLeft) co_return;
    co_await trackLeftovers(removed);
    std::rethrow_exception(filesLeft);
}

}  // namespace

Task<void> clearImageCache() {
    AppImageCache::instance().clear();
    MediaCacheManager& manager = PersistentMediaCache::instance();
    co_await manager.repository().clearAll();
    // The manager keeps no records of its own beyond the repository's.
    co_await PersistentMediaCache::storage().deleteAll();
    // Only names the cache owns: a shared temporary folder holds other programs' files.
    std::vector<Task<void>> removals;
    for (const QString& file : ownedImageCacheFiles()) removals.push_back(removeFileQuietly(file));
    co_await async::whenAll(std::move(removals));
}

Task<void> clearRecentlyViewed() {
    return RecentlyViewedStore::instance().runExclusive([](PreferencesStore& store) -> Task<void> {
        const QString scope = currentProgressScope();
        const bool guestToo = guestProjectionOwnedBy(store, scope);
        co_await clearRecentScope(store, scope);
        if (guestToo) co_await clearRecentScope(store, QString::fromLatin1(kGuestProgressScope));
    });
}

Task<void> clearWatchHistory() {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    QStringList keys;
    for (const QString& key : store->getKeys()) {
        if (isWatchHistoryKey(key, scope)) keys << key;
    }
    std::sort(keys.begin(), keys.end());
    for (const QString& key : keys) co_await store->remove(key);
}

Task<void> deleteTitleDownloadsTracked(qint64 animeId) {
    const QList<DownloadedEpisodeEntry> removed = co_await OfflineDownloadStore::downloadedEntriesOfTitle(animeId);
    co_await deleteTracked(removed, [animeId] { return OfflineDownloadStore::deleteDownloadedTitle(animeId); });
}

Task<void> deleteEpisodeDownloadTracked(qint64 animeId, qint64 episodeIndex) {
    QList<DownloadedEpisodeEntry> removed;
    for (const DownloadedEpisodeEntry& entry : co_await OfflineDownloadStore::downloadedEntriesOfTitle(animeId)) {
        if (entry.episodeIndex == episodeIndex) removed.append(entry);
    }
    co_await deleteTracked(removed, [animeId, episodeIndex] {
        return OfflineDownloadStore::deleteDownloadedEpisode(animeId, episodeIndex);
    });
}

Task<void> deleteAllDownloadsTracked() {
    const QList<DownloadedEpisodeEntry> removed = co_await OfflineDownloadStore::loadDownloadedEpisodes();
    co_await deleteTracked(removed, [] { return OfflineDownloadStore::clearAllDownloads(); });
}

}  // namespace quorvinel
