#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// One message of the room's Kodik page, as the room's screen receives it:
// its "key" and its "value" (null when the page sent none).
struct WatchRoomPageMessage {
    QString key;
    Json value;

    // A page text read as a message: a JSON map with a text "key" the room
    // knows (the page's own "watch_room_…" keys and the player's
    // "kodik_player_…" ones). Anything else (not JSON, not a map, no or an
    // unknown key, over `maxLength`) gives none. An episode report keeps
    // only player links the page may frame.
    static std::optional<WatchRoomPageMessage> fromPageText(const QString& text);

    static constexpr int kMaxLength = 256 * 1024;
};

}  // namespace quorvinel
