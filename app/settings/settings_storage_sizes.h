#pragma once

// How much local storage the caches and histories take, for the settings
// screen's start page and data section.

#include "core/async/task.h"

#include <QString>

namespace quorvinel {

class PreferenceValue;

struct SettingsStorageSizes {
    qint64 imageCacheBytes = 0;
    qint64 historyBytes = 0;
    qint64 recentBytes = 0;
    qint64 screenCacheBytes = 0;
    qint64 total() const { return imageCacheBytes + historyBytes + recentBytes + screenCacheBytes; }
};

// The per-episode history keys of `scope`, and the personal-message caches
// that belong to every user.
bool isWatchHistoryKey(const QString& key, const QString& scope);
// The bytes a stored value takes: texts as UTF-8, numbers 8, a flag 1.
qint64 storedValueByteSize(const PreferenceValue& value);
// The four measured together; a failure of any fails the whole.
Task<SettingsStorageSizes> measureSettingsStorageSizes();

}  // namespace quorvinel
