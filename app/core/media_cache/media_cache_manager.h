#pragma once

// Downloads an address into a file of the cache and keeps its record: one
// download per key at a time, always asking the server (conditionally when a
// file with an entity tag is held), writing only a whole 2xx body into place.

#include "core/async/task.h"
#include "core/errors.h"
#include "core/media_cache/media_cache_repository.h"
#include "core/media_cache/media_cache_storage.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvinel {

struct MediaCacheConfig {
    QString cacheKey = QString::fromLatin1(kMediaCacheName);
    std::chrono::milliseconds stalePeriod = std::chrono::days(3650);
    int maxNrOfCacheObjects = 12000;
    // Limits of one download.
    std::chrono::milliseconds downloadTimeLimit = std::chrono::minutes(5);
    std::chrono::milliseconds transferTimeout = std::chrono::seconds(30);
};

// A file of the cache.
struct CachedMediaFile {
    QString path;
    qint64 validTillMs = 0;
    bool fromNetwork = false;
};

// A download answered with a status other than 2xx (or 304 to a conditional request).
class MediaDownloadHttpException : public AppException {
public:
    MediaDownloadHttpException(int statusCode, const QString& url)
        : AppException(QStringLiteral("HttpException: Invalid statusCode: %1, uri = %2").arg(statusCode).arg(url)),
          statusCode_(statusCode) {}
    int statusCode() const { return statusCode_; }

private:
    int statusCode_;
};

class MediaCacheManager {
public:
    MediaCacheManager(MediaCacheConfig config, std::shared_ptr<MediaCacheRepository> repository,
                      std::shared_ptr<MediaCacheStorage> storage);

    // Downloads `url` under `key` (default: the url); a download of the same
    // key still running is shared.
    Task<CachedMediaFile> getFile(QString url, std::optional<QString> key = std::nullopt);
    // The file the repository records for `key`, without checking that it exists.
    Task<std::optional<CachedMediaFile>> getFileFromCache(QString key);
    // Removes the records and files the repository proposes for eviction.
    Task<int> removeEvicted();

    const MediaCacheConfig& config() const { return config_; }
    MediaCacheRepository& repository() { return *repository_; }
    MediaCacheStorage& storage() { return *storage_; }

    // Our file name for a key: a hash, never a part of the address.
    static QString fileNameForKey(const QString& key);

private:
    Task<CachedMediaFile> downloadShared(QString url, QString key);
    Task<CachedMediaFile> download(QString url, QString key);

    MediaCacheConfig config_;
    std::shared_ptr<MediaCacheRepository> repository_;
    std::shared_ptr<MediaCacheStorage> storage_;
    QHash<QString, Task<CachedMediaFile>> running_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// When a response stays valid: Cache-Control max-age, else Expires, else 7 days.
qint64 mediaValidTill(const QByteArray& cacheControl, const QByteArray& expires, qint64 nowMs);

}  // namespace quorvinel
