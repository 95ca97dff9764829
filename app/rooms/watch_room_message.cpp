#include "rooms/watch_room_message.h"

#include "core/async/clock.h"
#include "core/values/ecma_regex.h"
#include "rooms/watch_room_author_decor.h"

namespace quorvinel {

WatchRoomMessage WatchRoomMessage::fromJson(const Json& map) {
    WatchRoomMessage m;
    m.id = readRoomInt(roomValueOf(map, {"id"}));
    m.userId = readRoomInt(roomValueOf(map, {"user_id"}));
    m.userName = trimmedText(readRoomText(roomValueOf(map, {"user_name", "name"})));
    m.avatar = readRoomUrl(roomValueOf(map, {"avatar", "foto"}));
    m.userGroup = readRoomInt(roomValueOf(map, {"user_group", "user_group_id", "group_id"}));
    room_decor::readAuthorDecorations(m, map);
    m.text = trimmedText(readRoomText(roomValueOf(map, {"text"})));
    m.createdAt = readRoomSeconds(roomValueOf(map, {"created_at"})).value_or(clock::localNow());
    m.isSystem = readRoomFlag(roomValueOf(map, {"is_system"}));
    m.isLeader = readRoomFlag(roomValueOf(map, {"is_leader", "leader"}));
    m.isModerator = readRoomFlag(roomValueOf(map, {"is_moderator", "moderator"}));
    return m;
}

bool WatchRoomMessage::decorationsAllowed() const { return room_decor::allowedFor(*this); }
QString WatchRoomMessage::shownFrameKey() const { return room_decor::shownFrameOf(*this); }
QString WatchRoomMessage::shownAvatarKey() const { return room_decor::shownAvatarOf(*this); }

}  // namespace quorvinel
