#include "core/images/app_image_cache.h"

#include "core/async/clock.h"
#include "core/errors.h"
#include "core/images/image_sizing.h"

#include "core/media_cache/persistent_media_cache.h"
#include "core/service_reset.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <utility>

namespace quorvinel {
namespace {

const ServiceReset imageCacheReset([] { AppImageCache::resetForTesting(); });

std::unique_ptr<AppImageCache>& slot() {
    static std::unique_ptr<AppImageCache> cache;
    return cache;
}

struct Decoded {
    QImage image;
    QString error;
};

// What a response and its loader share across the pixmap reader's thread and
// the UI thread: the response goes away under the lock, so a late result
// never reaches a deleted response.
struct ResponseShared {
    QRecursiveMutex mutex;
    QQuickImageResponse* response = nullptr;
    QImage image;
    QString error;
};

class AppImageResponse : public QQuickImageResponse {
public:
    AppImageResponse() : shared_(std::make_shared<ResponseShared>()) { shared_->response = this; }
    ~AppImageResponse() override {
        QMutexLocker lock(&shared_->mutex);
        shared_->response = nullptr;
    }
    std::shared_ptr<ResponseShared> shared() const { return shared_; }

    QQuickTextureFactory* textureFactory() const override {
        QMutexLocker lock(&shared_->mutex);
        return QQuickTextureFactory::textureFactoryForImage(shared_->image);
    }
    QString errorString() const override {
        QMutexLocker lock(&shared_->mutex);
        return shared_->error;
    }

    static void finish(const std::shared_ptr<ResponseShared>& shared, QImage image, QString error) {
        QMutexLocker lock(&shared->mutex);
        shared->image = std::move(image);
        shared->error = std::move(error);
        if (shared->response) emit shared->response->finished();
    }

private:
    std::shared_ptr<ResponseShared> shared_;
};

}  // namespace

QUrl appImageProviderUrl(const QString& address) {
    if (address.isEmpty()) return {};
    const QByteArray id = address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(kAppImageProviderId), QString::fromLatin1(id)));
}

QString addressOfAppImageId(const QString& id) {
    const auto decoded = QByteArray::fromBase64Encoding(
        id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return {};
    return QString::fromUtf8(*decoded);
}

QImage decodeImageFile(const QString& path, QSize requested, QString* error) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize natural = reader.size();
    const QSize scaled = fittedDecodeSize(natural, requested);
    if (scaled != natural) reader.setScaledSize(scaled);
    QImage image = reader.read();
    if (image.isNull() && error) {
        *error = reader.errorString();
        if (error->isEmpty()) *error = QStringLiteral("image_error");
    }
    return image;
}

AppImageCache& AppImageCache::instance() {
    std::unique_ptr<AppImageCache>& cache = slot();
    if (!cache) cache = std::make_unique<AppImageCache>();
    return *cache;
}

void AppImageCache::resetForTesting() { slot().reset(); }

AppImageCache::AppImageCache(qsizetype maxBytes) : memory_(qMax<qsizetype>(1, maxBytes / 1024)) {}

AppImageCache::~AppImageCache() { *alive_ = false; }

QString AppImageCache::keyOf(const QString& address, QSize requested) {
    return QStringLiteral("%1x%2|").arg(qMax(0, requested.width())).arg(qMax(0, requested.height())) + address;
}

bool AppImageCache::contains(const QString& address, QSize requested) const {
    return memory_.contains(keyOf(address, requested));
}

int AppImageCache::evict(const QString& address) {
    int removed = 0;
    const QString suffix = QLatin1Char('|') + address;
    // A key of this address at any size ("<w>x<h>|<address>").
    const auto ofAddress = [&suffix](const QString& key) {
        return key.endsWith(suffix) && key.indexOf(QLatin1Char('|')) == key.size() - suffix.size();
    };
    const QList<QString> keys = memory_.keys();
    for (const QString& key : keys) {
        if (ofAddress(key)) {
            memory_.remove(key);
            ++removed;
        }
    }
    failures_.removeIf([&ofAddress](const auto& entry) { return ofAddress(entry.key()); });
    return removed;
}

