#include "rooms/kodik/watch_room_page_message.h"

#include "player/kodik/kodik_player_url_rules.h"

namespace quorvinel {
namespace {

bool knownKey(const QString& key) {
    return key.startsWith(QLatin1String("watch_room_")) || key.startsWith(QLatin1String("kodik_player_"));
}

// An episode report names the link the leader then pushes to every member:
// only a link the page itself may frame survives.
void keepOnlyPlayerLinks(Json& value) {
    if (!value.is_object()) return;
    for (const char* field : {"link", "url", "iframe_url"}) {
        const auto it = value.find(field);
        if (it == value.end()) continue;
        const bool allowed = it->is_string() && isAllowedKodikFrameUrl(jsonToQString(*it));
        if (!allowed) value.erase(it);
    }
}

}  // namespace

std::optional<WatchRoomPageMessage> WatchRoomPageMessage::fromPageText(const QString& text) {
    if (text.trimmed().isEmpty() || text.size() > kMaxLength) return std::nullopt;
    Json decoded;
    try {
        decoded = parseJson(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!decoded.is_object()) return std::nullopt;
    const auto key = decoded.find("key");
    if (key == decoded.end() || !key->is_string()) return std::nullopt;
    WatchRoomPageMessage message;
    message.key = jsonToQString(*key);
    if (!knownKey(message.key)) return std::nullopt;
    const auto value = decoded.find("value");
    message.value = value == decoded.end() ? Json(nullptr) : *value;
    if (message.key == u"kodik_player_current_episode") keepOnlyPlayerLinks(message.value);
    return message;
}

}  // namespace quorvinel
