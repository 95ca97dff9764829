#include "sync_replies.h"

#include "room_replies.h"

#include <QDateTime>

namespace standin {
namespace {

std::string argText(const Json& request, const char* key) {
    if (!request.is_object() || !request.contains(key)) return {};
    std::string text = FixtureReplies::textOf(request[key]);
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

qint64 argInt(const Json& value) {
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number()) return qint64(value.get<double>());
    if (!value.is_string()) return 0;
    try {
        size_t used = 0;
        const long long number = std::stoll(value.get<std::string>(), &used, 10);
        return used == value.get<std::string>().size() ? number : 0;
    } catch (...) {
        return 0;
    }
}

qint64 argInt(const Json& request, const char* key) {
    return request.is_object() && request.contains(key) ? argInt(request[key]) : 0;
}

// Lists may arrive as JSON or as JSON text.
Json argList(const Json& request, const char* key) {
    if (!request.is_object() || !request.contains(key)) return Json::array();
    const Json& value = request[key];
    if (value.is_array()) return value;
    if (value.is_string()) {
        Json parsed = Json::parse(value.get<std::string>(), nullptr, false);
        if (parsed.is_array()) return parsed;
    }
    return Json::array();
}

Json syncError(const std::string& code, const std::string& message) {
    return Json{{"status", "error"}, {"code", code}, {"message", message}};
}

Json demoItem(const char* kind, qint64 animeId, const char* title, qint64 season, qint64 episode, qint64 position,
              qint64 atMs) {
    Json item = Json::object();
    item["kind"] = kind;
    item["anime_id"] = animeId;
    item["title"] = title;
    item["episode"] = episode;
    if (season > 0) item["season"] = season;
    item["position_seconds"] = position;
    item["duration_seconds"] = 1440;
    item["updated_at_ms"] = atMs;
    return item;
}

}  // namespace

DeviceSyncStandIn::DeviceSyncStandIn() { reset(); }

void DeviceSyncStandIn::setClock(Clock clock) { clock_ = std::move(clock); }

qint64 DeviceSyncStandIn::now() const { return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch(); }

bool DeviceSyncStandIn::isSyncMethod(const std::string& method) {
    return method == "getDeviceSyncState" || method == "syncDeviceProgress";
}

void DeviceSyncStandIn::reset() {
    accounts_.clear();
    const qint64 at = now() - 3'600'000;
    Account& demo = accounts_[1];
    demo.enabled = true;
    demo.autoSync = true;
    store(demo, "recent:1001:2", demoItem("recent", 1001, "Ветер над равниной", 0, 2, 610, at), at);
    store(demo, "kodik:1002:1:3", demoItem("kodik", 1002, "Клинок рассвета", 1, 3, 905, at + 1000), at + 1000);
    accounts_[2];
    accounts_[3];
}

bool DeviceSyncStandIn::store(Account& account, const std::string& key, Json item, qint64 atMs) {
    auto held = account.entries.find(key);
    if (held != account.entries.end() && held->second.atMs > atMs) return false;
    account.entries[key] = Entry{std::move(item), atMs, ++account.revision};
    return true;
}

std::optional<Json> DeviceSyncStandIn::replyFor(const Json& request, const QSet<QString>& switches) {
    const std::string method = argText(request, "method");
    if (!isSyncMethod(method)) return std::nullopt;
    for (const char* failure : {"error", "error-silent", "non-json", "auth-rejected", "no-rest"}) {
        if (switches.contains(QLatin1String(failure))) return std::nullopt;
    }
    const qint64 userId = argInt(request, "user_id");
    const WatchRoomStandIn::Account* user = nullptr;
    for (const auto& known : WatchRoomStandIn::accounts()) {
        if (known.id == userId) user = &known;
    }
    if (!user || argText(request, "user_hash") != user->hash) {
        return Json{{"status", "error"}, {"message", "Ошибка сессии: войдите в профиль заново"}};
    }
    Account& account = accounts_[userId];
    if (method == "getDeviceSyncState") return stateSince(account, argInt(request, "since_revision"), 0);
    return upload(account, request);
}

Json DeviceSyncStandIn::upload(Account& account, const Json& request) {
    if (!account.enabled) return syncError("sync_disabled", "Синхронизация выключена");
    const std::string batchId = argText(request, "batch_id");
    const qint64 seq = argInt(request, "client_seq");
    const qint64 since = argInt(request, "base_revision");
    if (seq <= account.lastClientSeq) {
        if (account.batches.count(batchId)) return stateSince(account, since, 0);
        return syncError("stale_client_seq", "Устаревший номер пакета");
    }
    if (seq > account.lastClientSeq + 1) return syncError("client_seq_gap", "Пропущен номер пакета");
    qint64 ignored = 0;
    for (const Json& item : argList(request, "items")) {
        const std::string key = item.is_object() ? argText(item, "key") : std::string();
        const qint64 at = item.is_object() ? argInt(item, "updated_at_ms") : 0;
        if (key.empty() || at < 1 || !store(account, key, item, at)) ++ignored;
    }
    for (const Json& deletion : argList(request, "deleted_items")) {
        const std::string key = deletion.is_object() ? argText(deletion, "item_key") : std::string();
        const qint64 at = deletion.is_object() ? argInt(deletion, "updated_at_ms") : 0;
        if (key.empty() || at < 1 || !store(account, key, Json(), at)) ++ignored;
    }
    account.lastClientSeq = seq;
    account.batches.insert(batchId);
    return stateSince(account, since, ignored);
}

Json DeviceSyncStandIn::stateSince(const Account& account, qint64 since, qint64 ignored) const {
    Json items = Json::array();
    Json deleted = Json::array();
    for (const auto& [key, entry] : account.entries) {
        if (entry.revision <= since) continue;
        if (entry.item.is_null()) {
            deleted.push_back(Json{{"item_key", key}, {"updated_at_ms", entry.atMs}});
        } else {
            items.push_back(entry.item);
        }
    }
    Json result = Json::object();
    result["revision"] = std::to_string(account.revision);
    result["next_cursor"] = std::to_string(account.revision);
    result["has_more"] = false;
    result["enabled"] = account.enabled;
    result["auto_sync"] = account.enabled && account.autoSync;
    result["last_client_seq"] = account.lastClientSeq;
    result["server_time_ms"] = now();
    result["reset_required"] = false;
    result["ignored"] = ignored;
    result["items"] = std::move(items);
    result["deleted_items"] = std::move(deleted);
    result["devices"] = Json::array({Json{{"id", "stand-in-desktop"},
                                          {"platform", "windows"},
                                          {"device_type", "desktop"},
                                          {"device_name", "Quorvinel (stand-in)"},
                                          {"is_current", true},
                                          {"is_online", true},
                                          {"last_seen_at_ms", now()}}});
    return Json{{"status", "success"}, {"result", std::move(result)}};
}

}  // namespace standin
