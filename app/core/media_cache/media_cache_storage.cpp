#include "core/media_cache/media_cache_storage.h"

#include "core/async/clock.h"
#include "core/async/waiting_work.h"
#include "core/media_cache/media_cache_record.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <chrono>

namespace quorvinel {
namespace {

const QString kPendingMarker = QStringLiteral(".delete_pending_");

QString pendingPrefix() { return QStringLiteral(".") + QLatin1String(kMediaCacheName) + kPendingMarker; }

bool removeFile(const QString& path) { return !QFileInfo::exists(path) || QFile::remove(path); }

// Copies `file` beside `target` (".migrating"), checks the copy's length and
// renames it over `target`; on failure the copy goes and `file` stays.
bool copyIntoPlace(const QString& file, const QString& target) {
    const QString copy = target + QStringLiteral(".migrating");
    removeFile(copy);
    const qint64 length = QFileInfo(file).size();
    if (QFile::copy(file, copy) && QFileInfo(copy).size() == length && removeFile(target) &&
        QFile::rename(copy, target)) {
        return true;
    }
    removeFile(copy);
    return false;
}

}  // namespace

MediaCacheStorage::MediaCacheStorage(MediaCacheStorageEnvironment environment) : env_(std::move(environment)) {
    if (!env_.applicationSupport) {
        env_.applicationSupport = [] { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); };
    }
    if (!env_.temporary) {
        env_.temporary = [] { return QStandardPaths::writableLocation(QStandardPaths::TempLocation); };
    }
    if (!env_.renameFolder) {
        env_.renameFolder = [](const QString& from, const QString& to, QString* error) {
            errno = 0;
            if (QDir().rename(from, to)) return true;
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        };
    }
    if (!env_.removeFolder) {
        env_.removeFolder = [](const QString& path) { return QDir(path).removeRecursively(); };
    }
}

QString MediaCacheStorage::persistentRoot() const {
    const QString support = env_.applicationSupport();
    if (support.isEmpty()) throw FileSystemException(QStringLiteral("No application data folder"), support);
    return QDir(support).filePath(QLatin1String(kPersistentMediaRootName));
}

QString MediaCacheStorage::cacheFolderPath() const { return QDir(persistentRoot()).filePath(QLatin1String(kMediaCacheName)); }

QString MediaCacheStorage::legacyDirectory() const {
    return QDir(env_.temporary()).filePath(QLatin1String(kMediaCacheName));
}

QString MediaCacheStorage::pendingDeletionName(const QString& baseName) {
    static std::atomic<quint64> sequence{0};
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(clock::now().time_since_epoch()).count();
    return QStringLiteral(".") + baseName + kPendingMarker + QString::number(qint64(micros)) + u'_' +
           QString::number(++sequence);
}

Task<QString> MediaCacheStorage::cacheDirectory() {
    if (!cacheDirectory_) {
        ++cacheDirectoryGeneration_;
        cacheDirectory_ = resolveCacheDirectory();
    }
    Task<QString> kept = *cacheDirectory_;
    const quint64 generation = cacheDirectoryGeneration_;
    try {
        co_return co_await kept;
    } catch (...) {
        // A failed resolution is forgotten so that the next call tries again.
        if (generation == cacheDirectoryGeneration_) cacheDirectory_.reset();
        throw;
    }
}

Task<QString> MediaCacheStorage::resolveCacheDirectory() {
    const QString root = persistentRoot();
    if (!QDir().mkpath(root)) throw FileSystemException(QStringLiteral("Could not create the media cache root"), root);
    const QString cache = QDir(root).filePath(QLatin1String(kMediaCacheName));
    co_await purgePendingDeletions(root);
    try {
        const QString legacy = legacyDirectory();
        co_await purgePendingDeletions(QFileInfo(legacy).absolutePath());
        if (QDir::cleanPath(legacy) != QDir::cleanPath(cache) && QFileInfo(legacy).isDir()) {
            migrateLegacyFolder(legacy, cache);
        }
    } catch (...) {
    }
    if (!QDir().mkpath(cache)) throw FileSystemException(QStringLiteral("Could not create the media cache folder"), cache);
    co_return cache;
}

Task<void> MediaCacheStorage::purgePendingDeletions(QString parent) {
    const QStringList names = QDir(parent).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!name.startsWith(pendingPrefix())) continue;
        try {
            co_await deleteWithRetries(QDir(parent).filePath(name));
        } catch (...) {
        }
    }
}

