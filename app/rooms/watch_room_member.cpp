#include "rooms/watch_room_member.h"

#include "core/values/ecma_regex.h"
#include "rooms/watch_room_author_decor.h"

namespace quorvinel {

WatchRoomMember WatchRoomMember::fromJson(const Json& map) {
    WatchRoomMember m;
    m.userId = readRoomInt(roomValueOf(map, {"user_id", "id"}));
    m.name = trimmedText(readRoomText(roomValueOf(map, {"name"})));
    m.avatar = readRoomUrl(roomValueOf(map, {"avatar", "foto"}));
    m.userGroup = readRoomInt(roomValueOf(map, {"user_group", "group_id"}));
    room_decor::readAuthorDecorations(m, map);
    m.isLeader = readRoomFlag(roomValueOf(map, {"is_leader"}));
    m.isModerator = readRoomFlag(roomValueOf(map, {"is_moderator", "moderator"}));
    m.chatMuted = readRoomFlag(roomValueOf(map, {"chat_muted", "is_muted", "muted"}));
    m.canWriteChat = readRoomFlag(roomValueOf(map, {"can_write_chat", "can_write"}), !m.chatMuted);
    m.isSelf = readRoomFlag(roomValueOf(map, {"is_self"}));
    m.isFriend = readRoomFlag(roomValueOf(map, {"is_friend", "friend_is_friend"}));
    m.canSendFriendRequest = readRoomFlag(roomValueOf(map, {"can_send_friend_request", "can_send_request"}));
    m.friendStatus = trimmedText(readRoomText(roomValueOf(map, {"friend_status", "friend_relation_status", "status"})));
    m.incomingFriendRequestId = readRoomInt(roomValueOf(map, {"incoming_friend_request_id", "incoming_request_id"}));
    m.outgoingFriendRequestId = readRoomInt(roomValueOf(map, {"outgoing_friend_request_id", "outgoing_request_id"}));
    return m;
}

bool WatchRoomMember::decorationsAllowed() const { return room_decor::allowedFor(*this); }
QString WatchRoomMember::shownFrameKey() const { return room_decor::shownFrameOf(*this); }
QString WatchRoomMember::shownAvatarKey() const { return room_decor::shownAvatarOf(*this); }

}  // namespace quorvinel
