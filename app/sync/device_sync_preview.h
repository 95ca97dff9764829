#pragma once

// What a manual sync will change, title by title, predicted from the
// account's state and this device's pending progress, for the dialog that
// asks before the sync.

#include "sync/device_sync_progress_item.h"
#include "sync/sync_ordered_map.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace quorvinel {

struct DeviceSyncProgressPoint {
    std::optional<qint64> season;
    qint64 episode = 0;  // the episode number, else the list index + 1, else 0
    qint64 position = 0;
    static DeviceSyncProgressPoint of(const DeviceSyncProgressItem& item);
};

// Effective season (0 for a film), then episode, then position.
int compareProgressPoints(const DeviceSyncProgressPoint& a, const DeviceSyncProgressPoint& b);
// One item per title: the furthest point, on a tie the strictly later one.
std::map<qint64, DeviceSyncProgressItem> pickFurthestItemPerTitle(const std::vector<DeviceSyncProgressItem>& items);
// Adds each title's first usable name (trimmed, not a placeholder such as
// "Аниме #42") that `titles` lacks.
void collectPreviewTitles(const std::vector<DeviceSyncProgressItem>& items, QHash<qint64, QString>& titles);

struct DeviceSyncPreviewChange {
    qint64 animeId = 0;
    QString title;
    std::optional<DeviceSyncProgressPoint> account;
    std::optional<DeviceSyncProgressPoint> result;  // none: the progress is removed
    bool deviceChanges = false;
    bool accountChanges = false;
    // This device keeps its own unsent progress of the title, whatever the
    // account holds: the engine never overwrites a local change.
    bool keptLocally = false;
};

struct DeviceSyncPreviewInputs {
    SyncTextMap fingerprints;
    std::vector<DeviceSyncProgressItem> localItems;
    SyncIntMap tombstones;
    QSet<QString> awaitingUpsertKeys;
    SyncIntMap serverDeletions;
    std::vector<DeviceSyncProgressItem> serverItems;
};

// The changes, sorted by lower-case title, then id.
std::vector<DeviceSyncPreviewChange> computeDeviceSyncPreview(const DeviceSyncPreviewInputs& inputs);

// "07:05" under an hour, else "1:02:03"; clamped to 0..24 h.
QString formatProgressPosition(qint64 seconds);
// "Фильм (07:05)", "Серия 5 (07:05)", "Сезон 2 · Серия 5 (07:05)".
QString describeProgressPoint(const DeviceSyncProgressPoint& point);

}  // namespace quorvinel
