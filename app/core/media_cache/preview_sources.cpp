#include "core/media_cache/preview_sources.h"

#include "core/errors.h"
#include "core/media_cache/persistent_media_cache.h"
#include "core/service_reset.h"

#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace quorvinel {
namespace {

struct PendingResolution {
    quint64 id = 0;
    std::optional<Task<PreviewMediaSource>> task;
};

struct PreviewMaps {
    QHash<QString, PreviewMediaSource> resolvedPreviewSources;
    std::deque<QString> resolvedOrder;  // keys of resolvedPreviewSources, oldest first
    QHash<QString, PendingResolution> pendingPreviewResolutions;
    quint64 nextId = 0;
    std::function<Task<QString>(QString, QString)> fetcher;
};

PreviewMaps& maps() {
    static PreviewMaps instance;
    return instance;
}

const ServiceReset previewReset([] { preview_sources_testing::reset(); });

void forgetResolved(PreviewMaps& m, const QString& key) {
    if (!m.resolvedPreviewSources.remove(key)) return;
    m.resolvedOrder.erase(std::find(m.resolvedOrder.begin(), m.resolvedOrder.end(), key));
}

// A clip stored again counts as new; past the limit the oldest goes.
void rememberResolved(PreviewMaps& m, const QString& key, const PreviewMediaSource& source) {
    forgetResolved(m, key);
    m.resolvedPreviewSources.insert(key, source);
    m.resolvedOrder.push_back(key);
    while (int(m.resolvedOrder.size()) > kResolvedPreviewLimit) {
        m.resolvedPreviewSources.remove(m.resolvedOrder.front());
        m.resolvedOrder.pop_front();
    }
}

bool usableFile(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

bool usableLocalSource(const PreviewMediaSource& source) {
    return source.isLocalFile && usableFile(QUrl(source.uri).toLocalFile());
}

Task<PreviewMediaSource> fetchPreview(QString address, QString key) {
    PreviewDownloadGate& gate = PreviewDownloadGate::instance();
    co_await gate.acquire();
    std::optional<PreviewMediaSource> local;
    try {
        const auto fetcher = maps().fetcher ? maps().fetcher : previewCachedFilePath;
        const QString path = co_await fetcher(address, key);
        const QUrl uri = QUrl::fromLocalFile(path);
        if (!path.isEmpty() && QFileInfo(path).isAbsolute() && uri.isLocalFile() && usableFile(path)) {
            local = PreviewMediaSource{uri.toString(), address, key, true};
        }
    } catch (...) {
        // Played from the network instead; the next resolution tries the cache again.
    }
    gate.release();
    if (local) co_return *local;
    const QUrl remote(address, QUrl::StrictMode);
    if (!remote.isValid()) throw FormatException(QStringLiteral("Invalid preview address: ") + address);
    co_return PreviewMediaSource{address, address, key, false};
}

Task<PreviewMediaSource> runResolution(QString key, QString address, quint64 id) {
    std::exception_ptr failure;
    PreviewMediaSource result;
    try {
        result = co_await fetchPreview(address, key);
    } catch (...) {
        failure = std::current_exception();
    }
    PreviewMaps& m = maps();
    const auto it = m.pendingPreviewResolutions.find(key);
    if (it != m.pendingPreviewResolutions.end() && it->id == id) m.pendingPreviewResolutions.erase(it);
    if (failure) std::rethrow_exception(failure);
    if (usableLocalSource(result)) rememberResolved(m, key, result);
    co_return result;
}

}  // namespace

PreviewDownloadGate& PreviewDownloadGate::instance() {
    static PreviewDownloadGate gate;
    return gate;
}

Task<void> PreviewDownloadGate::acquire() {
    if (held_ < kLimit) {
        ++held_;
        return Task<void>::ready();
    }
    Completer<void> admission;
    waiters_.push_back(admission);
    return admission.task();
}

void PreviewDownloadGate::release() {
    if (waiters_.empty()) {
        if (held_ > 0) --held_;
        return;
    }
    const Completer<void> next = waiters_.front();
    waiters_.pop_front();
    next.complete();
}

void PreviewDownloadGate::resetForTesting() {
    PreviewDownloadGate& gate = instance();
    gate.held_ = 0;
    gate.waiters_.clear();
}

QString previewCacheKey(const QString& trimmedAddress) {
    return appAssetCacheKey(trimmedAddress).value_or(trimmedAddress);
}

Task<QString> previewCachedFilePath(QString address, QString key) {
    if (const std::optional<CachedMediaFile> held = co_await PersistentMediaCache::getFileFromCache(key)) {
        if (usableFile(held->path)) co_return held->path;
    }
    const CachedMediaFile fresh = co_await PersistentMediaCache::getFile(address, key);
    co_return fresh.path;
}

Task<PreviewMediaSource> resolvePreviewSource(QString address) {
    const QString trimmed = address.trimmed();
    const QString scheme = QUrl(trimmed).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        co_return PreviewMediaSource{trimmed, trimmed, trimmed, scheme == QLatin1String("file")};
    }
    const QString key = previewCacheKey(trimmed);
    PreviewMaps& m = maps();
    if (const auto found = m.resolvedPreviewSources.constFind(key); found != m.resolvedPreviewSources.cend()) {
        if (usableLocalSource(*found)) co_return *found;
        forgetResolved(m, key);
    }
    if (const auto running = m.pendingPreviewResolutions.constFind(key);
        running != m.pendingPreviewResolutions.cend() && running->task) {
        const Task<PreviewMediaSource> shared = *running->task;
        co_return co_await shared;
    }
    const quint64 id = ++m.nextId;
    m.pendingPreviewResolutions.insert(key, PendingResolution{id, std::nullopt});
    Task<PreviewMediaSource> resolution = runResolution(key, trimmed, id);
    // A resolution that finished at once has already left the map.
    if (const auto it = m.pendingPreviewResolutions.find(key); it != m.pendingPreviewResolutions.end() && it->id == id) {
        it->task = resolution;
    }
    co_return co_await resolution;
}

namespace preview_sources_testing {

void setCachedFileFetcher(std::function<Task<QString>(QString, QString)> fetcher) {
    maps().fetcher = std::move(fetcher);
}

void reset() {
    PreviewMaps& m = maps();
    m.resolvedPreviewSources.clear();
    m.resolvedOrder.clear();
    m.pendingPreviewResolutions.clear();
    m.fetcher = {};
    PreviewDownloadGate::resetForTesting();
}

int resolvedCount() { return int(maps().resolvedPreviewSources.size()); }
int pendingCount() { return int(maps().pendingPreviewResolutions.size()); }

}  // namespace preview_sources_testing

}  // namespace quorvinel
