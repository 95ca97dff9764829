#pragma once

#include <QString>

namespace quorvinel {

// The address the room's page frames: the room's link cleaned, with the
// player's own chrome, sharing and voice-over switching turned off, autoplay
// on, and every resume or voice-over preference key taken out (the room
// decides where playback stands, not the player's memory). Other keys stay.
QString buildWatchRoomKodikUrl(const QString& playerLink);

}  // namespace quorvinel