void AppImageCache::clear() {
    memory_.clear();
    failures_.clear();
}

bool AppImageCache::purgeThrottled(const QString& owner) {
    const auto now = clock::steadyNow();
    const auto last = purgedAt_.constFind(owner);
    if (last != purgedAt_.constEnd() && now - *last < std::chrono::seconds(4)) return false;
    clear();
    purgedAt_.insert(owner, now);
    return true;
}

bool purgeImageCacheThrottled(const QString& owner) { return AppImageCache::instance().purgeThrottled(owner); }

void AppImageCache::setLimits(int maxCount, qint64 maxBytes) {
    maxCount_ = qMax(0, maxCount);
    memory_.setMaxCost(qMax<qsizetype>(1, qsizetype(maxBytes / 1024)));
}

// In KiB. QCache limits only the total cost, so with a count limit every
// picture costs at least its share of the bytes: the count never exceeds
// the limit (a cache of small pictures holds fewer bytes than it could).
qsizetype AppImageCache::costOf(const QImage& image) const {
    const qsizetype own = qMax<qsizetype>(1, image.sizeInBytes() / 1024);
    if (maxCount_ <= 0) return own;
    return qMax(own, qMax<qsizetype>(1, memory_.maxCost() / maxCount_));
}

Task<QImage> AppImageCache::load(QString address, QSize requested) {
    const QString key = keyOf(address, requested);
    if (const QImage* hit = memory_.object(key)) return Task<QImage>::fromValue(*hit);
    if (auto it = running_.find(key); it != running_.end()) return *it;
    Task<QImage> task = fetchAndDecode(std::move(address), requested, key);
    if (!task.isReady()) running_.insert(key, task);
    return task;
}

Task<QImage> AppImageCache::fetchAndDecode(QString address, QSize requested, QString key) {
    std::shared_ptr<bool> alive = alive_;
    std::exception_ptr failure;
    QImage image;
    try {
        // A packaged picture is read from the app's resources, never fetched.
        QString path;
        if (address.startsWith(QLatin1String("qrc:/"))) {
            path = address.mid(3);
        } else {
            const CachedMediaFile file = co_await PersistentMediaCache::getFileForAddress(address);
            path = file.path;
        }
        // The worker gets its own copies and answers by value.
        QFuture<Decoded> decoding = QtConcurrent::run([path, requested] {
            Decoded out;
            out.image = decodeImageFile(path, requested, &out.error);
            return out;
        });
        Decoded decoded = co_await decoding;
        if (decoded.image.isNull()) throw ImageDecodeException(decoded.error);
        image = std::move(decoded.image);
    } catch (...) {
        failure = std::current_exception();
    }
    if (*alive) {
        running_.remove(key);
        if (failure) {
            // A bounded record: the texts of a long session's failures go together.
            if (failures_.size() >= 512) failures_.clear();
            failures_.insert(key, errorTextForm(failure));
        } else {
            failures_.remove(key);
            memory_.insert(key, new QImage(image), costOf(image));
        }
    }
    if (failure) std::rethrow_exception(failure);
    co_return image;
}

QQuickImageResponse* AppImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    // Runs on the pixmap reader's thread; the load runs on the UI thread and
    // the result comes back through the shared state, never inside this call.
    auto* response = new AppImageResponse;
    std::shared_ptr<ResponseShared> shared = response->shared();
    const QString address = addressOfAppImageId(id);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [shared, address, requestedSize] {
            if (address.isEmpty()) {
                AppImageResponse::finish(shared, {}, QStringLiteral("image_error"));
                return;
            }
            launch([shared, address, requestedSize]() -> Task<void> {
                try {
                    QImage image = co_await AppImageCache::instance().load(address, requestedSize);
                    AppImageResponse::finish(shared, std::move(image), {});
                } catch (...) {
                    AppImageResponse::finish(shared, {}, errorTextForm(std::current_exception()));
                }
            });
        },
        Qt::QueuedConnection);
    return response;
}

}  // namespace quorvinel
