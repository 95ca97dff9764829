#include "rooms/watch_room_state_reply.h"

#include "core/errors.h"
#include "rooms/watch_room_values.h"

namespace quorvinel {

WatchRoomStateReply WatchRoomStateReply::fromResult(const Json& result) {
    const Json& room = roomValueOf(result, {"room"});
    if (!room.is_object()) throw MessageException(QStringLiteral("Комната не найдена"));
    WatchRoomStateReply reply;
    if (const Json& messages = roomValueOf(result, {"messages"}); messages.is_array()) {
        for (const Json& message : messages) {
            if (message.is_object()) reply.messages << WatchRoomMessage::fromJson(message);
        }
    }
    reply.room = WatchRoom::fromJson(room);
    reply.serverTime = readRoomMillis(roomValueOf(result, {"server_time_ms"}));
    if (!reply.serverTime) reply.serverTime = readRoomSeconds(roomValueOf(result, {"server_time"}));
    return reply;
}

WatchRoomListPage WatchRoomListPage::fromResult(const Json& result) {
    WatchRoomListPage page;
    if (const Json& items = roomValueOf(result, {"items"}); items.is_array()) {
        for (const Json& item : items) {
            if (!item.is_object()) continue;
            WatchRoom room = WatchRoom::fromJson(item);
            if (!room.id.isEmpty()) page.items << std::move(room);
        }
    }
    page.hasMore = readRoomFlag(roomValueOf(result, {"has_more", "hasMore"}));
    return page;
}

}  // namespace quorvinel
