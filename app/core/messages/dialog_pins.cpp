#include "core/messages/dialog_pins.h"

#include "core/async/clock.h"
#include "core/async/serial_task_queue.h"
#include "core/messages/chat_records.h"
#include "core/messages/user_scoped_preferences.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <exception>

namespace quorvinel {
namespace {

struct PinsHolder {
    qint64 userId = 0;
    DialogPins pins;
    SerialTaskQueue queue;
};

PinsHolder& pinsHolder() {
    static PinsHolder h;
    return h;
}

const ServiceReset pinsReset([] {
    pinsHolder().userId = 0;
    pinsHolder().pins = {};
});

qint64 unixNow() { return std::chrono::duration_cast<std::chrono::seconds>(clock::now().time_since_epoch()).count(); }

template <class Entry>
QList<Entry> readPinList(const Json& list) {
    QList<Entry> out;
    if (!list.is_array()) return out;
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        Entry entry = Entry::fromJson(element);
        if constexpr (std::is_same_v<Entry, PinnedPmPeer>) {
            if (entry.peerId >= 1 && !trimmedText(entry.name).isEmpty()) out << entry;
        } else {
            if (entry.chatId >= 1 && !trimmedText(entry.title).isEmpty()) out << entry;
        }
    }
    return out;
}

std::optional<Json> parsedOrNone(const std::optional<QString>& text) {
    if (!text || trimmedText(*text).isEmpty()) return std::nullopt;
    try {
        return parseJson(*text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Task<void> savePinsNow(qint64 userId, DialogPins pins) {
    pins = pins.capped();
    co_await writeUserScopedString(DialogPins::kPreferenceKey, userId, QString::fromStdString(pins.toJson().dump()));
    PinsHolder& h = pinsHolder();
    if (UserSession::instance().currentUserId() == userId) {
        h.userId = userId;
        h.pins = pins;
    }
}

Task<DialogPins> loadPinsNow(qint64 userId) {
    try {
        const std::optional<Json> stored =
            parsedOrNone(co_await readUserScopedString(DialogPins::kPreferenceKey, userId));
        if (stored && stored->is_object()) {
            const DialogPins pins = DialogPins::fromJson(*stored).capped();
            PinsHolder& h = pinsHolder();
            if (UserSession::instance().currentUserId() == userId) {
                h.userId = userId;
                h.pins = pins;
            }
            co_return pins;
        }
    } catch (const std::exception&) {
    }
    DialogPins pins;
    try {
        const std::optional<Json> legacy = parsedOrNone(co_await takeDeviceWideString(DialogPins::kLegacyKey));
        if (legacy) pins.pmPeers = readLegacyPinnedPeers(*legacy, unixNow());
    } catch (const std::exception&) {
    }
    co_await savePinsNow(userId, pins);
    co_return pins.capped();
}

// The user's pins to change: the held ones, loaded first when both are empty.
Task<DialogPins> pinsToChange(qint64 userId) {
    const PinsHolder& h = pinsHolder();
    if (h.userId == userId && !h.pins.isEmpty()) co_return h.pins;
    co_return co_await loadPinsNow(userId);
}

template <class Entry>
qint64 pinId(const Entry& e) {
    if constexpr (std::is_same_v<Entry, PinnedPmPeer>) return e.peerId;
    else return e.chatId;
}

template <class Entry>
void togglePin(QList<Entry>& list, Entry entry) {
    const qint64 id = pinId(entry);
    const auto it = std::find_if(list.begin(), list.end(), [id](const Entry& e) { return pinId(e) == id; });
    if (it != list.end()) {
        list.erase(it);
        return;
    }
    entry.pinnedAt = unixNow();
    list.prepend(entry);
    if (list.size() > DialogPins::kMaxPins) list.resize(DialogPins::kMaxPins);
}

template <class Entry>
bool movePin(QList<Entry>& list, int from, int to) {
    if (from < 0 || from >= list.size()) return false;
    const qsizetype oldLength = list.size();
    const Entry entry = list.takeAt(from);
    if (to > from) --to;
    if (to < 0) to = 0;
    list.insert(std::min<qsizetype>(to, oldLength - 1), entry);
    return true;
}

// Runs `change` on the signed-in user's pins in the queue and saves a
// changed result; nobody signed in gives the empty pins.
Task<DialogPins> changePins(std::function<bool(DialogPins&)> change) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return DialogPins();
    co_return co_await pinsHolder().queue.run([userId, change]() -> Task<DialogPins> {
        DialogPins pins = co_await pinsToChange(userId);
        if (!change(pins)) co_return pins;
        co_await savePinsNow(userId, pins);
        co_return pins.capped();
    });
}

}  // namespace

PinnedPmPeer PinnedPmPeer::fromJson(const Json& m) {
    PinnedPmPeer p;
    p.peerId = parseIntText(firstNonNullValue(m, {"id", "peer_id", "user_id"}));
    p.name = textOrEmpty(firstNonNullValue(m, {"name", "login", "user_name"}));
    p.avatarUrl = textOrNone(firstNonNullValue(m, {"avatar", "foto", "photo"}));
    p.groupId = intOrNone(firstNonNullValue(m, {"group_id", "user_group_id", "user_group"}));
    p.pinnedAt = parseIntText(firstNonNullValue(m, {"pinned_at", "pinnedAt"}));
    return p;
}

Json PinnedPmPeer::toJson() const {
    Json m = Json::object();
    m["id"] = peerId;
    m["name"] = name.toStdString();
    m["avatar"] = jsonOrNull(avatarUrl);
    m["group_id"] = jsonOrNull(groupId);
    m["pinned_at"] = pinnedAt;
    return m;
}

PinnedGroupChat PinnedGroupChat::fromJson(const Json& m) {
    PinnedGroupChat c;
    c.chatId = parseIntText(firstNonNullValue(m, {"id", "chat_id"}));
    c.title = textOrEmpty(firstNonNullValue(m, {"title", "name"}));
    c.avatarUrl = textOrNone(firstNonNullValue(m, {"avatar", "photo"}));
    c.pinnedAt = parseIntText(firstNonNullValue(m, {"pinned_at", "pinnedAt"}));
    return c;
}

Json PinnedGroupChat::toJson() const {
    Json m = Json::object();
    m["id"] = chatId;
    m["title"] = title.toStdString();
    m["avatar"] = jsonOrNull(avatarUrl);
    m["pinned_at"] = pinnedAt;
    return m;
}

DialogPins DialogPins::fromJson(const Json& m) {
    DialogPins pins;
    pins.pmPeers = readPinList<PinnedPmPeer>(jsonValueAt(m, "pm"));
    pins.groupChats = readPinList<PinnedGroupChat>(jsonValueAt(m, "chat"));
    return pins;
}

Json DialogPins::toJson() const {
    Json pm = Json::array();
    for (const PinnedPmPeer& p : pmPeers) pm.push_back(p.toJson());
    Json chat = Json::array();
    for (const PinnedGroupChat& c : groupChats) chat.push_back(c.toJson());
    Json m = Json::object();
    m["pm"] = std::move(pm);
    m["chat"] = std::move(chat);
    return m;
}

DialogPins DialogPins::capped() const {
    DialogPins out = *this;
    if (out.pmPeers.size() > kMaxPins) out.pmPeers.resize(kMaxPins);
    if (out.groupChats.size() > kMaxPins) out.groupChats.resize(kMaxPins);
    return out;
}

QList<PinnedPmPeer> readLegacyPinnedPeers(const Json& list, qint64 pinnedAt) {
    QList<PinnedPmPeer> out;
    if (!list.is_array()) return out;
    for (const Json& m : list) {
        if (!m.is_object()) continue;
        PinnedPmPeer p;
        p.peerId = parseIntText(firstNonNullValue(m, {"id", "user_id", "peer_id"}));
        p.name = textOrEmpty(firstNonNullValue(m, {"name", "login", "user_name"}));
        p.avatarUrl = textOrNone(firstNonNullValue(m, {"avatar", "foto", "photo"}));
        p.groupId = intOrNone(jsonValueAt(m, "group_id"));
        p.pinnedAt = pinnedAt;
        if (p.peerId < 1 || trimmedText(p.name).isEmpty()) continue;
        out << p;
        if (out.size() == DialogPins::kMaxPins) break;
    }
    return out;
}

DialogPins DialogPins::held() {
    const PinsHolder& h = pinsHolder();
    const qint64 userId = UserSession::instance().currentUserId();
    return userId > 0 && h.userId == userId ? h.pins : DialogPins();
}

Task<DialogPins> DialogPins::load() {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return DialogPins();
    co_return co_await pinsHolder().queue.run([userId] { return loadPinsNow(userId); });
}

Task<void> DialogPins::save(DialogPins pins) {
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) co_return;
    co_await pinsHolder().queue.run([userId, pins] { return savePinsNow(userId, pins); });
}

Task<DialogPins> DialogPins::togglePmPeer(PinnedPmPeer peer) {
    co_return co_await changePins([peer](DialogPins& pins) {
        togglePin(pins.pmPeers, peer);
        return true;
    });
}

Task<DialogPins> DialogPins::toggleGroupChat(PinnedGroupChat chat) {
    co_return co_await changePins([chat](DialogPins& pins) {
        togglePin(pins.groupChats, chat);
        return true;
    });
}

Task<DialogPins> DialogPins::movePmPeer(int from, int to) {
    co_return co_await changePins([from, to](DialogPins& pins) { return movePin(pins.pmPeers, from, to); });
}

Task<DialogPins> DialogPins::moveGroupChat(int from, int to) {
    co_return co_await changePins([from, to](DialogPins& pins) { return movePin(pins.groupChats, from, to); });
}

}  // namespace quorvinel
