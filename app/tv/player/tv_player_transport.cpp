// Play/pause, seek presses that add up into one target applied after a
// 220 ms pause in the presses, and the previous and next episode.
#include "tv/player/tv_built_in_player_screen_state.h"

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;

template <class F>
Task<void> ignoringFailure(F command) {
    try {
        co_await command();
    } catch (const std::exception&) {
    }
}

}  // namespace

Task<void> TvBuiltInPlayerScreenState::_togglePlayPause() {
    if (countdown_) {
        co_await _replayCurrentEpisode();
        co_return;
    }
    const Controller controller = controller_;
    if (!controller || !controller->value().isInitialized) co_return;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    _showControls();
    const bool play = !controller->value().isPlaying;
    if (mounted_ && play != playing_) {
        playing_ = play;
        rebuild();
    }
    bool failed = false;
    try {
        if (play) {
            co_await clock::withTimeout(controller->play(), 900ms, QStringLiteral("play"));
        } else {
            co_await clock::withTimeout(controller->pause(), 700ms, QStringLiteral("pause"));
        }
    } catch (const std::exception&) {
        failed = true;
    }
    if (!self) co_return;
    // A slow or failed command: the indicator follows the player again.
    if (failed && mounted_ && controller == controller_) {
        playing_ = controller->value().isPlaying;
        rebuild();
    }
    _syncWakeLockThrottled(true);
}

Task<void> TvBuiltInPlayerScreenState::_seekBy(int seconds) {
    const Controller controller = controller_;
    if (!controller || !controller->value().isInitialized) co_return;
    _showControls();
    const player::PlayerValue v = controller->value();
    if (!pendingSeekTarget_ && !activeSeekTarget_ && !seekWorkerRunning_) {
        accumulatedSeekSeconds_ = 0;
        resumeAfterSeek_ = v.isPlaying || v.isBuffering;
        if (resumeAfterSeek_) launch([controller] { return ignoringFailure([controller] { return controller->pause(); }); });
    }
    accumulatedSeekSeconds_ += seconds;
    const player::Micros base = pendingSeekTarget_ ? *pendingSeekTarget_
                                : activeSeekTarget_ ? *activeSeekTarget_
                                                    : v.position;
    pendingSeekTarget_ = player::clampSeekTarget(base + std::chrono::seconds(seconds), v.duration);
    _showSeekBadge(accumulatedSeekSeconds_);
    const int g = seekGeneration_;
    std::weak_ptr<player::EpisodeVideoController> weak = controller;
    seekDebounceTimer_.start(kSeekApplyDelay, [this, weak, g] {
        const Controller target = weak.lock();
        if (!target) return;
        launch([self = QPointer(this), target, g]() -> Task<void> {
            if (self) co_await self->_runSeekWorker(target, g);
        });
    });
}

void TvBuiltInPlayerScreenState::_showSeekBadge(int seconds) {
    seekBadgeText_ = seconds > 0 ? QStringLiteral("+%1").arg(seconds) : QString::number(seconds);
    seekBadgeForward_ = seconds > 0;
    rebuild();
    seekBadgeTimer_.start(kSeekBadgeLife, [this] {
        seekBadgeText_.reset();
        if (mounted_) rebuild();
    });
}

Task<void> TvBuiltInPlayerScreenState::_runSeekWorker(Controller controller, int g) {
    if (seekWorkerRunning_) co_return;
    seekWorkerRunning_ = true;
    QPointer<TvBuiltInPlayerScreenState> self(this);
    const auto current = [&] { return self && self->mounted_ && g == self->seekGeneration_ && controller == self->controller_; };
    while (current()) {
        if (!controller->value().isInitialized || !pendingSeekTarget_) break;
        const player::Micros t = *pendingSeekTarget_;
        pendingSeekTarget_.reset();
        activeSeekTarget_ = t;
        if (resumeAfterSeek_) {
            const player::PlayerValue v = controller->value();
            if (v.isPlaying || v.isBuffering) {
                try {
                    co_await clock::withTimeout(controller->pause(), 900ms, QStringLiteral("pause"));
                } catch (const std::exception&) {
                }
            }
        }
        bool sought = true;
        try {
            co_await clock::withTimeout(controller->seekTo(t), 22s, QStringLiteral("seek"));
        } catch (const std::exception&) {
            sought = false;
        }
        // A failed seek ends the sequence unless a newer target waits; that
        // one follows after the same pause as after a seek that landed.
        if (!sought && !(current() && pendingSeekTarget_)) {
            if (self && activeSeekTarget_ == t) activeSeekTarget_.reset();
            break;
        }
        if (sought && !pendingSeekTarget_ && resumeAfterSeek_ && current()) {
            try {
                co_await clock::withTimeout(controller->play(), 1400ms, QStringLiteral("play"));
            } catch (const std::exception&) {
            }
        }
        if (current() && activeSeekTarget_ == t) activeSeekTarget_.reset();
        co_await clock::delay(20ms);
    }
    if (self && g == self->seekGeneration_) {
        seekWorkerRunning_ = false;
        if (!pendingSeekTarget_ && !activeSeekTarget_) {
            accumulatedSeekSeconds_ = 0;
            resumeAfterSeek_ = false;
        }
    }
}

void TvBuiltInPlayerScreenState::_resetSeekState() {
    seekDebounceTimer_.stop();
    seekBadgeTimer_.stop();
    pendingSeekTarget_.reset();
    activeSeekTarget_.reset();
    seekBadgeText_.reset();
    accumulatedSeekSeconds_ = 0;
    resumeAfterSeek_ = false;
    ++seekGeneration_;
    seekWorkerRunning_ = false;
}

Task<void> TvBuiltInPlayerScreenState::_playNextEpisode() {
    if (currentIndex_ < rail_.count() - 1) (void)co_await _startEpisode(currentIndex_ + 1, true);
}

Task<void> TvBuiltInPlayerScreenState::_playPreviousEpisode() {
    if (currentIndex_ > 0) (void)co_await _startEpisode(currentIndex_ - 1, true);
}

#define QUORVINEL_TV_LAUNCH(call)                              \
    launch([self = QPointer(this)]() -> Task<void> {          \
        if (self) co_await self->call;                         \
    })

void TvBuiltInPlayerScreenState::togglePlayPause() { QUORVINEL_TV_LAUNCH(_togglePlayPause()); }
void TvBuiltInPlayerScreenState::playNextEpisode() { QUORVINEL_TV_LAUNCH(_playNextEpisode()); }
void TvBuiltInPlayerScreenState::playPreviousEpisode() { QUORVINEL_TV_LAUNCH(_playPreviousEpisode()); }
void TvBuiltInPlayerScreenState::seekBy(int seconds) {
    launch([self = QPointer(this), seconds]() -> Task<void> {
        if (self) co_await self->_seekBy(seconds);
    });
}

#undef QUORVINEL_TV_LAUNCH

}  // namespace quorvinel::tv
