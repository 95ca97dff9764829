// A member's own quality for their player: kept by the screen for its room,
// never sent, and dropped when the room changes.

#include "rooms/screen/watch_room_screen_state.h"
#include "rooms/watch_room_quality_variants.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

bool WatchRoomScreenState::hasPersonalKodikQuality(const WatchRoom& room) const {
    return room.playerType == WatchRoomPlayerType::Voice && !room.id.isEmpty() &&
           personalKodikQualityRoomId == room.id && !personalKodikQualityLabel.trimmed().isEmpty();
}

double WatchRoomScreenState::positionForPlayerChange(const WatchRoom& room) const {
    // liveRoomPosition is the stored position for a paused room.
    double position = liveRoomPosition(room);
    if (!std::isfinite(position)) position = room.position;
    if (std::isfinite(kodikPosition)) position = std::max(position, kodikPosition);
    position = hooks_.guardLeaderPosition ? hooks_.guardLeaderPosition(room, position)
                                          : protectedVoicePosition(room, position);
    return std::isfinite(position) ? std::clamp(position, 0.0, 86400.0) : 0.0;
}

void WatchRoomScreenState::rememberPersonalKodikQuality(const QString& roomId, const QString& label) {
    personalKodikQualityRoomId = roomId;
    personalKodikQualityLabel = label;
    rebuild();
}

void WatchRoomScreenState::rememberPersonalInternalQuality(const QString& roomId, const QString& label,
                                                           const QString& streamUrl, const QString& sourceUrl) {
    quality_->setChosenQuality({roomId, label, streamUrl, sourceUrl});
    rebuild();
}

}  // namespace quorvinel
