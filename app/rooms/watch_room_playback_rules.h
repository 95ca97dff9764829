#pragma once

// How a member's player follows the room's leader: where the leader's
// playback stands now, when a drift needs a jump, and the gentle rate that
// closes a small one. Times in seconds; pure functions.

#include "rooms/watch_room.h"

#include <QDateTime>
#include <QString>

namespace quorvinel {

// The longest stretch a playing room's position is carried forward.
inline constexpr double kRoomExtrapolationCap = 45.0;
inline constexpr double kRoomPositionCap = 86'400.0;

// The room's position now: while it plays, carried forward from its update
// time by the server clock (at most 45 s) at its speed; within 0..duration
// for a known duration.
double expectedRoomPosition(const WatchRoom& room, const QDateTime& serverNow);
// "seek", "episode", "next_episode", "voice" and "quality" (any case).
bool isSeekLikeAction(const QString& lastAction);
// As isSeekLikeAction, but a voice change is no jump for the internal player.
bool isInternalSeekLikeAction(const QString& lastAction);
// Always when forced or seek-like; a paused room beyond 0.75 s; a playing
// one 18 s or more behind, or 8 s or more ahead.
bool needsHardSeek(bool roomPlaying, bool forced, bool seekLike, double drift);
// The rate that closes a drift (local − expected) without a jump.
double catchUpRate(double drift, double rate);
// The room's speed within 0.25..3.0 (1.0 when not finite).
double clampRoomRate(double speed);
// A seek target the player can reach within a known duration (0: unknown).
double clampRoomSeekTarget(double target, double duration);

}  // namespace quorvinel
