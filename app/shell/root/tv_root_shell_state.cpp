#include "shell/root/tv_root_shell_state.h"

#include "core/images/app_image_cache.h"

#include <algorithm>

namespace quorvinel {

void capImageCacheForTv(AppImageCache& cache, std::optional<ImageCacheLimits>& remembered) {
    const ImageCacheLimits now{cache.maxCount(), cache.maxBytes()};
    if (!remembered) remembered = now;
    const int count = std::min(now.maxCount, TvRootShellState::kTvImageCount);
    const qint64 bytes = std::min(now.maxBytes, TvRootShellState::kTvImageBytes);
    if (count != now.maxCount || bytes != now.maxBytes) cache.setLimits(count, bytes);
}

TvRootShellState::TvRootShellState(QObject* parent) : QObject(parent) {}

TvRootShellState::~TvRootShellState() { dispose(); }

void TvRootShellState::start() {
    if (started_) return;
    started_ = true;
    capImageCacheForTv(AppImageCache::instance(), remembered_);
}

void TvRootShellState::dispose() {
    if (!started_) return;
    started_ = false;
    if (remembered_) AppImageCache::instance().setLimits(remembered_->maxCount, remembered_->maxBytes);
}

}  // namespace quorvinel
