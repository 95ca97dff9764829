#pragma once

// The internal player over the platform video player: the player's live
// value with throttled publication, a play generation, and a careful seek
// sequence (pauses, time-outs, one retry, resume attempts) that differs for
// HLS streams.

#include "player/engine/episode_video_controller.h"
#include "player/platform/platform_video_player.h"

#include <chrono>
#include <memory>
#include <optional>

namespace quorvinel::player {

class PlatformVideoController : public EpisodeVideoController {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCommandTimeout{900};
    static constexpr std::chrono::milliseconds seekTimeout{8000};

    // Takes an initialised player and owns it from now on.
    explicit PlatformVideoController(std::unique_ptr<PlatformVideoPlayer> player, bool hls = false,
                                     QObject* parent = nullptr);
    ~PlatformVideoController() override;

    PlayerValue value() const override;
    Task<void> play() override;
    Task<void> pause() override;
    Task<void> seekTo(Micros target) override;
    Task<void> setVolume(double volume) override;
    Task<void> setPlaybackSpeed(double speed) override;
    Task<void> dispose() override;

    bool isHlsStream() const override { return hls_; }
    VideoControllerKind kind() const override { return VideoControllerKind::Platform; }
    QObject* platformVideoView() const override { return player_.get(); }
    // The platform player draws through libmpv as well: its output is what
    // a libmpv video view shows.
    QObject* videoOutput() const override { return player_ ? player_->videoOutput() : nullptr; }

    Micros clampSeekTarget(Micros target) const;
    bool isDisposed() const { return disposed_; }
    bool isSeeking() const { return seekWorkerRunning_; }

private:
    void onPlatformValue();
    Task<void> seekOnce(Micros target);
    Task<void> seekPlain(Micros target);
    Task<void> seekHls(Micros target);
    Task<bool> seekHlsAttempt(Micros target, bool pauseFirst);
    Task<bool> hlsSeekLanded(Micros target);
    Task<void> resumeAfterSeek(bool wasPlaying, quint64 generation);
    // A command of the player that may take at most kCommandTimeout; its
    // failure and time-out are ignored.
    Task<void> boundedIgnoringFailure(Task<void> command);
    bool needsRestart() const;

    std::unique_ptr<PlatformVideoPlayer> player_;
    const bool hls_;
    bool disposed_ = false;
    bool seekWorkerRunning_ = false;
    std::optional<Micros> pendingSeek_;
    quint64 playGeneration_ = 0;
    std::optional<Task<void>> disposal_;
};

}  // namespace quorvinel::player
