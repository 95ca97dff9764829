#include "core/messages/messages_archive.h"

#include "core/messages/chat_records.h"
#include "core/async/serial_task_queue.h"
#include "core/messages/user_scoped_preferences.h"
#include "core/session/user_session.h"
#include "core/service_reset.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <exception>

namespace quorvinel {
namespace {

struct ArchiveHolder {
    qint64 userId = 0;
    std::optional<MessagesArchive> held;
    SerialTaskQueue queue;
};

ArchiveHolder& holder() {
    static ArchiveHolder h;
    return h;
}

const ServiceReset archiveReset([] {
    holder().userId = 0;
    holder().held.reset();
});

Task<MessagesArchive> readStoredArchive(qint64 userId) {
    MessagesArchive archive;
    try {
        const auto text = co_await readUserScopedString(MessagesArchive::kPreferenceKey, userId);
        if (text && !trimmedText(*text).isEmpty()) {
            const Json json = parseJson(*text);
            if (json.is_object()) archive = MessagesArchive::fromJson(json);
        }
    } catch (const std::exception&) {
        archive = MessagesArchive();
    }
    co_return archive;
}

Task<MessagesArchive> loadArchiveNow(qint64 userId) {
    ArchiveHolder& h = holder();
    if (h.held && h.userId == userId) co_return *h.held;
    MessagesArchive archive = co_await readStoredArchive(userId);
    ArchiveHolder& now = holder();
    if (UserSession::instance().currentUserId() == userId) {
        now.userId = userId;
        now.held = archive;
    }
    co_return archive;
}

Task<void> saveArchiveNow(qint64 userId, MessagesArchive archive) {
    co_await writeUserScopedString(MessagesArchive::kPreferenceKey, userId,
                                   QString::fromStdString(archive.toJson().dump()));
    ArchiveHolder& h = holder();
    if (UserSession::instance().currentUserId() == userId) {
        h.userId = userId;
        h.held = archive;
    }
}

Task<MessagesArchive> changeArchive(std::function<void(MessagesArchive&)> change) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return MessagesArchive();
    co_return co_await holder().queue.run([userId, change]() -> Task<MessagesArchive> {
        MessagesArchive archive = co_await loadArchiveNow(userId);
        change(archive);
        co_await saveArchiveNow(userId, archive);
        co_return archive;
    });
}

}  // namespace

ArchivedConversation ArchivedConversation::fromJson(const Json& m) {
    ArchivedConversation a;
    a.id = parseIntText(firstNonNullValue(m, {"id", "peer_id", "user_id"}));
    a.name = textOrEmpty(firstNonNullValue(m, {"name", "peer_name", "login"}));
    a.avatar = textOrNone(firstNonNullValue(m, {"avatar", "peer_avatar", "foto"}));
    a.groupId = intOrNone(firstNonNullValue(m, {"group_id", "peer_group_id", "user_group_id"}));
    a.archivedAt = parseIntText(firstNonNullValue(m, {"archived_at", "archivedAt"}));
    a.mutedBeforeArchive = parseBoolFlag(firstNonNullValue(m, {"muted_before_archive", "mutedBeforeArchive"}));
    return a;
}

Json ArchivedConversation::toJson() const {
    Json m = Json::object();
    m["id"] = id;
    m["name"] = name.toStdString();
    m["avatar"] = jsonOrNull(avatar);
    m["group_id"] = jsonOrNull(groupId);
    m["archived_at"] = archivedAt;
    m["muted_before_archive"] = mutedBeforeArchive;
    return m;
}

ArchivedGroupChat ArchivedGroupChat::fromJson(const Json& m) {
    ArchivedGroupChat a;
    a.id = parseIntText(firstNonNullValue(m, {"id", "chat_id"}));
    a.title = textOrEmpty(firstNonNullValue(m, {"title", "chat_title", "name"}));
    a.avatar = textOrNone(firstNonNullValue(m, {"avatar", "photo"}));
    a.archivedAt = parseIntText(firstNonNullValue(m, {"archived_at", "archivedAt"}));
    a.mutedBeforeArchive = parseBoolFlag(firstNonNullValue(m, {"muted_before_archive", "mutedBeforeArchive"}));
    return a;
}

Json ArchivedGroupChat::toJson() const {
    Json m = Json::object();
    m["id"] = id;
    m["title"] = title.toStdString();
    m["avatar"] = jsonOrNull(avatar);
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
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return MessagesArchive();
    co_return co_await holder().queue.run([userId] { return loadArchiveNow(userId); });
}

Task<void> MessagesArchive::save(MessagesArchive archive) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    co_await holder().queue.run([userId, archive] { return saveArchiveNow(userId, archive); });
}

Task<MessagesArchive> MessagesArchive::addPmPeer(ArchivedConversation entry) {
    co_return co_await changeArchive([entry](MessagesArchive& archive) {
        archive.pm.removeIf([&](const ArchivedConversation& e) { return e.id == entry.id; });
        archive.pm.prepend(entry);
    });
}

Task<MessagesArchive> MessagesArchive::addGroupChat(ArchivedGroupChat entry) {
    co_return co_await changeArchive([entry](MessagesArchive& archive) {
        archive.chat.removeIf([&](const ArchivedGroupChat& e) { return e.id == entry.id; });
        archive.chat.prepend(entry);
    });
}

Task<MessagesArchive> MessagesArchive::removePmPeer(qint64 peerId) {
    co_return co_await changeArchive([peerId](MessagesArchive& archive) {
        archive.pm.removeIf([&](const ArchivedConversation& e) { return e.id == peerId; });
    });
}

Task<MessagesArchive> MessagesArchive::removeGroupChat(qint64 chatId) {
    co_return co_await changeArchive([chatId](MessagesArchive& archive) {
        archive.chat.removeIf([&](const ArchivedGroupChat& e) { return e.id == chatId; });
    });
}

}  // namespace quorvinel
