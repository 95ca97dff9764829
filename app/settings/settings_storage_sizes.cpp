#include "settings/settings_storage_sizes.h"

#include "core/apiclient/screen_cache.h"
#include "core/media_cache/media_cache_storage.h"
#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvinel {
namespace {

// Every file below `folder`; 0 when it does not exist.
qint64 folderBytes(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return 0;
    qint64 bytes = 0;
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        bytes += files.fileInfo().size();
    }
    return bytes;
}

Task<qint64> onWorker(std::function<qint64()> work) {
    QFuture<qint64> running = QtConcurrent::run(std::move(work));
    co_return co_await running;
}

Task<qint64> imageCacheBytes() {
    MediaCacheStorage storage;
    const qint64 files = co_await storage.sizeInBytes();
    const QString metadata = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                                 .filePath(QStringLiteral("quorvinel_images_v2.json"));
    co_return files + co_await onWorker([metadata] { return QFileInfo(metadata).size(); });
}

Task<qint64> screenCacheBytes() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) co_return 0;
    const QString folder = QDir(documents).filePath(ScreenCache::kFolder);
    co_return co_await onWorker([folder] { return folderBytes(folder); });
}

}  // namespace

bool isWatchHistoryKey(const QString& key, const QString& scope) {
    for (const QString& prefix : {QStringLiteral("last_episode_scope_"), QStringLiteral("last_position_scope_"),
                                  QStringLiteral("episode_completed_scope_")}) {
        if (key.startsWith(prefix + scope + u'_')) return true;
    }
    return key.startsWith(QLatin1String("pm_recent_")) || key.startsWith(QLatin1String("dialog_pins_"));
}

qint64 storedValueByteSize(const PreferenceValue& value) {
    if (value.asBool()) return 1;
    if (value.asInt() || value.asDouble()) return 8;
    if (const QString* text = value.asString()) return text->toUtf8().size();
    qint64 bytes = 0;
    if (const QStringList* texts = value.asStringList()) {
        for (const QString& text : *texts) bytes += text.toUtf8().size();
    }
    return bytes;
}

Task<SettingsStorageSizes> measureSettingsStorageSizes() {
    Task<qint64> images = imageCacheBytes();
    Task<qint64> screens = screenCacheBytes();
    const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    SettingsStorageSizes sizes;
    for (const QString& key : prefs->getKeys()) {
        if (!isWatchHistoryKey(key, scope)) continue;
        if (const std::optional<PreferenceValue> value = prefs->get(key)) sizes.historyBytes += storedValueByteSize(*value);
    }
    if (const std::optional<PreferenceValue> recent = prefs->get(QStringLiteral("recent_viewed_anime_v1_scope_") + scope)) {
        sizes.recentBytes = storedValueByteSize(*recent);
    }
    sizes.imageCacheBytes = co_await images;
    sizes.screenCacheBytes = co_await screens;
    co_return sizes;
}

}  // namespace quorvinel
