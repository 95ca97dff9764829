#pragma once

// Supervision of the internal player's playback in the watch tab: the start
// order after a controller opened, the listener on its value, the stall
// watchdog with the open grace of HLS starts, the resume position, the end
// of an episode, the periodic save and the next-episode countdown. It reaches
// the tab only through its host, and ties everything to one playback by the
// tab's load generation: a listener, tick or timer of an older playback does
// nothing.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "player/engine/episode_video_controller.h"
#include "player/engine/player_value.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvinel {
class ServerMirrors;
}

namespace quorvinel::player {

class PlayerSourceCache;
struct PlaybackMirrorState;

// What the recovery after an error or a stall is handed.
struct PlaybackRecoveryRequest {
    std::shared_ptr<EpisodeVideoController> controller;
    int generation = 0;
    // Playback was going on when it broke.
    bool wasPlaying = false;
    QString errorText;
    QString qualityLabel;
    QString link;
    Micros position{0};
    bool deferWatchdog = false;
    bool waitForNativeFirstFrame = false;
};

struct NextEpisodeCountdown {
    int fromIndex = -1;
    int toIndex = -1;
    std::chrono::steady_clock::time_point startedAt;
    int secondsLeft = 5;
    friend bool operator==(const NextEpisodeCountdown&, const NextEpisodeCountdown&) = default;
};

// One start of the internal player after its controller opened.
struct PlaybackStart {
    std::shared_ptr<EpisodeVideoController> controller;
    int generation = 0;
    // The episode's link and the URL the controller plays.
    QString link;
    QString playedUrl;
    std::optional<Micros> startPosition;
    // The Windows HLS controller opened at startPosition by itself.
    bool openedAtStart = false;
    bool autoplay = true;
    bool deferWatchdog = false;
    bool waitForNativeFirstFrame = false;
    bool resetReopenCount = true;
    // The episode opens ended: its end was handled when it ended, so the
    // player's values at the end handle nothing again.
    bool endAlreadyHandled = false;
    // The quality option the start chose explicitly.
    std::optional<QString> qualityOption;
    int episodeIndex = -1;
};

// The tab as the supervisor sees it. The tab owns the one mirror state and
// source cache; the hooks are the tab's members that other areas fill.
class PlaybackSupervisorHost {
public:
    virtual ~PlaybackSupervisorHost() = default;

    virtual bool isMounted() const = 0;
    virtual int loadGeneration() const = 0;
    virtual std::shared_ptr<EpisodeVideoController> controller() const = 0;
    virtual bool isPlayerLoading() const = 0;
    virtual bool isInternalPlayerChosen() const = 0;
    virtual PlaybackMirrorState& mirrorState() = 0;
    virtual PlayerSourceCache& sourceCache() = 0;

    // What every new controller gets.
    virtual double playbackRate() const { return 1.0; }
    virtual double volume() const { return 1.0; }
    virtual bool audioBoost() const { return false; }
    // The label of the current quality, empty for none.
    virtual QString currentQuality() const { return {}; }
    // The link of every episode in list order (for the neighbours' prefetch).
    virtual QStringList episodeLinks() const { return {}; }
    virtual int episodeCount() const { return int(episodeLinks().size()); }
    // Null: ServerMirrors::instance().
    virtual ServerMirrors* mirrors() const { return nullptr; }

    // Shared tab fields.
    virtual bool completionHandled() const = 0;
    virtual void setCompletionHandled(bool handled) = 0;
    virtual void clearPendingStartPosition() {}

    // Hooks.
    virtual void failOverOrShowError(const PlaybackRecoveryRequest&) {}
    // The reopen after repeated stalls inside the open grace; it counts
    // itself (noteHardReopen) when it runs.
    virtual void recoverStalledPlayback(const std::shared_ptr<EpisodeVideoController>&, int /*generation*/,
                                        Micros /*position*/, const QString& /*link*/) {}
    virtual void handleEpisodeEnd(const std::shared_ptr<EpisodeVideoController>&, int /*generation*/) {}
    // The 45 s timer's save of the playback's progress.
    virtual Task<void> saveProgressOnce(const std::shared_ptr<EpisodeVideoController>&, int /*generation*/) {
        co_return;
    }
    // A save of `position` without forcing, after any pending save.
    virtual Task<void> writeProgress(const std::shared_ptr<EpisodeVideoController>&, Micros /*position*/) {
        co_return;
    }
    virtual void moveToNextEpisode(int /*fromIndex*/, int /*toIndex*/, int /*countdownGeneration*/) {}
    virtual void applyKeepAwake() {}
    virtual void updateWatchPresence() {}
    // The start's success state (before the controls, focus and prefetch).
    virtual void startSucceeded() {}
    // The native surface rendered its first frame: the loading state ends.
    virtual void endNativeLoading() {}
    virtual void showControls() {}
    virtual void focusPlayer() {}
    // The countdown appeared (controls hidden, end layer cleared) or changed.
    virtual void countdownShown(const NextEpisodeCountdown&) {}
    virtual void countdownChanged(const NextEpisodeCountdown&) {}
    virtual void rebuildPlayerSurface() {}
};

class PlaybackSupervisor {
public:
    using Micros = std::chrono::microseconds;

