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

// The screen's four sizes from one measurement: a failure of any of them
// leaves no old or partial value standing, all four count 0.
SettingsStorageSizes settingsStorageSizesFrom(const StorageSizes& measured);

// The four measured together.
Task<SettingsStorageSizes> measureSettingsStorageSizes();

}  // namespace quorvinel
