#pragma once

// Still network pictures: fetched through the persistent media cache, decoded
// off the UI thread at the size asked for, and kept decoded in a memory cache
// that can forget one address. Pictures reach QML through AppImageProvider,
// as "image://quorvinel-image/<address in URL-safe base64>".

#include "core/async/task.h"
#include "core/errors.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <QtQuick/qquickimageprovider.h>

#include <chrono>
#include <memory>

namespace quorvinel {

// A picture that could not be read from its file: the text form is the
// decoder's reason.
class ImageDecodeException : public AppException {
public:
    explicit ImageDecodeException(QString reason) : AppException(std::move(reason)) {}
};

// The provider's id for the pictures of this process.
inline constexpr char kAppImageProviderId[] = "quorvinel-image";

// The address of `address` on the provider; empty for an empty address.
QUrl appImageProviderUrl(const QString& address);
// The address an id of the provider stands for; empty when it is not one.
QString addressOfAppImageId(const QString& id);

// The app's decoded-image cache cleared for `owner`, at most once per 4 s.
bool purgeImageCacheThrottled(const QString& owner);

// Reads the picture file at `path`, decided by its content, scaled down to fit
// `requested` (a side of 0 or less is free; never enlarged). A null image and
// the reason when it cannot be read: not a picture, cut short, or above the
// reader's allocation limit.
QImage decodeImageFile(const QString& path, QSize requested, QString* error);

// The UI thread's memory cache and loader of decoded pictures.
class AppImageCache {
public:
    static AppImageCache& instance();
    explicit AppImageCache(qsizetype maxBytes = 100 * 1024 * 1024);
    ~AppImageCache();

    // The picture of `address` at `requested`: from memory, else through the
    // media cache (keyed by appAssetCacheKey, else the address) and a worker
    // that decodes it. Identical loads share one run; failures are not kept.
    Task<QImage> load(QString address, QSize requested);
    bool contains(const QString& address, QSize requested) const;
    // Why the last load of `address` at `requested` failed (the error's text
    // form); empty when it did not fail or has loaded since.
    QString failureOf(const QString& address, QSize requested) const { return failures_.value(keyOf(address, requested)); }
    // Forgets every decoded size of `address`; the disk cache keeps its file.
    int evict(const QString& address);
    void clear();
    // Clears the decoded pictures unless `owner` did so less than 4 s ago;
    // true when it cleared. Each owner's last purge is recorded apart.
    bool purgeThrottled(const QString& owner);
    // At most `maxCount` pictures and `maxBytes` decoded bytes; pictures
    // over the new limits go at once.
    void setLimits(int maxCount, qint64 maxBytes);
    int maxCount() const { return maxCount_; }
    qint64 maxBytes() const { return qint64(memory_.maxCost()) * 1024; }
    int count() const { return int(memory_.count()); }

    static void resetForTesting();

private:
    static QString keyOf(const QString& address, QSize requested);
    QHash<QString, std::chrono::steady_clock::time_point> purgedAt_;
    Task<QImage> fetchAndDecode(QString address, QSize requested, QString key);

    qsizetype costOf(const QImage& image) const;

    QCache<QString, QImage> memory_;
    int maxCount_ = 0;  // 0: only the bytes limit
    QHash<QString, Task<QImage>> running_;
    // Only the texts: a failed picture is loaded again when next asked for.
    QHash<QString, QString> failures_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Serves the provider's ids; made once per engine (AppImages installs it).
class AppImageProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;
};

}  // namespace quorvinel
