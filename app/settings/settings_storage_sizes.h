#pragma once

// How much local storage the caches and histories take, for the settings
// screen's start page and data section.

#include "core/async/task.h"
#include "core/storage/storage_sizes.h"

#include <QString>

namespace quorvinel {

struct SettingsStorageSizes {
    qint64 imageCacheBytes = 0;
    qint64 historyBytes = 0;
    qint64 recentBytes = 0;
    qint64 screenCacheBytes = 0;
    qint64 total() const { return imageCacheBytes + historyBytes + recentBytes + screenCacheBytes; }
};

// The four measured together; one that fails counts 0 on its own.
Task<SettingsStorageSizes> measureSettingsStorageSizes();

}  // namespace quorvinel
