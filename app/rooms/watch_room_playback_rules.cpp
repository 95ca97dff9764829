#include "rooms/watch_room_playback_rules.h"

#include "core/values/ecma_regex.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

double expectedRoomPosition(const WatchRoom& room, const QDateTime& serverNow) {
    double position = room.position;
    if (room.isPlaying && room.updatedAt && serverNow.isValid()) {
        double elapsed = double(room.updatedAt->msecsTo(serverNow)) / 1000.0;
        if (!std::isfinite(elapsed) || elapsed < 0) elapsed = 0;
        position += std::min(elapsed, kRoomExtrapolationCap) * room.speed;
    }
    if (room.duration > 0) position = std::clamp(position, 0.0, room.duration);
    return std::isfinite(position) ? position : room.position;
}

bool isSeekLikeAction(const QString& lastAction) {
    const QString action = trimmedText(lastAction).toLower();
    return action == u"voice" || isInternalSeekLikeAction(action);
}

bool isInternalSeekLikeAction(const QString& lastAction) {
    const QString action = trimmedText(lastAction).toLower();
    return action == u"seek" || action == u"episode" || action == u"next_episode" || action == u"quality";
}

bool needsHardSeek(bool roomPlaying, bool forced, bool seekLike, double drift) {
    if (forced || seekLike) return true;
    // An unknown position is no reason to jump; the next report brings one.
    if (!std::isfinite(drift)) return false;
    if (!roomPlaying) return std::abs(drift) > 0.75;
    return drift <= -18 || drift >= 8;
}

double catchUpRate(double drift, double rate) {
    rate = clampRoomRate(rate);
    if (!std::isfinite(drift)) return rate;
    // A fixed 0.85 floor would speed up a player that is ahead of a room slower
    // than that: the slow-down stays relative to the room's rate instead.
    if (drift >= 2.8) return std::max(0.25, rate - (0.025 + (std::min(drift, 8.0) - 2.8) / 5.2 * 0.055));
    if (drift <= -5) return std::min(3.0, rate + (0.035 + (std::min(-drift, 18.0) - 5) / 13 * 0.115));
    return rate;
}

double clampRoomRate(double speed) { return std::isfinite(speed) ? std::clamp(speed, 0.25, 3.0) : 1.0; }

double clampRoomSeekTarget(double target, double duration) {
    if (!std::isfinite(target) || target < 0) target = 0;
    if (!std::isfinite(duration) || duration < 1e-6) return target;
    if (duration > 3.2) return target >= duration - 1.5 ? duration - 3.2 : target;
    if (target < duration) return target;
    return duration <= 1.5 ? 0.0 : duration - 1.5;
}

}  // namespace quorvinel
