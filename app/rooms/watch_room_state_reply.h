#pragma once

#include "core/json.h"
#include "rooms/watch_room.h"
#include "rooms/watch_room_message.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace quorvinel {

// What join, polling, control, moderation and ad-hold replies carry: the
// room, the chat messages it sent (in its order) and the server's clock when
// it answered.
struct WatchRoomStateReply {
    WatchRoom room;
    QList<WatchRoomMessage> messages;
    std::optional<QDateTime> serverTime;

    // Throws MessageException("Комната не найдена") unless "room" is a map.
    static WatchRoomStateReply fromResult(const Json& result);
};

// One page of the rooms list; rooms without an id are left out.
struct WatchRoomListPage {
    QList<WatchRoom> items;
    bool hasMore = false;

    static WatchRoomListPage fromResult(const Json& result);
};

}  // namespace quorvinel
