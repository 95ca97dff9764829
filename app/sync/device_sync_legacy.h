#pragma once

// Progress kept by older versions under keys without a user scope: the
// per-episode key families, the records built from them for an import, and
// their copy into a user's scope.

#include "core/async/task.h"
#include "core/session/legacy_episode_keys.h"
#include "sync/device_sync_progress_item.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorvinel {

class PreferencesStore;

// isLegacyEpisodeKey and scopedLegacyProgressKey live with the session's
// progress scopes.
// One recent record per title and episode index the old keys name, stamped
// `rawTimeMs`: positions clamped to 0..86,400 s, the "_continue" episode
// before the plain one. `skipped` counts the values of the wrong type.
std::vector<DeviceSyncProgressItem> buildLegacyEpisodeRecords(const PreferencesStore& prefs, qint64 rawTimeMs,
                                                              int* skipped = nullptr);
// Copies the old per-episode values into the user's scope, never over a
// value already there; a value of the wrong type is logged and left behind.
// The number of values copied. A refused write throws.
Task<qint64> migrateLegacyEpisodeKeys(PreferencesStore& prefs, qint64 userId);

}  // namespace quorvinel
