#include "sync/device_sync_server_state.h"

#include "core/values/json_value_readers.h"
#include "sync/device_sync_values.h"

#include <algorithm>

namespace quorvinel {
namespace {

constexpr size_t kMaxStateDeletions = 1000;
constexpr size_t kMaxStateItems = 500;
constexpr size_t kMaxStateDevices = 50;

// The first `limit` elements of `value` when it is a list.
template <class Visit>
void visitFirst(const Json& value, size_t limit, Visit visit) {
    if (!value.is_array()) return;
    const size_t count = std::min(value.size(), limit);
    for (size_t i = 0; i < count; ++i) visit(value[i]);
}

Json overlaidReply(const Json& reply) {
    const Json& result = jsonValueAt(reply, "result");
    if (!result.is_object()) return reply;
    Json merged = reply;
    for (auto it = result.begin(); it != result.end(); ++it) merged[it.key()] = it.value();
    return merged;
}

}  // namespace

DeviceSyncDevice DeviceSyncDevice::fromJson(const Json& map) {
    DeviceSyncDevice device;
    device.id = sanitizeSyncText(firstNonNullValue(map, {"id", "device_id", "deviceId"}), 160);
    device.platform = sanitizeSyncText(jsonValueAt(map, "platform"), 32);
    device.deviceType = sanitizeSyncText(firstNonNullValue(map, {"device_type", "deviceType"}), 32);
    device.deviceName = sanitizeSyncText(firstNonNullValue(map, {"device_name", "deviceName"}), 160);
    device.isCurrent = parseLenientBool(firstNonNullValue(map, {"is_current", "current", "isCurrent"}));
    device.isOnline = parseLenientBool(firstNonNullValue(map, {"is_online", "online", "isOnline"}));
    // Servers that predate the flag list active sessions only.
    device.sessionActive = !map.is_object() || !map.contains("session_active") ||
                           parseLenientBool(firstNonNullValue(map, {"session_active", "sessionActive"}));
    device.willReceiveOnNextConnection =
        parseLenientBool(firstNonNullValue(map, {"will_receive_on_next_connection", "willReceiveOnNextConnection"}));
    device.lastSeenAtMs =
        normalizeSyncTimestamp(firstNonNullValue(map, {"last_seen_at_ms", "last_seen_at", "lastSeenAtMs"}));
    return device;
}

DeviceSyncServerState DeviceSyncServerState::fromJson(const Json& reply) {
    const Json source = overlaidReply(reply);
    DeviceSyncServerState state;

    visitFirst(firstNonNullValue(source, {"deleted_items", "deletedItems"}), kMaxStateDeletions, [&](const Json& entry) {
        if (!entry.is_object()) return;
        const std::optional<QString> key = readSyncKey(firstNonNullValue(entry, {"item_key", "sync_key", "key"}));
        const qint64 time = normalizeSyncTimestamp(firstNonNullValue(entry, {"updated_at_ms", "event_at_ms"}));
        if (key && time > 0) state.deletionTimes.insert(*key, time);
    });
    visitFirst(firstNonNullValue(source, {"deleted_keys", "deletedKeys"}), kMaxStateDeletions, [&](const Json& entry) {
        if (const std::optional<QString> key = readSyncKey(entry)) state.deletedKeys.insert(*key);
    });
    for (const auto& [key, time] : state.deletionTimes) state.deletedKeys.insert(key);

    visitFirst(jsonValueAt(source, "items"), kMaxStateItems, [&](const Json& entry) {
        if (auto item = DeviceSyncProgressItem::tryParse(entry, false)) state.items.push_back(std::move(*item));
    });
    visitFirst(jsonValueAt(source, "devices"), kMaxStateDevices, [&](const Json& entry) {
        if (!entry.is_object()) return;
        DeviceSyncDevice device = DeviceSyncDevice::fromJson(entry);
        if (!device.id.isEmpty()) state.devices.push_back(std::move(device));
    });

    state.revision = normalizeSyncRevision(jsonValueAt(source, "revision"));
    state.enabled = parseLenientBool(jsonValueAt(source, "enabled"));
    state.autoSync = parseLenientBool(firstNonNullValue(source, {"auto_sync", "autoSync"}));
    state.hasMore = parseLenientBool(firstNonNullValue(source, {"has_more", "hasMore"}));
    state.nextCursor = normalizeSyncRevision(firstNonNullValue(source, {"next_cursor", "nextCursor", "cursor"}));
    state.lastClientSeq = syncIntOrZero(firstNonNullValue(source, {"last_client_seq", "lastClientSeq"}));
    state.resetRequired = parseLenientBool(firstNonNullValue(source, {"reset_required", "resetRequired"}));
    state.ignored = syncIntOrZero(jsonValueAt(source, "ignored"));
    state.serverTimeMs = normalizeSyncTimestamp(firstNonNullValue(source, {"server_time_ms", "server_time"}));
    return state;
}

bool DeviceSyncServerState::isAcceptable(const QString& localRevision) const {
    return resetRequired || isRevisionNotOlder(revision, localRevision);
}

}  // namespace quorvinel
