#include "player/engine/episode_video_controller.h"

#include "core/async/clock.h"

#include <algorithm>
#include <cstdlib>

namespace quorvinel::player {

using namespace std::chrono_literals;

EpisodeVideoController::EpisodeVideoController(QObject* parent) : QObject(parent) {}

EpisodeVideoController::~EpisodeVideoController() = default;

Task<void> EpisodeVideoController::setAudioBoost(bool) { co_return; }

qint64 EpisodeVideoController::positionBucket(Micros position, std::chrono::milliseconds interval) {
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(position).count();
    const qint64 divisor = std::max<qint64>(1, interval.count());
    return ms / divisor;
}

bool EpisodeVideoController::shouldPublish(const PlayerValue& old, const PlayerValue& next,
                                           std::optional<std::chrono::milliseconds> sinceLastPublication) {
    if (next == old) return false;
    if (next.isInitialized != old.isInitialized || next.isPlaying != old.isPlaying ||
        next.isBuffering != old.isBuffering || next.duration != old.duration ||
        next.size.width() != old.size.width() || next.size.height() != old.size.height() ||
        next.volume != old.volume || next.playbackSpeed != old.playbackSpeed ||
        next.errorDescription != old.errorDescription) {
        return true;
    }
    const std::chrono::milliseconds interval = (next.isPlaying || next.isBuffering) ? 250ms : 850ms;
    if (sinceLastPublication && *sinceLastPublication < interval) return false;
    if (std::chrono::abs(next.position - old.position) >= 850ms) return true;
    if (positionBucket(next.position, interval) != positionBucket(old.position, interval)) return true;
    return positionBucket(next.bufferedEnd(), 2000ms) != positionBucket(old.bufferedEnd(), 2000ms);
}

bool EpisodeVideoController::publishIfDue(const PlayerValue& next) {
    if (publishingStopped_) return false;
    const auto now = clock::steadyNow();
    std::optional<std::chrono::milliseconds> since;
    if (lastPublishedAt_) since = std::chrono::duration_cast<std::chrono::milliseconds>(now - *lastPublishedAt_);
    if (!shouldPublish(published_, next, since)) return false;
    lastPublishedAt_ = now;
    published_ = next;
    emit valueChanged(published_);
    return true;
}

bool isHlsBackedController(const EpisodeVideoController* controller) {
    if (!controller) return false;
    return controller->kind() == VideoControllerKind::WindowsHls || controller->isHlsStream();
}

Micros clampSeekTarget(Micros target, Micros duration) {
    if (target < Micros{0}) target = Micros{0};
    if (duration <= Micros{0} || target < duration) return target;
    const Micros back = duration - 3200ms;
    return back > Micros{0} ? back : Micros{0};
}

}  // namespace quorvinel::player

#include "moc_episode_video_controller.cpp"
