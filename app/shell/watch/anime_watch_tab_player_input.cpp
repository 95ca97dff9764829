// The player's input: taps and double taps over the picture, the keyboard
// table, the countdown's moves, the full-screen toggle and the compact
// window, and what the player area shows.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "desktop/desktop_window_service.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_key_table.h"
#include "shell/watch/player_panel_layout.h"

#include <cmath>

namespace quorvinel::watch {

using player::Micros;

namespace {

bool readyController(const std::shared_ptr<player::EpisodeVideoController>& controller) {
    return controller && controller->value().isInitialized;
}

}  // namespace

// ---------------------------------------------------------------- taps

bool AnimeWatchTabState::pointerMoved(int channel, double x, double y) {
    if (channel < 0 || channel > 1) return false;
    const QPointF at(x, y);
    if (lastPointer_[channel] && *lastPointer_[channel] == at) return false;
    lastPointer_[channel] = at;
    return true;
}

void AnimeWatchTabState::_onPlayerTapDown() {
    _refocusPlayer();
    if (!f_.controlsVisible && !supervisor().nextEpisodeCountdown() && !f_.episodeEnded) {
        tapShowedControls_ = true;
        _scheduleControlsAutoHide();
    }
}

void AnimeWatchTabState::_onPlayerTapUp() {
    singleTapTimer_.start(kDoubleTapTimeout, [this] { _onPlayerTap(); });
}

void AnimeWatchTabState::_onPlayerTap() {
    singleTapTimer_.stop();
    if (!isMounted()) return;
    if (tapShowedControls_) {
        tapShowedControls_ = false;
        _armControlsAutoHide();
        return;
    }
    f_.controlsVisible = !f_.controlsVisible;
    emit changed();
    bumpPlayerViewRevision();
    if (!f_.controlsVisible) controlsHideTimer_.stop();
    else _armControlsAutoHide();
}

void AnimeWatchTabState::_onPlayerDoubleTapDown(double x, double width) {
    // The first tap of the pair does not toggle the controls.
    singleTapTimer_.stop();
    tapShowedControls_ = false;
    if (!std::isfinite(x) || !std::isfinite(width)) return;
    _seekBy(x >= width / 2 ? 10.0 : -10.0);
}

// ---------------------------------------------------------------- keys

bool AnimeWatchTabState::_handlePlayerKey(int key, int modifiers, bool isAutoRepeat, bool onFullscreenPage) {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isInternalPlayerChosen() || !readyController(controller)) return false;
    const auto mods = Qt::KeyboardModifiers::fromInt(modifiers);
    // A held key repeats only where repeating makes sense.
    if (isAutoRepeat && !isRepeatablePlayerKey(key, mods)) return true;
    PlayerKeyContext context;
    context.onFullscreenPage = onFullscreenPage;
    context.compactWindow = _isCompactPlayerWindow();
    context.hasDuration = controller->value().duration >= Micros(1);
    const std::optional<PlayerKeyAction> action = playerKeyActionFor(key, mods, context);
    if (!action) return false;
    try {
        using A = PlayerKeyAction;
        switch (*action) {
        case A::LeaveFullscreenPage: _toggleFullscreen(true); break;
        case A::ExitCompactPlayer:
            launch([self = QPointer<AnimeWatchTabState>(this)]() -> Task<void> {
                if (self) co_await async::ignoringFailure(self->_exitCompactPlayer());
            });
            break;
        case A::ShowControls: _scheduleControlsAutoHide(); break;
        case A::NextEpisode: _playNextEpisode(); break;
        case A::PreviousEpisode: _playPreviousEpisode(); break;
        case A::TogglePlayPause: _togglePlayPause(); break;
        case A::Stop:
            launch([self = QPointer<AnimeWatchTabState>(this)]() -> Task<void> {
                if (self) co_await async::ignoringFailure(self->_stop());
            });
            break;
        case A::ToggleMute: _toggleMute(); break;
        case A::SeekForward: _seekBy(10); break;
        case A::SeekBackward: _seekBy(-10); break;
        case A::VolumeUp: _setVolume(f_.volume + 0.05); break;
        case A::VolumeDown: _setVolume(f_.volume - 0.05); break;
        case A::SeekToStart: _seekTo(Micros::zero()); break;
        case A::SeekToEnd: _seekTo(controller->value().duration); break;
        case A::SeekToFraction: _seekToFraction(digitKeyValue(key).value_or(0) / 10.0); break;
        case A::ToggleFullscreen: _toggleFullscreen(onFullscreenPage); break;
        case A::ToggleCompactPlayer: _toggleCompactPlayer(); break;
        case A::RateUp: _stepPlaybackSpeed(0.05); break;
        case A::RateDown: _stepPlaybackSpeed(-0.05); break;
        case A::FrameForward: stepFrames(1); break;
        case A::FrameBackward: stepFrames(-1); break;
        case A::FocusEpisodeSearch: emit episodeSearchFocusRequested(); break;
        }
    } catch (const std::exception& failure) {
        qWarning("Player shortcut failed: %s", failure.what());
    }
    return true;
}