    static constexpr std::chrono::milliseconds kHlsWatchdogInterval{8000};
    static constexpr std::chrono::milliseconds kWatchdogInterval{12000};
    static constexpr std::chrono::milliseconds kPeriodicSaveInterval{45000};
    static constexpr std::chrono::milliseconds kCountdownTick{200};
    static constexpr std::chrono::milliseconds kOpenGrace{24000};
    static constexpr std::chrono::microseconds kSeekSettle{1'400'000};

    explicit PlaybackSupervisor(PlaybackSupervisorHost& host);
    ~PlaybackSupervisor();
    PlaybackSupervisor(const PlaybackSupervisor&) = delete;
    PlaybackSupervisor& operator=(const PlaybackSupervisor&) = delete;

    // _clampResumePosition: none when requested is none or below 1 s; else the clamped value (counts only at >= 1 s).
    static std::optional<Micros> clampResumePosition(std::optional<Micros> requested, Micros duration);
    // _seekTargetFor: a platform HLS player lands 3 s early when the
    // position lies past every buffered range (FFmpeg reopens a stream far
    // from its buffer slowly); the resume, every seek and the opening skip.
    static Micros seekTargetFor(const EpisodeVideoController& controller, Micros position);
    // The position lies at or before the end of a buffered range (+0.75 s).
    static bool isReachedByBuffer(const PlayerValue& value, Micros position);
    // _countdownSecondsLeft from the elapsed time.
    static int countdownSecondsLeft(std::chrono::milliseconds elapsed);

    // Start order, steps 1-7, once the tab holds `start.controller` as its
    // controller. False when the start went stale on the way (the controller
    // is then paused when still the tab's, else disposed). Failures of the
    // controller's setup, seek or play reach the caller.
    Task<bool> runStartOrder(PlaybackStart start);

    // _resetPlaybackTracking (mirror state reset, pending seek, grace with reopen reset, periodic-save marks, watchdog stopped).
    void resetPlaybackTracking();
    void startStallWatchdog(std::shared_ptr<EpisodeVideoController> controller, int generation, QString link);
    void stopStallWatchdog();
    // The 45 s periodic save of `controller`'s playback under `generation`; a new call replaces the old timer.
    void startPeriodicSave(std::shared_ptr<EpisodeVideoController> controller, int generation);
    void stopPeriodicSave();
    // The tab's value handling of one value of `controller` under `generation` (the listener's steps 1-3:
    // ticks, the end once, errors handed to the recovery hook). Does nothing once stale.
    void onControllerValue(const std::shared_ptr<EpisodeVideoController>& controller, int generation);
    void onControllerValue(const std::shared_ptr<EpisodeVideoController>& controller, int generation,
                           const PlayerValue& value);

    void attachControllerListener(std::shared_ptr<EpisodeVideoController> controller, int generation);
    // With the start's link, played URL, quality option and flags.
    void attachControllerListener(std::shared_ptr<EpisodeVideoController> controller, int generation,
                                  PlaybackStart start);
    void detachControllerListener();

    bool hasReachedEnd(const PlayerValue& value) const;
    void onPlaybackTick(const std::shared_ptr<EpisodeVideoController>& controller, const PlayerValue& value);

    // Predicates.
    bool isStartStale(int generation) const;
    bool isPlaybackCurrent(int generation, const EpisodeVideoController* controller) const;
    bool isInternalPlayerReady() const;
    bool isInternalPlaybackActive() const;
    bool isSeekSettling() const;
    bool isWithinOpenGrace() const;

    void beginOpenGrace(const EpisodeVideoController& controller, Micros position, bool resetReopen);
    void clearOpenGrace(bool resetReopen);