bool MediaCacheStorage::migrateLegacyFolder(const QString& legacy, const QString& cache) {
    if (!QFileInfo::exists(cache)) {
        QString error;
        if (env_.renameFolder(legacy, cache, &error)) return true;
    }
    QDir().mkpath(cache);
    bool incomplete = false;
    const QString legacyPrefix = legacy.endsWith(u'/') ? legacy : legacy + u'/';
    const QString cachePrefix = cache.endsWith(u'/') ? cache : cache + u'/';
    QDirIterator walk(legacy, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString file = walk.next();
        const QString relative = file.startsWith(legacyPrefix) ? file.mid(legacyPrefix.size()) : QFileInfo(file).fileName();
        const QString target = cachePrefix + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        const QFileInfo targetInfo(target);
        if (targetInfo.exists() && targetInfo.size() > 0) {
            if (targetInfo.size() == QFileInfo(file).size()) QFile::remove(file);
            else incomplete = true;
            continue;
        }
        if (copyIntoPlace(file, target)) QFile::remove(file);
        else incomplete = true;
    }
    if (!incomplete) QDir(legacy).removeRecursively();
    return !incomplete;
}

bool MediaCacheStorage::migrateFile(const QString& legacyFile, const QString& target) {
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFileInfo::exists(target)) return true;
    if (QFile::rename(legacyFile, target)) return QFileInfo::exists(target);
    // The legacy file goes only once its copy is in place.
    if (!copyIntoPlace(legacyFile, target)) return false;
    QFile::remove(legacyFile);
    return QFileInfo::exists(target);
}

Task<QString> MediaCacheStorage::createFile(QString relativePath) {
    const QString unresolved = QStringLiteral("Unable to resolve persistent media cache storage");
    // Paths come from the metadata file: never outside the folders.
    if (!isConfinedRelativePath(relativePath)) throw FileSystemException(unresolved, relativePath);
    std::exception_ptr failure;
    QString candidate;
    try {
        const QString folder = co_await cacheDirectory();
        QDir().mkpath(folder);
        candidate = QDir(folder).filePath(relativePath);
        if (QFileInfo::exists(candidate)) co_return candidate;
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        const QString legacyFile = QDir(legacyDirectory()).filePath(relativePath);
        if (QFileInfo::exists(legacyFile)) {
            if (failure) co_return legacyFile;
            co_return migrateFile(legacyFile, candidate) ? candidate : legacyFile;
        }
    } catch (...) {
    }
    if (!candidate.isEmpty()) co_return candidate;
    if (failure) std::rethrow_exception(failure);
    throw FileSystemException(unresolved, relativePath);
}

Task<void> MediaCacheStorage::deleteWithRetries(QString path) {
    QString lastFailure;
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (!QFileInfo::exists(path)) co_return;
        if (!env_.removeFolder(path)) lastFailure = QStringLiteral("could not delete every entry");
        if (!QFileInfo::exists(path)) co_return;
        co_await clock::delay(std::chrono::milliseconds(25 * attempt));
    }
    if (QFileInfo::exists(path)) {
        QString message = QStringLiteral("Media cache deletion is incomplete");
        if (!lastFailure.isEmpty()) message += QStringLiteral(": ") + lastFailure;
        throw FileSystemException(message, path);
    }
}

Task<void> MediaCacheStorage::deleteFolder(QString path) {
    if (!QFileInfo::exists(path)) co_return;
    const QFileInfo info(path);
    const QString pending = QDir(info.absolutePath()).filePath(pendingDeletionName(info.fileName()));
    QString error;
    if (!env_.renameFolder(path, pending, &error)) {
        if (QFileInfo::exists(path)) {
            throw FileSystemException(QStringLiteral("Could not detach media cache for deletion: ") + error, path);
        }
        co_return;
    }
    co_await deleteWithRetries(pending);
}

Task<void> MediaCacheStorage::deleteAll() {
    std::exception_ptr failure;
    QStringList folders;
    try {
        folders << cacheFolderPath();
    } catch (...) {
        failure = std::current_exception();
    }
    folders << legacyDirectory();
    for (const QString& folder : folders) {
        try {
            co_await deleteFolder(folder);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    ++cacheDirectoryGeneration_;
    cacheDirectory_.reset();
    if (failure) std::rethrow_exception(failure);
}

Task<qint64> MediaCacheStorage::sizeInBytes() {
    QStringList folders;
    try {
        folders << cacheFolderPath();
    } catch (...) {
    }
    try {
        const QString legacy = legacyDirectory();
        if (folders.isEmpty() || QDir::cleanPath(legacy) != QDir::cleanPath(folders.first())) folders << legacy;
    } catch (...) {
    }
    // A large cache takes a while to walk: off the UI thread.
    QFuture<qint64> walking = QtConcurrent::run(&waitingWork(), [folders] {
        qint64 total = 0;
        for (const QString& folder : folders) total += pathSizeInBytes(folder);
        return total;
    });
    co_return co_await walking;
}

qint64 pathSizeInBytes(const QString& path) {
    if (path.isEmpty()) return 0;
    const QFileInfo info(path);
    if (info.isFile()) return info.size();
    if (!info.isDir()) return 0;
    qint64 total = 0;
    QDirIterator walk(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo file = walk.fileInfo();
        if (file.exists()) total += file.size();  // one that went meanwhile is skipped
    }
    return total;
}

}  // namespace quorvinel
