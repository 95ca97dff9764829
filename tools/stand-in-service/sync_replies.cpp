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
              qint64 duration, qint64 atMs) {
    Json item = Json::object();
    item["kind"] = kind;
    item["anime_id"] = animeId;
    item["title"] = title;
    item["episode"] = episode;
    if (season > 0) item["season"] = season;
    item["position_seconds"] = position;
    item["duration_seconds"] = duration;
    item["updated_at_ms"] = atMs;
    return item;
}

}  // namespace

DeviceSyncStandIn::DeviceSyncStandIn() { reset(); }

void DeviceSyncStandIn::setClock(Clock clock) { clock_ = std::move(clock); }

qint64 DeviceSyncStandIn::now() const { return clock_ ? clock_() : QDateTime::currentMSecsSinceEpoch(); }

bool DeviceSyncStandIn::isSyncMethod(const std::string& method) {
    return method == "getDeviceSyncState" || method == "syncDeviceProgress" || method == "setDeviceSyncPreferences";
}

void DeviceSyncStandIn::reset() {
    accounts_.clear();
    const qint64 at = now() - 3'600'000;
    Account& demo = accounts_[1];
    demo.enabled = true;
    demo.autoSync = true;
    // Positions inside the demo media: its episodes last 20 s, the
    // voice-over clip 90 s (a position past the end resumes as finished).
    store(demo, "recent:1001:2", demoItem("recent", 1001, "Ветер над равниной", 0, 2, 12, 20, at), at);
    store(demo, "kodik:1002:1:3", demoItem("kodik", 1002, "Клинок рассвета", 1, 3, 45, 90, at + 1000), at + 1000);
    // The demo account's phone: away, and waiting for the changes.
    demo.otherDevices.push_back(Json{{"id", "demo-phone"},
                                     {"platform", "android"},
                                     {"device_type", "phone"},
                                     {"device_name", "Телефон демо"},
                                     {"is_current", false},
                                     {"is_online", false},
                                     {"session_active", true},
                                     {"will_receive_on_next_connection", true},
                                     {"last_seen_at_ms", at}});
    accounts_[2];
    accounts_[3];
}

void DeviceSyncStandIn::forgetClientSequences() {
    for (auto& [id, account] : accounts_) {
        account.lastClientSeq.clear();
        account.batches.clear();
    }
}

bool DeviceSyncStandIn::store(Account& account, const std::string& key, Json item, qint64 atMs) {
    auto held = account.entries.find(key);
    if (held != account.entries.end() && held->second.atMs > atMs) return false;
    account.entries[key] = Entry{std::move(item), atMs, ++account.revision};
    return true;
}

std::optional<Json> DeviceSyncStandIn::replyFor(const Json& request, const QSet<QString>& switches,
                                                const std::string& installId) {
    const std::string method = argText(request, "method");
    if (!isSyncMethod(method)) return std::nullopt;
    for (const char* failure : {"error", "error-silent", "non-json", "auth-rejected", "no-rest"}) {
        if (switches.contains(QLatin1String(failure))) return std::nullopt;
    }
    const qint64 userId = argInt(request, "user_id");
    const WatchRoomStandIn::Account* user = nullptr;
    for (const auto& known : WatchRoomStandIn::signInAccounts()) {
        if (known.id == userId) user = &known;
    }
    if (!user || argText(request, "user_hash") != user->hash) {
        return Json{{"status", "error"}, {"message", "Ошибка сессии: войдите в профиль заново"}};
    }
    Account& account = accounts_[userId];
    // A preview reads without making the device one of the account's.
    if (!(method == "getDeviceSyncState" && argInt(request, "preview") == 1)) account.seenAtMs[installId] = now();
    if (method == "getDeviceSyncState") {
        return stateSince(account, argInt(request, "since_revision"), 0, installId, switches);
    }
    if (method == "setDeviceSyncPreferences") {
        account.enabled = argInt(request, "enabled") == 1;
        account.autoSync = account.enabled && argInt(request, "auto_sync") == 1;
        return stateSince(account, argInt(request, "cursor"), 0, installId, switches);
    }
    return upload(account, request, installId, switches);
}

