#pragma once

// Inline preview clips play from the media cache's copy when one can be had.
// At most two preview downloads run at once (PreviewDownloadGate); a clip
// resolved to a local file is answered from memory while that file lasts
// (the memory keeps the newest kResolvedPreviewLimit clips), and views of
// the same clip share one resolution.

#include "core/async/task.h"

#include <QString>

#include <deque>
#include <functional>

namespace quorvinel {

class PreviewDownloadGate {
public:
    static constexpr int kLimit = 2;

    static PreviewDownloadGate& instance();

    // Admits at once while fewer than kLimit are held, else in arrival order.
    Task<void> acquire();
    // A waiting caller takes the slot over directly, so held stays at the
    // limit while anyone waits; otherwise held drops (never below 0).
    void release();

    int held() const { return held_; }
    int waiting() const { return int(waiters_.size()); }

    static void resetForTesting();

private:
    int held_ = 0;
    std::deque<Completer<void>> waiters_;
};

struct PreviewMediaSource {
    QString uri;     // the file URI of the cached copy, or the address itself
    QString source;  // the address as given, trimmed
    QString cacheKey;  // the media-cache key of the address, or the address when it bypasses the cache
    bool isLocalFile = false;

    bool operator==(const PreviewMediaSource&) const = default;
};

inline constexpr int kResolvedPreviewLimit = 256;

// appAssetCacheKey of the trimmed address, else the trimmed address.
QString previewCacheKey(const QString& trimmedAddress);

// The cached copy held under `key` when it exists and is not empty, else a
// fresh download into the media cache under `key`.
Task<QString> previewCachedFilePath(QString address, QString key);

// What a preview plays. http(s) addresses go through the cache (see above);
// other addresses are played as they are.
Task<PreviewMediaSource> resolvePreviewSource(QString address);

namespace preview_sources_testing {
// Replaces previewCachedFilePath; empty restores it.
void setCachedFileFetcher(std::function<Task<QString>(QString address, QString key)> fetcher);
// Empties both maps and the gate.
void reset();
int resolvedCount();
int pendingCount();
}  // namespace preview_sources_testing

}  // namespace quorvinel
