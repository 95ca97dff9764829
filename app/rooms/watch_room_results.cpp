#include "rooms/watch_room_results.h"

#include "core/errors.h"
#include "rooms/watch_room_values.h"

namespace quorvinel {

WatchRoomInviteResult WatchRoomInviteResult::fromResult(const Json& result) {
    WatchRoomInviteResult invite;
    if (const Json& ids = roomValueOf(result, {"invited_user_ids"}); ids.is_array()) {
        for (const Json& id : ids) {
            if (const qint64 value = readRoomInt(id); value > 0) invite.invitedUserIds << value;
        }
    }
    return invite;
}

WatchRoomCreateResult WatchRoomCreateResult::fromResult(const Json& result) {
    const Json& room = roomValueOf(result, {"room"});
    if (!room.is_object()) throw MessageException(QStringLiteral("Комната не создана"));
    return WatchRoomCreateResult{WatchRoom::fromJson(room)};
}

}  // namespace quorvinel
