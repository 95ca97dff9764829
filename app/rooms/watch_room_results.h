#pragma once

#include "core/json.h"
#include "rooms/watch_room.h"

#include <QList>

namespace quorvinel {

// The users an invitation reached, in the server's order.
struct WatchRoomInviteResult {
    QList<qint64> invitedUserIds;

    static WatchRoomInviteResult fromResult(const Json& result);
};

// The room a creation made (or reused).
struct WatchRoomCreateResult {
    WatchRoom room;

    // Throws MessageException("Комната не создана") unless "room" is a map.
    static WatchRoomCreateResult fromResult(const Json& result);
};

}  // namespace quorvinel
