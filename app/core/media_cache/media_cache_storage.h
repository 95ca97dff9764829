#pragma once

// The media cache's folders: the cache folder under the application data
// folder, the legacy folder in the temporary folder whose contents move over,
// and folder deletion by renaming to a pending name first.

#include "core/async/task.h"
#include "core/errors.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

// A file-system failure; text form "FileSystemException: <message>, path = '<path>'".
class FileSystemException : public AppException {
public:
    FileSystemException(QString message, QString path)
        : AppException(QStringLiteral("FileSystemException: %1, path = '%2'").arg(message, path)),
          message_(std::move(message)),
          path_(std::move(path)) {}
    const QString& message() const { return message_; }
    const QString& path() const { return path_; }

private:
    QString message_;
    QString path_;
};

inline constexpr char kMediaCacheName[] = "quorvinel_images_v2";
inline constexpr char kPersistentMediaRootName[] = "quorvinel_persistent_media_cache";

// Where the folders are, and the two folder operations a test can refuse.
struct MediaCacheStorageEnvironment {
    std::function<QString()> applicationSupport;  // default: QStandardPaths::AppDataLocation
    std::function<QString()> temporary;           // default: QStandardPaths::TempLocation
    // Renames a folder; false with `error` set when refused.
    std::function<bool(const QString& from, const QString& to, QString* error)> renameFolder;
    // Deletes a folder with everything in it; false when something is left.
    std::function<bool(const QString& path)> removeFolder;
};

class MediaCacheStorage {
public:
    explicit MediaCacheStorage(MediaCacheStorageEnvironment environment = {});

    // The cache folder, created and with the legacy folder migrated on the
    // first call; kept after the first success.
    Task<QString> cacheDirectory();
    // The legacy folder (it need not exist).
    QString legacyDirectory() const;
    // The path of `relativePath` inside the cache folder, or the legacy
    // folder's file when the cache folder cannot be had.
    Task<QString> createFile(QString relativePath);
    // Removes the cache folder and the legacy folder.
    Task<void> deleteAll();
    Task<qint64> sizeInBytes();

    QString persistentRoot() const;
    QString cacheFolderPath() const;

    // ".", base name, ".delete_pending_", microseconds, "_", sequence number.
    static QString pendingDeletionName(const QString& baseName);

private:
    Task<QString> resolveCacheDirectory();
    Task<void> purgePendingDeletions(QString parent);
    Task<void> deleteWithRetries(QString path);
    Task<void> deleteFolder(QString path);
    // Moves the legacy folder's files into the cache folder; false when some stayed.
    bool migrateLegacyFolder(const QString& legacy, const QString& cache);
    bool migrateFile(const QString& legacyFile, const QString& target);

    MediaCacheStorageEnvironment env_;
    std::optional<Task<QString>> cacheDirectory_;
    quint64 cacheDirectoryGeneration_ = 0;
};

// Bytes under a path: a file's length, a folder's files walked recursively;
// 0 for anything missing or unreadable. Blocking: for workers.
qint64 pathSizeInBytes(const QString& path);

}  // namespace quorvinel