Json DeviceSyncStandIn::upload(Account& account, const Json& request, const std::string& installId,
                               const QSet<QString>& switches) {
    if (!account.enabled) return syncError("sync_disabled", "Синхронизация выключена");
    const std::string batchId = argText(request, "batch_id");
    const qint64 seq = argInt(request, "client_seq");
    const qint64 since = argInt(request, "base_revision");
    qint64& last = account.lastClientSeq[installId];
    if (seq <= last) {
        if (account.batches[installId].count(batchId)) return stateSince(account, since, 0, installId, switches);
        return syncError("stale_client_seq", "Устаревший номер пакета");
    }
    if (seq > last + 1) return syncError("client_seq_gap", "Пропущен номер пакета");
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
    last = seq;
    account.batches[installId].insert(batchId);
    if (switches.contains(QStringLiteral("ignored"))) ignored = std::max<qint64>(ignored, 1);
    Json reply = stateSince(account, since, ignored, installId, switches);
    if (switches.contains(QStringLiteral("unconfirmed-seq"))) reply["result"]["last_client_seq"] = seq - 1;
    return reply;
}

Json DeviceSyncStandIn::stateSince(Account& account, qint64 since, qint64 ignored, const std::string& installId,
                                   const QSet<QString>& switches) {
    const bool reset = switches.contains(QStringLiteral("reset_required")) && account.resetSent.insert(installId).second;
    // Changes after `since` in revision order, one page of them.
    std::map<qint64, std::pair<std::string, const Entry*>> changes;
    for (const auto& [key, entry] : account.entries) {
        if (entry.revision > since) changes.emplace(entry.revision, std::make_pair(key, &entry));
    }
    Json items = Json::array();
    Json deleted = Json::array();
    qint64 cursor = since;
    size_t taken = 0;
    for (const auto& [revision, change] : changes) {
        if (taken == kPageSize) break;
        ++taken;
        cursor = revision;
        const auto& [key, entry] = change;
        if (entry->item.is_null()) {
            deleted.push_back(Json{{"item_key", key}, {"updated_at_ms", entry->atMs}});
        } else {
            items.push_back(entry->item);
        }
    }
    const bool more = taken < changes.size();
    if (!more) cursor = std::max(cursor, account.revision);
    const bool stuck = switches.contains(QStringLiteral("stuck-cursor"));
    Json result = Json::object();
    result["revision"] = switches.contains(QStringLiteral("stale-revision")) ? std::string("0")
                                                                             : std::to_string(account.revision);
    result["next_cursor"] = std::to_string(stuck ? since : cursor);
    result["has_more"] = more || stuck;
    result["enabled"] = account.enabled;
    result["auto_sync"] = account.enabled && account.autoSync;
    const auto seq = account.lastClientSeq.find(installId);
    result["last_client_seq"] = seq == account.lastClientSeq.end() ? 0 : seq->second;
    result["server_time_ms"] = now();
    result["reset_required"] = reset;
    result["ignored"] = ignored;
    result["items"] = std::move(items);
    result["deleted_items"] = std::move(deleted);
    Json devices = Json::array();
    for (const auto& [install, seenAt] : account.seenAtMs) {
        devices.push_back(Json{{"id", install.empty() ? std::string("stand-in-desktop") : install},
                               {"platform", "windows"},
                               {"device_type", "desktop"},
                               {"device_name", "Quorvinel (stand-in)"},
                               {"is_current", install == installId},
                               {"is_online", true},
                               {"last_seen_at_ms", seenAt}});
    }
    for (const Json& other : account.otherDevices) devices.push_back(other);
    result["devices"] = std::move(devices);
    return Json{{"status", "success"}, {"result", std::move(result)}};
}

}  // namespace standin