bool AnimeWatchTabState::_isPlayerActionKey(int key, int modifiers, bool onFullscreenPage) const {
    if (!isInternalPlayerChosen()) return false;
    PlayerKeyContext context;
    context.onFullscreenPage = onFullscreenPage;
    context.hasDuration = true;
    using A = PlayerKeyAction;
    const std::optional<PlayerKeyAction> action =
        playerKeyActionFor(key, Qt::KeyboardModifiers::fromInt(modifiers), context);
    return action && *action != A::LeaveFullscreenPage && *action != A::ExitCompactPlayer &&
           *action != A::ShowControls && *action != A::FocusEpisodeSearch;
}

// ---------------------------------------------------------------- full screen and compact window

void AnimeWatchTabState::_toggleFullscreen(bool onFullscreenPage) {
    if (!onFullscreenPage) {
        _openFullscreenPlayer(false);
        return;
    }
    closeFullscreenPage();
}

bool AnimeWatchTabState::_isCompactPlayerWindow() const {
    return compactPlayerRequested_ || DesktopWindowService::instance().isCompactPlayerMode();
}

Task<void> AnimeWatchTabState::_enterCompactPlayer() {
    if (!_isInternalPlayerReady()) co_return;
    QPointer<AnimeWatchTabState> self(this);
    compactPlayerRequested_ = true;
    emit changed();
    if (const auto& enter = AnimeWatchTabHooks::instance().enterCompactPlayerMode) co_await enter(*this);
    else co_await DesktopWindowService::instance().enterCompactPlayerMode();
    if (!self || !isMounted()) co_return;
    _scheduleControlsAutoHide();
    _refocusPlayer();
    if (!f_.fullscreenRouteOpen) _openFullscreenPlayer(false);
}

Task<void> AnimeWatchTabState::_exitCompactPlayer() {
    if (!compactPlayerRequested_ && !DesktopWindowService::instance().isCompactPlayerMode()) co_return;
    QPointer<AnimeWatchTabState> self(this);
    compactPlayerRequested_ = false;
    emit changed();
    if (const auto& exit = AnimeWatchTabHooks::instance().exitCompactPlayerMode) co_await exit(*this);
    else co_await DesktopWindowService::instance().exitCompactPlayerMode();
    if (!self || !isMounted()) co_return;
    _scheduleControlsAutoHide();
    _refocusPlayer();
}

bool AnimeWatchTabState::compactPlayerButtonShown() {
    return _isInternalPlayerReady() && !f_.pipActive && !f_.pipPending;
}

void AnimeWatchTabState::_toggleCompactPlayer() {
    QPointer<AnimeWatchTabState> self(this);
    const bool enter = !compactPlayerRequested_ && !DesktopWindowService::instance().isCompactPlayerMode();
    if (enter && !f_.fullscreenRouteOpen && _isInternalPlayerReady()) {
        // The page opens first and turns the compact window on once it shows.
        _openFullscreenPlayer(false, /*compactOnOpen=*/true);
        if (f_.fullscreenRouteOpen) return;
    }
    launch([self, enter]() -> Task<void> {
        if (!self) co_return;
        co_await async::ignoringFailure(enter ? self->_enterCompactPlayer() : self->_exitCompactPlayer());
    });
}

// ---------------------------------------------------------------- countdown moves

bool AnimeWatchTabState::advancingToNextEpisode() const {
    return const_cast<AnimeWatchTabState*>(this)->supervisor().advancingToNextEpisode();
}