    // Seeking (the seek worker and the seek timer set these).
    void setSeeking(bool seeking) { isSeeking_ = seeking; }
    void setPendingSeek(std::optional<Micros> target) { pendingSeek_ = target; }
    void clearPendingSeek() { pendingSeek_.reset(); }
    void noteSeek() { lastSeekAt_ = clock::steadyNow(); }
    bool isSeeking() const { return isSeeking_; }
    const std::optional<Micros>& pendingSeek() const { return pendingSeek_; }

    bool recoveryInProgress() const { return recoveryInProgress_; }
    void setRecoveryInProgress(bool running) { recoveryInProgress_ = running; }

    // Countdown.
    void startNextEpisodeCountdown(int fromIndex, int toIndex);
    // `rebuild`: the player surface is rebuilt when a countdown was shown.
    void cancelNextEpisodeCountdown(bool rebuild = true);
    const std::optional<NextEpisodeCountdown>& nextEpisodeCountdown() const { return countdown_; }
    int countdownGeneration() const { return countdownGeneration_; }
    void setEpisodeTransitionRunning(bool running) { episodeTransitionRunning_ = running; }
    void setAdvancingToNextEpisode(bool advancing) { advancingToNextEpisode_ = advancing; }
    bool episodeTransitionRunning() const { return episodeTransitionRunning_; }
    bool advancingToNextEpisode() const { return advancingToNextEpisode_; }

    void prefetchNeighbourSources(int index);

    // Read-outs.
    std::optional<double> videoAspectRatio() const { return videoAspectRatio_; }
    int stallCount() const { return stallCount_; }
    int softRecoveryCount() const { return softRecoveryCount_; }
    int hardReopenCount() const { return hardReopenCount_; }
    void noteHardReopen() { ++hardReopenCount_; }
    // A seek of the viewer's own lets a stall after it be recovered again.
    void clearHardReopenCount() { hardReopenCount_ = 0; }
    std::optional<Micros> openGracePosition() const { return openGracePosition_; }
    bool isWatchdogRunning() const { return watchdog_.isActive(); }
    bool isPeriodicSaveRunning() const { return periodicSave_.isActive(); }
    Micros lastObservedPosition() const { return lastObservedPosition_; }

    // Everything stops (the tab's disposal).
    void stopAll();

private:
    struct ErrorMark {
        const EpisodeVideoController* controller = nullptr;
        int generation = 0;
        friend bool operator==(const ErrorMark&, const ErrorMark&) = default;
    };

    void handleEndOnce(const std::shared_ptr<EpisodeVideoController>& controller, int generation);
    void rememberVideoAspect(const PlayerValue& value);
    void maybeSavePeriodicProgress(const std::shared_ptr<EpisodeVideoController>& controller,
                                   const PlayerValue& value);
    void onWatchdogTick(const std::shared_ptr<EpisodeVideoController>& controller, int generation,
                        const QString& link);
    void onCountdownTick(int generation);

    PlaybackSupervisorHost& host_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::weak_ptr<EpisodeVideoController> listened_;
    QMetaObject::Connection listener_;
    int listenerGeneration_ = 0;
    // The listened start, without its controller.
    std::optional<PlaybackStart> listenedStart_;
    bool watchdogDeferred_ = false;
    std::optional<ErrorMark> errorHandedFor_;
    // Playing and buffering of the last value without an error.
    struct PlayState {
        ErrorMark mark;
        bool playing = false;
        bool buffering = false;
    };
    std::optional<PlayState> lastPlayState_;

    PeriodicTimer watchdog_;
    Micros lastObservedPosition_{0};
    int stallCount_ = 0;
    int stuckAtEndCount_ = 0;

    std::optional<std::chrono::steady_clock::time_point> openGraceUntil_;
    std::optional<Micros> openGracePosition_;
    int softRecoveryCount_ = 0;
    int hardReopenCount_ = 0;
    bool graceActive_ = false;

    bool isSeeking_ = false;
    std::optional<Micros> pendingSeek_;
    std::optional<std::chrono::steady_clock::time_point> lastSeekAt_;

    PeriodicTimer periodicSave_;
    std::optional<qint64> lastSavedSecond_;
    std::optional<std::chrono::steady_clock::time_point> lastSavedAt_;
    std::optional<std::chrono::steady_clock::time_point> lastTickAt_;

    std::optional<double> videoAspectRatio_;
    bool recoveryInProgress_ = false;

    std::optional<NextEpisodeCountdown> countdown_;
    PeriodicTimer countdownTimer_;
    int countdownGeneration_ = 0;
    bool episodeTransitionRunning_ = false;
    bool advancingToNextEpisode_ = false;
};

}  // namespace quorvinel::player
