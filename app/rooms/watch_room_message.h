#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvinel {

// One chat message of a watch room.
struct WatchRoomMessage {
    qint64 id = 0;  // rises with every message of the room
    qint64 userId = 0;
    QString userName;
    QString avatar;
    qint64 userGroup = 0;
    QString profileFrameKey;
    QString profileAvatarKey;
    QString rankFrameKey;
    qint64 rankFrameYearMonth = 0;
    std::optional<bool> decorActive;
    QString text;
    QDateTime createdAt;  // now when the server sent no time
    bool isSystem = false;  // said by the room itself, not by a user
    bool isLeader = false;
    bool isModerator = false;

    static WatchRoomMessage fromJson(const Json& map);

    bool decorationsAllowed() const;
    QString shownFrameKey() const;
    QString shownAvatarKey() const;

    bool operator==(const WatchRoomMessage&) const = default;
};

}  // namespace quorvinel
