#pragma once

// What the settings screen's clean-up buttons remove. The reply cache's own
// clean-up is ScreenCache::clear.

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

// Decoded pictures, the cache metadata, the cache folders, then the image
// cache's former files. A failure of the folder delete fails the whole
// before those files go; what went before stays done.
Task<void> clearImageCache();

// The current user's recently viewed titles, and the guest copy's when the
// user owns it; titles of the unscoped legacy list stay hidden afterwards.
// Runs in the recently viewed store's exclusive chain.
Task<void> clearRecentlyViewed();

// Every key of the watch-history rule for the current scope, one removal
// after another.
Task<void> clearWatchHistory();

// Delete one episode's download, one title's, or all of them. When folders stay on disk,
// their episodes go back into the registry (so they can still be found and
// deleted) and the delete fails.
Task<void> deleteTitleDownloadsTracked(qint64 animeId);
Task<void> deleteEpisodeDownloadTracked(qint64 animeId, qint64 episodeIndex);
Task<void> deleteAllDownloadsTracked();

}  // namespace quorvinel
