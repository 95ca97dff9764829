#pragma once

// The decoration fields that room members and chat authors share, read and
// shown by one rule.

#include "rooms/watch_room_values.h"

namespace quorvinel::room_decor {

template <class Record>
void readAuthorDecorations(Record& record, const Json& map) {
    record.profileFrameKey = readDecorationKey(roomValueOf(map, {"profile_frame", "profile_frame_key", "profileFrameKey"}));
    record.profileAvatarKey =
        readDecorationKey(roomValueOf(map, {"profile_avatar", "profile_avatar_key", "profileAvatarKey"}));
    record.rankFrameKey = readDecorationKey(roomValueOf(map, {"rank_frame_key", "rankFrameKey"}));
    record.rankFrameYearMonth = readRoomInt(roomValueOf(map, {"rank_frame_ym", "rankFrameYm"}));
    record.decorActive =
        readRoomOptionalFlag(roomValueOf(map, {"profile_decor_active", "can_use_profile_decor", "decor_active"}));
}

template <class Record>
bool allowedFor(const Record& record) {
    return decorationsAllowed(record.userGroup, record.decorActive);
}

template <class Record>
QString shownFrameOf(const Record& record) {
    return memberFrameKey(record.profileFrameKey, record.rankFrameKey, record.rankFrameYearMonth, allowedFor(record));
}

template <class Record>
QString shownAvatarOf(const Record& record) {
    return allowedFor(record) ? record.profileAvatarKey : QString();
}

}  // namespace quorvinel::room_decor
