#include "core/progress/device_sync_items.h"

#include <algorithm>

namespace quorvinel {

std::vector<DeviceSyncProgressItem> mergeDeviceSyncItems(const std::vector<DeviceSyncProgressItem>& local,
                                                         bool serverComplete,
                                                         const QHash<QString, qint64>& deletedAtMsByKey,
                                                         const std::vector<DeviceSyncProgressItem>& server) {
    std::vector<DeviceSyncProgressItem> held;
    QHash<QString, size_t> slotOf;
    const auto put = [&](const DeviceSyncProgressItem& item) {
        const auto found = slotOf.constFind(item.syncKey());
        if (found == slotOf.constEnd()) {
            slotOf.insert(item.syncKey(), held.size());
            held.push_back(item);
        } else {
            held[*found] = item;
        }
    };
    if (serverComplete) {
        for (const DeviceSyncProgressItem& item : server) put(item);
    }
    for (const DeviceSyncProgressItem& item : local) {
        if (serverComplete) {
            const auto deleted = deletedAtMsByKey.constFind(item.syncKey());
            if (deleted != deletedAtMsByKey.constEnd() && item.updatedAtMs < *deleted) continue;
        }
        const auto found = slotOf.constFind(item.syncKey());
        if (found != slotOf.constEnd()) {
            const DeviceSyncProgressItem& current = held[*found];
            const bool replaces = item.positionSeconds > current.positionSeconds ||
                                  (item.positionSeconds == current.positionSeconds &&
                                   item.updatedAtMs >= current.updatedAtMs);
            if (!replaces) continue;
        }
        put(item);
    }
    std::stable_sort(held.begin(), held.end(), [](const DeviceSyncProgressItem& a, const DeviceSyncProgressItem& b) {
        return a.updatedAtMs > b.updatedAtMs;
    });
    return held;
}

}  // namespace quorvinel