Task<void> AnimeWatchTabState::_advanceToCountdownTarget(int countdownGeneration) {
    player::PlaybackSupervisor& sup = supervisor();
    if (sup.advancingToNextEpisode() || countdownGeneration != sup.countdownGeneration() ||
        !sup.nextEpisodeCountdown()) {
        co_return;
    }
    QPointer<AnimeWatchTabState> self(this);
    const int toIndex = sup.nextEpisodeCountdown()->toIndex;
    sup.setAdvancingToNextEpisode(true);
    sup.cancelNextEpisodeCountdown(true);
    f_.completionHandled = false;
    std::exception_ptr failure;
    try {
        if (isMounted() && model_.isIndex(toIndex)) {
            // The countdown allows an ad break, except where there is none (offline).
            const bool interstitial = !offlineMode_;
            const std::optional<int> number = model_.episodeNumberAt(toIndex);
            if (const auto& open = AnimeWatchTabHooks::instance().openEpisode) open(*this, toIndex, number, interstitial);
            else co_await _switchToEpisode(toIndex, interstitial, number);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->supervisor().setAdvancingToNextEpisode(false);
    if (failure) std::rethrow_exception(failure);
}

void AnimeWatchTabState::advanceToCountdownTarget() {
    _scheduleControlsAutoHide();
    QPointer<AnimeWatchTabState> self(this);
    const int generation = supervisor().countdownGeneration();
    launch([self, generation]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_advanceToCountdownTarget(generation));
    });
}

Task<void> AnimeWatchTabState::_playPreviousFromCountdown() {
    player::PlaybackSupervisor& sup = supervisor();
    if (sup.advancingToNextEpisode() || !sup.nextEpisodeCountdown()) co_return;
    const int index = sup.nextEpisodeCountdown()->fromIndex - 1;
    if (!model_.isIndex(index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    sup.setAdvancingToNextEpisode(true);
    sup.cancelNextEpisodeCountdown(true);
    f_.completionHandled = false;
    std::exception_ptr failure;
    try {
        if (isMounted()) co_await _switchToEpisode(index, true, model_.episodeNumberAt(index));
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->supervisor().setAdvancingToNextEpisode(false);
    if (failure) std::rethrow_exception(failure);
}

void AnimeWatchTabState::playPreviousFromCountdown() {
    _scheduleControlsAutoHide();
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_playPreviousFromCountdown());
    });
}

void AnimeWatchTabState::restartFromCountdown() {
    _scheduleControlsAutoHide();
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_replayFromCountdown());
    });
}

void AnimeWatchTabState::restartEpisode() {
    _scheduleControlsAutoHide();
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (self) co_await async::ignoringFailure(self->_replayCurrentEpisode());
    });
}

QVariantMap AnimeWatchTabState::nextEpisodeCountdownValue() const {
    const auto& countdown = const_cast<AnimeWatchTabState*>(this)->supervisor().nextEpisodeCountdown();
    if (!countdown) return {};
    const auto startedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(countdown->startedAt.time_since_epoch()).count();
    return {{QStringLiteral("from"), countdown->fromIndex},
            {QStringLiteral("to"), countdown->toIndex},
            {QStringLiteral("secondsLeft"), countdown->secondsLeft},
            {QStringLiteral("startedAtMs"), double(startedMs)}};
}

// ---------------------------------------------------------------- the area's content

QString AnimeWatchTabState::playerAreaContent(bool onFullscreenPage) const {
    PlayerAreaInput in;
    in.adShown = f_.isAdInterstitialShown;
    in.maskWhileSwitching = f_.maskSurfaceWhileSwitching;
    in.onFullscreenPage = onFullscreenPage;
    in.fullscreenRouteOpen = f_.fullscreenRouteOpen;
    in.voiceChosen = isVoicePlayerChosen();
    in.loading = f_.isPlayerLoading;
    in.hasError = f_.playerError.has_value();
    in.hasController = f_.controller != nullptr;
    in.controllerInitialized = readyController(f_.controller);
    // Native platform views exist on other platforms only.
    in.platformViewController = false;
    return playerAreaContentName(playerAreaContentFor(in));
}

}  // namespace quorvinel::watch
