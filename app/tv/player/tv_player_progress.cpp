// Watch progress (15 s snapshots, one write running, one pending), the end of
// an episode and the five-second countdown to the next one.
#include "tv/player/tv_built_in_player_screen_state.h"

#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/supervision/playback_supervisor.h"

#include <algorithm>

namespace quorvinel::tv {

void TvBuiltInPlayerScreenState::_startProgressTimer() {
    progressTimer_.stop();
    progressTimer_.start(kProgressInterval, [this] { (void)_saveProgress(false); });
}

std::optional<TvProgressSnapshot> TvBuiltInPlayerScreenState::_takeProgressSnapshot() const {
    if (offlineMode_ || rail_.isEmpty() || !controller_) return std::nullopt;
    const player::PlayerValue v = controller_->value();
    if (!v.isInitialized) return std::nullopt;
    const int i = rail_.clamp(currentIndex_);
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(v.position).count();
    return TvProgressSnapshot{rail_.sourceIndexOf(i), rail_.episodes()[i].title,
                              std::clamp<qint64>(seconds, 0, kMaxStoredSeconds)};
}

Task<void> TvBuiltInPlayerScreenState::_saveProgress(bool waitForRunning) {
    if (std::optional<TvProgressSnapshot> snapshot = _takeProgressSnapshot()) pendingSnapshot_ = std::move(snapshot);
    if (pendingSnapshot_ && !runningSave_) {
        const int serial = ++saveSerial_;
        Task<void> running = _flushProgressSnapshots();
        runningSave_ = running;
        launch([self = QPointer(this), running, serial]() -> Task<void> {
            try {
                co_await running;
            } catch (const std::exception&) {
            }
            if (!self) co_return;
            if (self->saveSerial_ == serial) self->runningSave_.reset();
            if (self->pendingSnapshot_) (void)self->_saveProgress(false);
        });
    }
    if (waitForRunning && runningSave_) return *runningSave_;
    return Task<void>::ready();
}

Task<void> TvBuiltInPlayerScreenState::_flushProgressSnapshots() {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    // The screen may close while a write runs; what it handed over is kept.
    const AnimeDetails anime = anime_;
    const auto record = services_.recordPosition;
    while (self && self->pendingSnapshot_) {
        const TvProgressSnapshot snapshot = *self->pendingSnapshot_;
        self->pendingSnapshot_.reset();
        try {
            co_await record(anime, snapshot.episodeIndex, snapshot.episodeTitle, snapshot.positionSeconds);
        } catch (const std::exception&) {
        }
    }
}

Task<void> TvBuiltInPlayerScreenState::_onEpisodeCompleted() {
    QPointer<TvBuiltInPlayerScreenState> self(this);
    co_await _saveProgress();
    if (!self || !mounted_) co_return;
    const int finished = currentIndex_;
    if (AppSettings::instance().autoplayNextEpisode() && rail_.contains(finished + 1)) {
        _startNextEpisodeCountdown(finished, finished + 1);
    } else {
        showToast(translateText(QStringLiteral("Серия завершена.")));
    }
}

void TvBuiltInPlayerScreenState::_startNextEpisodeCountdown(int finished, int next) {
    if (!rail_.contains(next)) {
        completionHandled_ = false;
        return;
    }
    _cancelNextEpisodeCountdown(false);
    const int g = countdownGeneration_;
    const auto startedAt = clock::steadyNow();
    countdown_ = TvNextEpisodeCountdown{finished, next, startedAt, 5};
    if (mounted_) {
        controlsVisible_ = false;
        rebuild();
    }
    countdownTimer_.start(kCountdownTick, [this, finished, g, next, startedAt] {
        _onCountdownTick(finished, g, next, startedAt);
    });
}

void TvBuiltInPlayerScreenState::_onCountdownTick(int finished, int generation, int next,
                                                  std::chrono::steady_clock::time_point startedAt) {
    if (!mounted_ || generation != countdownGeneration_) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - startedAt);
    const int left = player::PlaybackSupervisor::countdownSecondsLeft(elapsed);
    if (left > 0) {
        if (countdown_ && countdown_->secondsLeft == left && countdown_->finishedIndex == finished &&
            countdown_->nextIndex == next) {
            return;
        }
        countdown_ = TvNextEpisodeCountdown{finished, next, startedAt, left};
        rebuild();
        return;
    }
    countdownTimer_.stop();
    launch([self = QPointer(this), generation]() -> Task<void> {
        if (self) co_await self->_finishNextEpisodeCountdown(generation);
    });
}

void TvBuiltInPlayerScreenState::_cancelNextEpisodeCountdown(bool rebuildViews) {
    ++countdownGeneration_;
    countdownTimer_.stop();
    if (!countdown_) return;
    countdown_.reset();
    if (rebuildViews && mounted_) rebuild();
}

Task<void> TvBuiltInPlayerScreenState::_finishNextEpisodeCountdown(int generation) {
    if (generation != countdownGeneration_ || !countdown_) co_return;
    const int next = countdown_->nextIndex;
    _cancelNextEpisodeCountdown(true);
    completionHandled_ = false;
    // From the beginning, whatever progress the next episode has.
    if (mounted_ && rail_.contains(next)) (void)co_await _startEpisode(next, true, 0);
}

Task<void> TvBuiltInPlayerScreenState::_playNextNow() { return _finishNextEpisodeCountdown(countdownGeneration_); }

Task<void> TvBuiltInPlayerScreenState::_replayCurrentEpisode() {
    if (!countdown_ || !controller_ || !controller_->value().isInitialized) co_return;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const Controller controller = controller_;
    _cancelNextEpisodeCountdown(true);
    completionHandled_ = false;
    try {
        co_await controller->seekTo(player::Micros{0});
    } catch (const std::exception&) {
    }
    if (!self) co_return;
    try {
        co_await controller->play();
    } catch (const std::exception&) {
    }
    if (!self) co_return;
    _showControls();
    _syncWakeLockThrottled(true);
}

Task<void> TvBuiltInPlayerScreenState::_playEpisodeBeforeFinished() {
    if (!countdown_) co_return;
    const int previous = countdown_->finishedIndex - 1;
    if (!rail_.contains(previous)) co_return;
    _cancelNextEpisodeCountdown(true);
    completionHandled_ = false;
    (void)co_await _startEpisode(previous, true);
}

void TvBuiltInPlayerScreenState::playNextNow() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_playNextNow();
    });
}

void TvBuiltInPlayerScreenState::replayCurrentEpisode() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_replayCurrentEpisode();
    });
}

void TvBuiltInPlayerScreenState::playEpisodeBeforeFinished() {
    launch([self = QPointer(this)]() -> Task<void> {
        if (self) co_await self->_playEpisodeBeforeFinished();
    });
}

}  // namespace quorvinel::tv
