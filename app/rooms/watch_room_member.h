#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace quorvinel {

// One member of a watch room, as the room's "members" list gives it.
struct WatchRoomMember {
    qint64 userId = 0;
    QString name;
    QString avatar;
    qint64 userGroup = 0;
    QString profileFrameKey;
    QString profileAvatarKey;
    QString rankFrameKey;
    qint64 rankFrameYearMonth = 0;  // year × 100 + month the rank frame was awarded for
    std::optional<bool> decorActive;
    bool isLeader = false;
    bool isModerator = false;
    bool chatMuted = false;
    bool canWriteChat = true;
    bool isSelf = false;
    bool isFriend = false;
    bool canSendFriendRequest = false;
    QString friendStatus;
    qint64 incomingFriendRequestId = 0;
    qint64 outgoingFriendRequestId = 0;

    static WatchRoomMember fromJson(const Json& map);

    bool decorationsAllowed() const;
    // The frame and avatar decoration the member's tiles show.
    QString shownFrameKey() const;
    QString shownAvatarKey() const;

    bool operator==(const WatchRoomMember&) const = default;
};

}  // namespace quorvinel
