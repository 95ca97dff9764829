#pragma once

// How much room the app's local data takes: the image cache, the reply
// cache, the recently viewed list, the watch history and the downloaded
// episodes. Folder walks run on a worker.

#include "core/async/task.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvinel {

class PreferenceValue;

// Per-episode history keys of `scope`, and the message search's recent users
// and pinned dialogs of that user and of the guest.
bool isWatchHistoryKey(const QString& key, const QString& scope);
// The text a stored value is counted as: a text itself, a number or flag in
// decimal or word form, a string list as JSON.
QString storedValueText(const PreferenceValue& value);
// The UTF-8 bytes of a stored value's text form; an absent value counts 0.
qint64 storedValueByteSize(const std::optional<PreferenceValue>& value);

// Files of the image cache's former forms, named after it: ".json", ".db"
// and ".sqlite" in the temporary and the application data folders.
QStringList ownedImageCacheFiles();

// Fails only when the cache folder cannot be resolved.
Task<qint64> imageCacheSize();
Task<qint64> screenCacheSize();
Task<qint64> recentlyViewedSize();
Task<qint64> historySize();
Task<qint64> downloadedBytesTotal();

struct StorageSizes {
    qint64 imageCache = 0;
    qint64 history = 0;
    qint64 recentlyViewed = 0;
    qint64 screenCache = 0;
    // Names of the measurements that failed; each of them counts 0.
    QStringList failed;
    qint64 total() const { return imageCache + history + recentlyViewed + screenCache; }
};

// The four at once; one failing leaves the others standing.
Task<StorageSizes> measureStorageSizes();

}  // namespace quorvinel
