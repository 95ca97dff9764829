#pragma once

#include "core/enums/app_enums.h"
#include "core/json.h"
#include "rooms/watch_room_member.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// A watch room as the server describes it: what its members watch, where
// the leader's playback stood at `updatedAt`, and what the signed-in user
// may do in it. Immutable: a changed room is a new record.
struct WatchRoom {
    QString id;
    qint64 postId = 0;  // the title the room watches
    QString title;
    QString animeTitle;
    QString poster;
    qint64 creatorId = 0;
    QString creatorName;
    QString creatorAvatar;
    WatchRoomPlayerType playerType = WatchRoomPlayerType::Internal;
    WatchRoomVisibility visibility = WatchRoomVisibility::Public;
    qint64 episodeIndex = 0;  // counted from 0 in the title's episode list
    QString episodeTitle;
    QString episodeUrl;  // the internal player's stream
    QString kodikUrl;    // the Kodik page
    QString sourceUrl;
    QString qualityLabel;
    QString qualityUrl;
    QString voiceTranslationId;
    QString voiceTranslationTitle;
    bool autoNextEnabled = true;
    QString lastAction;  // kept in its case; compare it lower-cased
    double position = 0;  // seconds
    double duration = 0;  // seconds, 0 when unknown
    double speed = 1.0;
    bool isPlaying = false;
    qint64 version = 1;
    std::optional<QDateTime> updatedAt;  // when `position` was valid, by the server's clock
    std::optional<QDateTime> closedAt;
    qint64 membersCount = 0;
    QList<WatchRoomMember> members;
    bool isOwner = false;
    bool canControl = false;  // the signed-in user drives playback
    bool canControlGiven = false;  // the server said so itself (else the creator leads)
    bool canModerate = false;
    bool canChat = true;

    static WatchRoom fromJson(const Json& map);

    // The title, else the anime's title, else "Комната" (translated).
    QString displayTitle() const;

    bool operator==(const WatchRoom&) const = default;
};

}  // namespace quorvinel
