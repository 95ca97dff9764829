#include "player/platform/platform_video_controller.h"

#include "core/async/clock.h"
#include "core/errors.h"

#include <QPointer>

#include <cstdlib>

namespace quorvinel::player {
namespace {

using namespace std::chrono_literals;

constexpr auto kPauseSettle = 60ms;
constexpr auto kRetryRest = 180ms;
constexpr auto kResumeDelay = 80ms;
constexpr auto kSecondResumeCheck = 360ms;
constexpr auto kHlsPauseSettle = 90ms;
constexpr auto kHlsLandingWait = 450ms;
constexpr auto kHlsLandingTolerance = 4s;
constexpr std::chrono::milliseconds kHlsAttemptRest[] = {160ms, 280ms};


}  // namespace

PlatformVideoController::PlatformVideoController(std::unique_ptr<PlatformVideoPlayer> player, bool hls,
                                                 QObject* parent)
    : EpisodeVideoController(parent), player_(std::move(player)), hls_(hls) {
    setInitialValue(player_->value());
    connect(player_.get(), &PlatformVideoPlayer::valueChanged, this, &PlatformVideoController::onPlatformValue);
}

PlatformVideoController::~PlatformVideoController() {
    if (!disposed_) {
        disposed_ = true;
        stopPublishing();
        // Not awaited: the player ends its own work.
        launch([player = std::shared_ptr<PlatformVideoPlayer>(std::move(player_))]() -> Task<void> {
            try {
                co_await player->dispose();
            } catch (...) {
            }
        });
    }
}

PlayerValue PlatformVideoController::value() const { return player_ ? player_->value() : publishedValue(); }

void PlatformVideoController::onPlatformValue() {
    if (disposed_) return;
    publishIfDue(player_->value());
}

Micros PlatformVideoController::clampSeekTarget(Micros target) const {
    return player::clampSeekTarget(target, player_ ? player_->value().duration : Micros{0});
}

Task<void> PlatformVideoController::play() {
    if (disposed_) co_return;
    ++playGeneration_;
    co_await player_->play();
}

Task<void> PlatformVideoController::pause() {
    if (disposed_) co_return;
    ++playGeneration_;
    co_await player_->pause();
}

Task<void> PlatformVideoController::setVolume(double volume) {
    if (disposed_) co_return;
    co_await player_->setVolume(volume);
}

Task<void> PlatformVideoController::setPlaybackSpeed(double speed) {
    if (disposed_) co_return;
    co_await player_->setPlaybackSpeed(speed);
}

Task<void> PlatformVideoController::seekTo(Micros target) {
    if (disposed_) co_return;
    pendingSeek_ = clampSeekTarget(target);
    if (seekWorkerRunning_) co_return;  // the running worker takes the newest target
    seekWorkerRunning_ = true;
    QPointer<PlatformVideoController> self(this);
    while (true) {
        if (disposed_ || !pendingSeek_) {
            seekWorkerRunning_ = false;
            co_return;
        }
        const Micros next = *std::exchange(pendingSeek_, std::nullopt);
        bool failed = false;
        try {
            co_await seekOnce(next);
        } catch (...) {
            // A failed target is dropped; only a newer one is tried.
            failed = true;
        }
        if (!self) co_return;
        if (failed) {
            if (disposed_) {
                seekWorkerRunning_ = false;
                co_return;
            }
            co_await clock::delay(kRetryRest);
            if (!self) co_return;
        }
    }
}

Task<void> PlatformVideoController::seekOnce(Micros target) {
    const Micros clamped = clampSeekTarget(target);
    if (hls_) co_await seekHls(clamped);
    else co_await seekPlain(clamped);
}

Task<void> PlatformVideoController::boundedIgnoringFailure(Task<void> command) {
    try {
        co_await clock::withTimeout(std::move(command), kCommandTimeout, QStringLiteral("player command timed out"));
    } catch (...) {
    }
}

Task<void> PlatformVideoController::seekPlain(Micros target) {
    QPointer<PlatformVideoController> self(this);
    const quint64 generation = playGeneration_;
    const bool wasPlaying = player_->value().isPlaying;
    if (wasPlaying) {
        co_await boundedIgnoringFailure(player_->pause());
        if (!self) co_return;
        co_await clock::delay(kPauseSettle);
        if (!self) co_return;
    }
    std::exception_ptr failure;
    try {
        if (!disposed_) co_await clock::withTimeout(player_->seekTo(target), seekTimeout, QStringLiteral("seek timed out"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure && isTimeoutError(failure)) {
        co_await resumeAfterSeek(wasPlaying, generation);
        std::rethrow_exception(failure);
    }
    if (failure) {
        if (disposed_) {
            co_await resumeAfterSeek(wasPlaying, generation);
            co_return;
        }
        co_await clock::delay(kRetryRest);
        if (!self) co_return;
        std::exception_ptr retryFailure;
        try {
            if (!disposed_) {
                co_await clock::withTimeout(player_->seekTo(clampSeekTarget(target)), seekTimeout,
                                            QStringLiteral("seek timed out"));
            }
        } catch (...) {
            retryFailure = std::current_exception();
        }
        if (!self) co_return;
        if (retryFailure) {
            co_await resumeAfterSeek(wasPlaying, generation);
            std::rethrow_exception(retryFailure);
        }
    }
    co_await resumeAfterSeek(wasPlaying, generation);
}

bool PlatformVideoController::needsRestart() const {
    const PlayerValue v = player_->value();
    return !v.isPlaying || v.isBuffering;
}

Task<void> PlatformVideoController::resumeAfterSeek(bool wasPlaying, quint64 generation) {
    if (disposed_ || !wasPlaying) co_return;
    QPointer<PlatformVideoController> self(this);
    co_await clock::delay(kResumeDelay);
    // A play or pause since the seek began is the viewer's newer decision.
    if (!self || disposed_ || generation != playGeneration_ || !needsRestart()) co_return;
    co_await boundedIgnoringFailure(player_->play());
    if (!self) co_return;
    clock::singleShot(kSecondResumeCheck, this, [this, generation] {
        if (disposed_ || generation != playGeneration_ || !needsRestart()) return;
        launch([this]() { return boundedIgnoringFailure(player_->play()); });
    });
}

Task<void> PlatformVideoController::seekHls(Micros target) {
    QPointer<PlatformVideoController> self(this);
    std::exception_ptr remembered;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool landed = false;
        std::exception_ptr failure;
        try {
            landed = co_await seekHlsAttempt(target, attempt == 1);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self) co_return;
        if (failure && isTimeoutError(failure)) std::rethrow_exception(failure);
        if (failure) remembered = failure;
        else if (landed) co_return;
        if (disposed_) co_return;
        co_await clock::delay(kHlsAttemptRest[attempt]);
        if (!self) co_return;
    }
    if (remembered) std::rethrow_exception(remembered);
}

Task<bool> PlatformVideoController::seekHlsAttempt(Micros target, bool pauseFirst) {
    if (disposed_) co_return true;
    QPointer<PlatformVideoController> self(this);
    const quint64 generation = playGeneration_;
    const bool wasPlaying = player_->value().isPlaying;
    if (pauseFirst && wasPlaying) {
        co_await boundedIgnoringFailure(player_->pause());
        if (!self) co_return true;
        co_await clock::delay(kHlsPauseSettle);
        if (!self) co_return true;
    }
    std::exception_ptr failure;
    try {
        if (!disposed_) co_await clock::withTimeout(player_->seekTo(target), seekTimeout, QStringLiteral("seek timed out"));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return true;
    if (failure && isTimeoutError(failure)) {
        launch([this, self, wasPlaying, generation]() -> Task<void> {
            if (self) co_await resumeAfterSeek(wasPlaying, generation);
        });
        std::rethrow_exception(failure);
    }
    if (failure) std::rethrow_exception(failure);
    co_await resumeAfterSeek(wasPlaying, generation);
    if (!self) co_return true;
    co_return co_await hlsSeekLanded(target);
}

Task<bool> PlatformVideoController::hlsSeekLanded(Micros target) {
    if (disposed_) co_return true;
    QPointer<PlatformVideoController> self(this);
    co_await clock::delay(kHlsLandingWait);
    if (!self || disposed_) co_return true;
    co_return std::chrono::abs(player_->value().position - target) <= kHlsLandingTolerance;
}

Task<void> PlatformVideoController::dispose() {
    if (disposal_) return *disposal_;
    disposed_ = true;
    pendingSeek_.reset();
    disconnect(player_.get(), nullptr, this, nullptr);
    stopPublishing();
    disposal_ = player_->dispose();
    return *disposal_;
}

}  // namespace quorvinel::player

#include "moc_platform_video_controller.cpp"
