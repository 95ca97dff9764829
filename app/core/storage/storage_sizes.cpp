#include "core/storage/storage_sizes.h"

#include "core/apiclient/screen_cache.h"
#include "core/async/waiting_work.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/json.h"
#include "core/media_cache/media_cache_storage.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"

#include <QDebug>
#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cmath>

namespace quorvinel {
namespace {

Task<qint64> sizeOnWorker(QStringList paths) {
    QFuture<qint64> running = QtConcurrent::run(&waitingWork(), [paths] {
        qint64 total = 0;
        for (const QString& path : paths) total += pathSizeInBytes(path);
        return total;
    });
    co_return co_await running;
}

qint64 utf8Length(const QString& text) { return text.toUtf8().size(); }

// Awaits one measurement; a failure counts 0 and is named in `failed`.
Task<qint64> measured(Task<qint64> size, QString name, QStringList* failed) {
    try {
        co_return co_await size;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Unable to measure %1: %2").arg(name, errorTextForm(std::current_exception()));
        failed->append(name);
        co_return 0;
    }
}

}  // namespace

bool isWatchHistoryKey(const QString& key, const QString& scope) {
    for (const char* family : {"last_episode_", "last_position_", "episode_completed_"}) {
        if (key.startsWith(QLatin1String(family) + innerScopePart(scope))) return true;
    }
    // The message stores' keys carry no scope: they belong to every user.
    return key.startsWith(QLatin1String("pm_recent_")) || key.startsWith(QLatin1String("dialog_pins_"));
}

QString storedValueText(const PreferenceValue& value) {
    if (const bool* flag = value.asBool()) return *flag ? QStringLiteral("true") : QStringLiteral("false");
    if (const qint64* number = value.asInt()) return QString::number(*number);
    if (const double* number = value.asDouble()) {
        if (std::isnan(*number)) return QStringLiteral("NaN");
        if (std::isinf(*number)) return *number > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        QString text = QString::number(*number, 'g', QLocale::FloatingPointShortest);
        if (std::trunc(*number) == *number && !text.contains(u'e')) text += QStringLiteral(".0");
        return text;
    }
    if (const QString* text = value.asString()) return *text;
    Json list = Json::array();
    if (const QStringList* texts = value.asStringList()) {
        for (const QString& text : *texts) list.push_back(text.toStdString());
    }
    return QString::fromStdString(list.dump());
}

qint64 storedValueByteSize(const std::optional<PreferenceValue>& value) {
    return value ? utf8Length(storedValueText(*value)) : 0;
}

QStringList ownedImageCacheFiles() {
    QStringList files;
    for (const auto location : {QStandardPaths::TempLocation, QStandardPaths::AppDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (folder.isEmpty()) continue;
        for (const char* suffix : {".json", ".db", ".sqlite"}) {
            files << QDir(folder).filePath(QLatin1String(kMediaCacheName) + QLatin1String(suffix));
        }
    }
    return files;
}

Task<qint64> imageCacheSize() {
    MediaCacheStorage& storage = PersistentMediaCache::storage();
    (void)storage.cacheFolderPath();  // throws when the folder cannot be resolved
    qint64 total = co_await storage.sizeInBytes();
    total += co_await sizeOnWorker(ownedImageCacheFiles());
    co_return total;
}

Task<qint64> screenCacheSize() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) co_return 0;
    co_return co_await sizeOnWorker({QDir(documents).filePath(ScreenCache::kFolder)});
}

Task<qint64> recentlyViewedSize() {
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    const QString key = RecentlyViewedStore::animeListKey(currentProgressScope());
    const std::optional<PreferenceValue> value = prefs->get(key);
    if (!value) co_return 0;
    co_return storedValueByteSize(value) + utf8Length(key);
}

Task<qint64> historySize() {
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    qint64 total = 0;
    for (const QString& key : prefs->getKeys()) {
        if (!isWatchHistoryKey(key, scope)) continue;
        if (const std::optional<PreferenceValue> value = prefs->get(key)) {
            total += utf8Length(key) + storedValueByteSize(value);
        }
    }
    co_return total;
}

Task<qint64> downloadedBytesTotal() {
    qint64 total = 0;
    for (const DownloadedEpisodeEntry& entry : co_await OfflineDownloadStore::loadDownloadedEpisodes()) {
        total += entry.bytes;
    }
    co_return total;
}

Task<StorageSizes> measureStorageSizes() {
    StorageSizes sizes;
    // Started together; each failure stays its own.
    Task<qint64> images = measured(imageCacheSize(), QStringLiteral("imageCacheSize"), &sizes.failed);
    Task<qint64> history = measured(historySize(), QStringLiteral("historySize"), &sizes.failed);
    Task<qint64> recent = measured(recentlyViewedSize(), QStringLiteral("recentlyViewedSize"), &sizes.failed);
    Task<qint64> screens = measured(screenCacheSize(), QStringLiteral("screenCacheSize"), &sizes.failed);
    sizes.imageCache = co_await images;
    sizes.history = co_await history;
    sizes.recentlyViewed = co_await recent;
    sizes.screenCache = co_await screens;
    co_return sizes;
}

}  // namespace quorvinel
