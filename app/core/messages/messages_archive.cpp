#include "core/messages/messages_archive.h"

#include "core/messages/chat_records.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <exception>

namespace quorvinel {
namespace {

std::optional<QString> optionalText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return jsonTextForm(value);
}

std::optional<qint64> optionalInt(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return parseIntegerText(jsonTextForm(value));
}

Json textOrNull(const std::optional<QString>& text) { return text ? Json(text->toStdString()) : Json(); }

struct ArchiveHolder {
    std::optional<MessagesArchive> held;
    std::optional<Task<MessagesArchive>> loading;
    quint64 epoch = 0;
};

ArchiveHolder& holder() {
    static ArchiveHolder h;
    return h;
}

const ServiceReset archiveReset([] {
    ArchiveHolder& h = holder();
    h.held.reset();
    h.loading.reset();
    ++h.epoch;
});

Task<MessagesArchive> readStoredArchive() {
    MessagesArchive archive;
    try {
        const auto store = co_await PreferencesStore::instance();
        const auto text = store->getString(MessagesArchive::kPreferenceKey);
        if (text && !trimmedText(*text).isEmpty()) {
            const Json json = parseJson(*text);
            if (json.is_object()) archive = MessagesArchive::fromJson(json);
        }
    } catch (const std::exception&) {
        archive = MessagesArchive();
    }
    co_return archive;
}

}  // namespace

ArchivedConversation ArchivedConversation::fromJson(const Json& m) {
    ArchivedConversation a;
    a.id = parseIntText(firstNonNullValue(m, {"id", "peer_id", "user_id"}));
    a.name = textOrEmpty(firstNonNullValue(m, {"name", "peer_name", "login"}));
    a.avatar = optionalText(firstNonNullValue(m, {"avatar", "peer_avatar", "foto"}));
    a.groupId = optionalInt(firstNonNullValue(m, {"group_id", "peer_group_id", "user_group_id"}));
    a.archivedAt = parseIntText(firstNonNullValue(m, {"archived_at", "archivedAt"}));
    a.mutedBeforeArchive = parseBoolFlag(firstNonNullValue(m, {"muted_before_archive", "mutedBeforeArchive"}));
    return a;
}

Json ArchivedConversation::toJson() const {
    Json m = Json::object();
    m["id"] = id;
    m["name"] = name.toStdString();
    m["avatar"] = textOrNull(avatar);
    m["group_id"] = groupId ? Json(*groupId) : Json();
    m["archived_at"] = archivedAt;
    m["muted_before_archive"] = mutedBeforeArchive;
    return m;
}

ArchivedGroupChat ArchivedGroupChat::fromJson(const Json& m) {
    ArchivedGroupChat a;
    a.id = parseIntText(firstNonNullValue(m, {"id", "chat_id"}));
    a.title = textOrEmpty(firstNonNullValue(m, {"title", "chat_title", "name"}));
    a.avatar = optionalText(firstNonNullValue(m, {"avatar", "photo"}));
    a.archivedAt = parseIntText(firstNonNullValue(m, {"archived_at", "archivedAt"}));
    a.mutedBeforeArchive = parseBoolFlag(firstNonNullValue(m, {"muted_before_archive", "mutedBeforeArchive"}));
    return a;
}

Json ArchivedGroupChat::toJson() const {
    Json m = Json::object();
    m["id"] = id;
    m["title"] = title.toStdString();
    m["avatar"] = textOrNull(avatar);
    m["archived_at"] = archivedAt;
    m["muted_before_archive"] = mutedBeforeArchive;
    return m;
}

MessagesArchive MessagesArchive::fromJson(const Json& m) {
    MessagesArchive archive;
    const Json& pm = jsonValueAt(m, "pm");
    if (pm.is_array()) {
        for (const Json& element : pm) {
            if (!element.is_object()) continue;
            ArchivedConversation entry = ArchivedConversation::fromJson(element);
            if (entry.id >= 1 && !trimmedText(entry.name).isEmpty()) archive.pm << entry;
        }
    }
    const Json& chat = jsonValueAt(m, "chat");
    if (chat.is_array()) {
        for (const Json& element : chat) {
            if (!element.is_object()) continue;
            ArchivedGroupChat entry = ArchivedGroupChat::fromJson(element);
            if (entry.id >= 1 && !trimmedText(entry.title).isEmpty()) archive.chat << entry;
        }
    }
    return archive;
}

Json MessagesArchive::toJson() const {
    Json pmList = Json::array();
    for (const ArchivedConversation& entry : pm) pmList.push_back(entry.toJson());
    Json chatList = Json::array();
    for (const ArchivedGroupChat& entry : chat) chatList.push_back(entry.toJson());
    Json m = Json::object();
    m["pm"] = std::move(pmList);
    m["chat"] = std::move(chatList);
    return m;
}

Task<MessagesArchive> MessagesArchive::load() {
    ArchiveHolder& h = holder();
    if (h.held) co_return *h.held;
    if (!h.loading) {
        const quint64 epoch = h.epoch;
        h.loading = [](quint64 started) -> Task<MessagesArchive> {
            MessagesArchive archive = co_await readStoredArchive();
            ArchiveHolder& now = holder();
            if (now.epoch == started) {
                now.held = archive;
                now.loading.reset();
            }
            co_return archive;
        }(epoch);
    }
    const Task<MessagesArchive> loading = *h.loading;
    co_return co_await loading;
}

}  // namespace quorvinel
