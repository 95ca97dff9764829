#pragma once

#include <QString>

namespace quorvinel {

// The address the room's page frames: the room's link cleaned, with the
// player's own chrome, sharing and voice-over switching turned off, autoplay
// on, and every resume or voice-over preference key taken out (the room
// decides where playback stands, not the player's memory). Other keys stay.
QString buildWatchRoomKodikUrl(const QString& playerLink);

// A room's Kodik link for the episode `episodeIndex` (from 0) from `link`:
// the room player's fixed parameters, "only_translations" the voice-over
// when known, "quality" the room's label unless automatic (then none), and
// "episode" the episode's number. Empty for an empty link.
QString buildRoomKodikLink(const QString& link, qint64 episodeIndex, const QString& qualityLabel,
                           const QString& voiceTranslationId);

}  // namespace quorvinel
