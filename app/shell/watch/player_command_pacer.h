#pragma once

// Paced player commands of the watch tab: a rate or volume change records
// the wanted value and restarts a 32 ms timer, a relative seek adds to the
// pending target and restarts a 64 ms timer; when a timer fires, one worker
// of that kind applies the latest value, so commands of one kind never
// overlap on a controller. Also the badge that shows the seconds a series of
// relative seeks has added up to. The pending seek target and the seeking
// flag are the supervisor's (one copy); all timers run on the clock seam.

#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "shell/watch/watch_timer.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "shell/watch/player_labels.h"

namespace quorvinel::player {
class PlaybackSupervisor;
}

namespace quorvinel::watch {

class PlayerCommandPacer {
public:
    using Controller = std::shared_ptr<player::EpisodeVideoController>;

    static constexpr std::chrono::milliseconds kRateSettle{32};
    static constexpr std::chrono::milliseconds kVolumeSettle{32};
    static constexpr std::chrono::milliseconds kSeekSettle{64};
    static constexpr std::chrono::milliseconds kSeekBadgeLife{850};
    static constexpr std::chrono::milliseconds kCommandTimeout{900};
    static constexpr std::chrono::milliseconds kResumeTimeout{1400};
    static constexpr std::chrono::milliseconds kNewerValueWait{16};
    static constexpr std::chrono::milliseconds kNextSeekWait{80};

    struct Host {
        std::function<Controller()> controller;
        std::function<bool()> isMounted;
        // The badge appeared, changed or went: the player area rebuilds.
        std::function<void()> badgeChanged;
        // Before a seek to `sought`: the stall watchdog's grace starts there.
        std::function<void(const Controller&, player::Micros sought)> armStallGrace;
        // After a seek to `sought` for the clamped `target` (HLS-backed
        // controllers): the progress records the target.
        std::function<void(const Controller&, player::Micros target)> recordSeekTarget;
    };

    PlayerCommandPacer(player::PlaybackSupervisor& supervisor, Host host);
    ~PlayerCommandPacer();
    PlayerCommandPacer(const PlayerCommandPacer&) = delete;
    PlayerCommandPacer& operator=(const PlayerCommandPacer&) = delete;

    // _queueRateApply / _queueVolumeApply: a controller that is not the
    // tab's, and a value that is not a number, change nothing.
    void queueRateApply(const Controller& controller, double rate);
    void queueVolumeApply(const Controller& controller, double volume);
    // _scheduleSeek: the seek worker runs after 64 ms (at once when immediate).
    void scheduleSeek(const Controller& controller, bool immediate = false);
    // _stampSeekRequest: the seek marks of the supervisor.
    void stampSeekRequest();
    // _noteInteraction for a seek asked of `controller`; an HLS-backed one's
    // stall recovery count starts again.
    void noteUserSeek(const player::EpisodeVideoController& controller);

    // _seekBy: adds `seconds` to the series' target (from the pending
    // target, else the one in flight, else the position) and shows the badge.
    void seekBy(double seconds);
    // _seekTo: an absolute seek, started at once.
    void seekTo(player::Micros target);
    // _clearPendingSeek: the pending target and the series are dropped.
    void clearPendingSeek();

    // _showSeekBadge: "+20", "-10", "0"; hidden 850 ms after the last call.
    void showSeekBadge(double seconds);
    void clearSeekBadge();
    const std::optional<QString>& seekBadgeText() const { return seekBadgeText_; }
    bool seekBadgeForward() const { return seekBadgeForward_; }

    // _seeksWithoutPause: every controller but the native inline one.
    static bool seeksWithoutPause(const player::EpisodeVideoController* controller);

    std::optional<double> pendingRate() const { return pendingRate_; }
    std::optional<double> pendingVolume() const { return pendingVolume_; }
    // Every timer stops (the tab's disposal and a switch).
    void cancelTimers();
    // The volume and speed not yet applied are dropped (the tab's disposal).
    void clearPendingValues() {
        pendingVolume_.reset();
        pendingRate_.reset();
    }

private:
    Task<void> runRateWorker();
    Task<void> runVolumeWorker();
    Task<void> runValueWorker(bool PlayerCommandPacer::*running, std::optional<double> PlayerCommandPacer::*pending,
                              Task<void> (player::EpisodeVideoController::*apply)(double), QString what);
    Task<void> runSeekWorker(Controller controller);
    // _resetSeekState with `controller` as the new owner.
    void takeSeekOwnership(const Controller& controller);
    bool isMounted() const { return !host_.isMounted || host_.isMounted(); }
    Controller current() const { return host_.controller ? host_.controller() : nullptr; }

    player::PlaybackSupervisor& supervisor_;
    Host host_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::optional<double> pendingRate_;
    std::optional<double> pendingVolume_;
    WatchTimer rateTimer_;
    WatchTimer volumeTimer_;
    WatchTimer seekTimer_;
    bool rateWorkerRunning_ = false;
    bool volumeWorkerRunning_ = false;
    bool seekWorkerRunning_ = false;

    // The current seek series.
    std::weak_ptr<player::EpisodeVideoController> seekController_;
    std::optional<player::Micros> targetInFlight_;
    double accumulatedSeconds_ = 0;
    bool resumeAfterSeek_ = false;

    std::optional<QString> seekBadgeText_;
    bool seekBadgeForward_ = false;
    WatchTimer seekBadgeTimer_;
};

}  // namespace quorvinel::watch
