#include "core/media_cache/media_cache_manager.h"

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/async/waiting_work.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvinel {
namespace {

}  // namespace

qint64 mediaValidTill(const QByteArray& cacheControl, const QByteArray& expires, qint64 nowMs) {
    static const QRegularExpression maxAge(QStringLiteral("(?:^|[,\\s])max-age\\s*=\\s*\"?(\\d+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = maxAge.match(QString::fromLatin1(cacheControl));
    if (match.hasMatch()) return nowMs + match.captured(1).toLongLong() * 1000;
    if (!expires.isEmpty()) {
        QString text = QString::fromLatin1(expires).trimmed();
        // HTTP dates end in "GMT", which the RFC 2822 reader does not take.
        if (text.endsWith(QStringLiteral(" GMT"))) text = text.chopped(4) + QStringLiteral(" +0000");
        const QDateTime when = QDateTime::fromString(text, Qt::RFC2822Date);
        if (when.isValid()) return when.toMSecsSinceEpoch();
    }
    return nowMs + qint64(7) * 24 * 3600 * 1000;
}

MediaCacheManager::MediaCacheManager(MediaCacheConfig config, std::shared_ptr<MediaCacheRepository> repository,
                                     std::shared_ptr<MediaCacheStorage> storage)
    : config_(std::move(config)), repository_(std::move(repository)), storage_(std::move(storage)) {}

QString MediaCacheManager::fileNameForKey(const QString& key) {
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

Task<CachedMediaFile> MediaCacheManager::getFile(QString url, std::optional<QString> key) {
    const QString cacheKey = key.value_or(url);
    if (auto it = running_.find(cacheKey); it != running_.end()) return *it;
    Task<CachedMediaFile> task = downloadShared(url, cacheKey);
    if (!task.isReady()) running_.insert(cacheKey, task);
    return task;
}

Task<CachedMediaFile> MediaCacheManager::downloadShared(QString url, QString key) {
    std::shared_ptr<bool> alive = alive_;
    std::exception_ptr failure;
    CachedMediaFile file;
    try {
        file = co_await download(url, key);
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive) running_.remove(key);
    if (failure) std::rethrow_exception(failure);
    co_return file;
}

Task<CachedMediaFile> MediaCacheManager::download(QString url, QString key) {
    std::shared_ptr<MediaCacheRepository> repository = repository_;
    std::shared_ptr<MediaCacheStorage> storage = storage_;
    const MediaCacheConfig config = config_;
    co_await repository->open();
    const std::optional<MediaCacheRecord> existing = repository->get(key);
    QString existingPath;
    if (existing) {
        try {
            existingPath = co_await storage->createFile(existing->relativePath);
        } catch (...) {
            existingPath.clear();
        }
    }
    HttpHeaders headers;
    const bool conditional = existing && existing->eTag && !existing->eTag->isEmpty() && !existingPath.isEmpty() &&
                             QFileInfo(existingPath).isFile();
    if (conditional) headers.append({QByteArrayLiteral("If-None-Match"), existing->eTag->toUtf8()});

    FreshHttpClientOptions<HttpResponse> options;
    options.clientFactory = [timeout = config.transferTimeout] {
        auto client = std::make_shared<HttpClient>();
        client->setTransferTimeout(timeout);
        return client;
    };
    const QUrl address(url);
    const HttpResponse response = co_await runWithFreshHttpClient(
        [address, headers](HttpClient& client) { return client.get(address, headers); }, config.downloadTimeLimit,
        std::move(options));

    const qint64 validTill = mediaValidTill(response.header("cache-control"), response.header("expires"), clock::nowMs());
    if (response.statusCode == 304 && conditional) {
        MediaCacheRecord renewed = *existing;
        renewed.validTillMs = validTill;
        repository->updateOrInsert(renewed);
        co_return CachedMediaFile{existingPath, validTill, false};
    }
    if (response.statusCode < 200 || response.statusCode > 299) throw MediaDownloadHttpException(response.statusCode, url);

    MediaCacheRecord record = existing.value_or(MediaCacheRecord{});
    if (!existing) record.relativePath = fileNameForKey(key);
    const QString path = co_await storage->createFile(record.relativePath);
    // On a worker: a body can be megabytes. Written beside the target and
    // renamed over it: a failed or cut write never leaves a truncated file at
    // a recorded path.
    QFuture<bool> writing = QtConcurrent::run(&waitingWork(), [path, body = response.body] {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (out.open(QIODevice::WriteOnly) && out.write(body) == body.size() && out.commit()) return true;
        out.cancelWriting();
        return false;
    });
    const bool written = co_await writing;
    if (!written) throw FileSystemException(QStringLiteral("Could not write the media cache file"), path);
    record.url = url;
    record.key = key;
    record.validTillMs = validTill;
    const QByteArray eTag = response.header("etag");
    record.eTag = eTag.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(eTag));
    record.length = response.body.size();
    repository->updateOrInsert(record);
    co_return CachedMediaFile{path, validTill, true};
}

Task<std::optional<CachedMediaFile>> MediaCacheManager::getFileFromCache(QString key) {
    std::shared_ptr<MediaCacheRepository> repository = repository_;
    std::shared_ptr<MediaCacheStorage> storage = storage_;
    co_await repository->open();
    const std::optional<MediaCacheRecord> record = repository->get(key);
    if (!record) co_return std::nullopt;
    const QString path = co_await storage->createFile(record->relativePath);
    co_return CachedMediaFile{path, record->validTillMs, false};
}

Task<int> MediaCacheManager::removeEvicted() {
    std::shared_ptr<MediaCacheRepository> repository = repository_;
    std::shared_ptr<MediaCacheStorage> storage = storage_;
    co_await repository->open();
    QList<MediaCacheRecord> evicted = repository->getObjectsOverCapacity(config_.maxNrOfCacheObjects);
    evicted += repository->getOldObjects(config_.stalePeriod);
    QList<qint64> ids;
    for (const MediaCacheRecord& record : evicted) {
        if (!record.id || ids.contains(*record.id)) continue;
        ids.append(*record.id);
        try {
            const QString path = co_await storage->createFile(record.relativePath);
            QFile::remove(path);
        } catch (...) {
        }
    }
    co_return repository->removeAll(ids);
}

}  // namespace quorvinel
