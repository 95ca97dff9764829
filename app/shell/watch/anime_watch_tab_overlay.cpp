// The controls overlay with its auto-hide, pointer activity, the automatic
// landscape switch and the full-screen page's token; the video surface's
// layout; the paced rate, volume and seek operations; the captions.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/images/app_image_cache.h"

#include "core/media/media_fullscreen_registry.h"
#include "desktop/desktop_window_service.h"
#include "core/settings/app_settings.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/episode_captions.h"
#include "shell/watch/player_command_pacer.h"

#include <QMetaMethod>
#include <QQuickItem>

#include <algorithm>
#include <cmath>

namespace quorvinel::watch {

using namespace std::chrono_literals;
using player::Micros;

namespace {

constexpr double kFallbackAspect = 16.0 / 9.0;

double valueAspectRatio(const player::PlayerValue& value) {
    if (!value.isInitialized || value.size.width() <= 0 || value.size.height() <= 0) return 1.0;
    return value.size.width() / value.size.height();
}

QString hostFlag(bool onFullscreenPage) { return onFullscreenPage ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

// ---------------------------------------------------------------- overlay

void AnimeWatchTabState::_refocusPlayer() {
    if (!isMounted()) return;
    emit playerFocusRequested();
}

void AnimeWatchTabState::_scheduleControlsAutoHide() {
    if (!f_.controlsVisible && !supervisor().nextEpisodeCountdown() && !f_.episodeEnded && isMounted()) {
        f_.controlsVisible = true;
        emit changed();
        bumpPlayerViewRevision();
    }
    _armControlsAutoHide();
}

void AnimeWatchTabState::_setControlsHaveKeys(bool held) {
    f_.controlsHaveKeys = held;
    if (held) _scheduleControlsAutoHide();
}

void AnimeWatchTabState::_setSeekDragging(bool dragging) {
    if (seekDragging_ == dragging) return;
    seekDragging_ = dragging;
    emit seekDraggingChanged();
}

void AnimeWatchTabState::_armControlsAutoHide() {
    if (!f_.controller || f_.playerError) return;
    // A burst of activity does not restart the 4 s each time.
    if (const auto armedAt = controlsHideTimer_.startedAt(); armedAt && clock::steadyNow() - *armedAt < kControlsRearmGuard) {
        return;
    }
    controlsHideTimer_.start(kControlsAutoHide, [this] { _onControlsAutoHide(); });
}

void AnimeWatchTabState::_onControlsAutoHide() {
    if (!isMounted() || !f_.controller || f_.playerError || f_.episodeEnded || supervisor().nextEpisodeCountdown()) {
        return;
    }
    const player::PlayerValue value = f_.controller->value();
    if (!value.isInitialized || (!value.isPlaying && !value.isBuffering)) {
        // The controls stay while paused.
        _armControlsAutoHide();
        return;
    }
    if (f_.controlsHaveKeys) {
        // And while a keyboard user is on them.
        _armControlsAutoHide();
        return;
    }
    if (!f_.controlsVisible) return;
    f_.controlsVisible = false;
    emit changed();
    bumpPlayerViewRevision();
}

bool AnimeWatchTabState::_isInternalPlayerReady() { return supervisor().isInternalPlayerReady(); }

void AnimeWatchTabState::_onPointerActivity() {
    if (!_isInternalPlayerReady()) return;
    const bool settling = pointerSettleTimer_.isActive();
    pointerSettleTimer_.stop();
    if (!settling && isMounted() && !f_.controlsVisible) {
        f_.controlsVisible = true;
        emit changed();
        bumpPlayerViewRevision();
    }
    pointerSettleTimer_.start(kPointerSettle, [this] {
        if (!isMounted() || !_isInternalPlayerReady()) return;
        ++f_.surfaceGeneration;
        bumpPlayerViewRevision();
        _scheduleControlsAutoHide();
        _refocusPlayer();
    });
}

void AnimeWatchTabState::_onPointerActivityIfTopRoute(bool isTopRoute) {
    if (!isMounted() || !isTopRoute) return;
    _onPointerActivity();
}

void AnimeWatchTabState::_maybeAutoLandscape() {
    if (!isMounted() || !isInternalPlayerChosen()) return;
    const bool forced = f_.startedFromEpisodeList && AppSettings::instance().forceLandscapeInternalPlayerFromEpisodeList();
    f_.startedFromEpisodeList = false;
    const auto allowed = [this, forced] {
        if (!isMounted() || !isInternalPlayerChosen()) return false;
        if (f_.fullscreenClosing && !forced) return false;
        if (!forced && !_isPhoneLandscapeNow()) return false;
        return _isInternalPlayerReady() && !f_.fullscreenRouteOpen && !f_.isAdInterstitialShown;
    };
    if (!allowed()) return;
    afterNextFrame([this, allowed, forced] {
        if (allowed()) _openFullscreenPlayer(forced);
    });
}

void AnimeWatchTabState::_openFullscreenPlayer(bool forcedLandscape, bool compactOnOpen) {
    if (!_isInternalPlayerReady() || f_.fullscreenRouteOpen || f_.isAdInterstitialShown) return;
    f_.fullscreenRouteOpen = true;
    f_.fullscreenClosing = false;
    f_.playerPageCompactOnOpen = compactOnOpen;
    // A player that plays as the page opens keeps playing on it.
    const player::PlayerValue value = f_.controller ? f_.controller->value() : player::PlayerValue{};
    f_.playerPageResumeOnOpen = value.isInitialized && (value.isPlaying || value.isBuffering);
    _acquireMediaFullscreen();
    // The list's pictures are out of sight while the page is up; they come
    // back from the disk cache when it closes.
    purgeImageCacheThrottled(QString::fromLatin1(kImagePurgeOwner));
    bumpPlayerViewRevision();
    (void)_syncKeepScreenOn();
    if (const auto& open = AnimeWatchTabHooks::instance().openFullscreenPage) {
        open(*this, forcedLandscape);
        return;
    }
    // The tab's own page, when its view hosts one; else the push failed.
    if (isSignalConnected(QMetaMethod::fromSignal(&AnimeWatchTabState::fullscreenPageRequested))) {
        emit fullscreenPageRequested(forcedLandscape, f_.playerPageCompactOnOpen, f_.playerPageResumeOnOpen);
    } else {
        _onFullscreenPlayerClosed();
    }
}

void AnimeWatchTabState::closeFullscreenPage() {
    if (!f_.fullscreenRouteOpen) return;
    _markClosing();
    if (isSignalConnected(QMetaMethod::fromSignal(&AnimeWatchTabState::fullscreenPageCloseRequested))) {
        emit fullscreenPageCloseRequested();
    } else {
        _onFullscreenPlayerClosed();
    }
}

Task<void> AnimeWatchTabState::_resumeInPlayerPage(std::function<bool()> pageShown) {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isMounted() || !controller || !isInternalPlayerChosen()) co_return;
    const player::PlayerValue value = controller->value();
    if (!value.isInitialized || value.isPlaying) co_return;
    QPointer<AnimeWatchTabState> self(this);
    co_await controller->play();
    if (!self || !self->isMounted() || self->f_.controller != controller || (pageShown && !pageShown())) {
        // The page or the player went while it started: not left playing unseen.
        co_await async::ignoringFailure(controller->pause());
        co_return;
    }
    bumpPlayerViewRevision();
    _armControlsAutoHide();
    (void)_syncKeepScreenOn();
}

void AnimeWatchTabState::_markPlayerResizing() {
    if (!isMounted() || !_isInternalPlayerReady()) return;
    if (!f_.playerResizing) {
        f_.playerResizing = true;
        bumpPlayerViewRevision();
    }
    playerResizeTimer_.start(kPlayerResizeSettle, [this] {
        if (!f_.playerResizing) return;
        f_.playerResizing = false;
        emit changed();
    });
}

void AnimeWatchTabState::_onFullscreenPlayerClosed() {
    playerResizeTimer_.stop();
    f_.playerResizing = false;
    if (isMounted()) {
        f_.fullscreenRouteOpen = false;
        f_.fullscreenRouteShown = false;
        // A fresh list, at rest and at its top until it reports otherwise.
        ++f_.listRevision;
        f_.showScrollToTop = false;
        listScrollActive_ = false;
        listScrolledAway_ = false;
        emit changed();
    }
    _releaseMediaFullscreen();
    if (const auto& leave = AnimeWatchTabHooks::instance().leaveCompactPlayerMode) {
        leave(*this);
    } else if (compactPlayerRequested_ || DesktopWindowService::instance().isCompactPlayerMode()) {
        // Also a compact window the page's own shortcut turned on elsewhere.
        launch([self = QPointer<AnimeWatchTabState>(this)]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_exitCompactPlayer());
        });
    }
    scheduleInitialScroll(90);
    afterNextFrame([this] {
        if (!isMounted()) return;
        emit changed();
        scheduleInitialScroll(120);
    });
    (void)_syncKeepScreenOn();
}

void AnimeWatchTabState::_acquireMediaFullscreen() {
    if (mediaFullscreenToken_) return;
    mediaFullscreenToken_ = MediaFullscreenRegistry::instance().acquire();
}

void AnimeWatchTabState::_releaseMediaFullscreen() {
    if (!mediaFullscreenToken_) return;
    MediaFullscreenRegistry::instance().release(*mediaFullscreenToken_);
    mediaFullscreenToken_.reset();
}

void AnimeWatchTabState::_toggleFillScreen() {
    f_.fillScreen = !f_.fillScreen;
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
}

// ---------------------------------------------------------------- surface

bool AnimeWatchTabState::_isAspectUntrusted(const player::PlayerValue& value) {
    const double a = valueAspectRatio(value);
    if (!std::isfinite(a) || a <= 0) return true;
    if (a >= 1.1 && a <= 3.2) return false;
    const double w = value.size.width();
    const double h = value.size.height();
    if (!(w > 0) || !(h > 0) || h > w * 1.05) return true;
    return value.position <= Micros(2'000'000);
}

QSizeF AnimeWatchTabState::_videoLayoutSize(const player::PlayerValue& value) const {
    const std::optional<double> remembered = const_cast<AnimeWatchTabState*>(this)->supervisor().videoAspectRatio();
    const double fallback = remembered && std::isfinite(*remembered) && *remembered > 0 ? *remembered : kFallbackAspect;
    if (_isAspectUntrusted(value)) return QSizeF(fallback * 1000, 1000);
    if (value.size.width() > 0 && value.size.height() > 0) return value.size;
    const double a = valueAspectRatio(value);
    if (std::isfinite(a) && a > 0) return QSizeF(a * 1000, 1000);
    return QSizeF(fallback * 1000, 1000);
}

QVariantMap AnimeWatchTabState::videoSurface(bool onFullscreenPage) const {
    QVariantMap surface;
    const std::shared_ptr<player::EpisodeVideoController>& controller = f_.controller;
    const QSizeF size = controller ? _videoLayoutSize(controller->value()) : QSizeF(kFallbackAspect * 1000, 1000);
    const double ratio = size.width() > 0 && size.height() > 0 ? size.width() / size.height() : kFallbackAspect;
    QString kind = QStringLiteral("empty");
    QString key;
    const bool libmpvHls = controller && controller->kind() == player::VideoControllerKind::WindowsHls;
    if (libmpvHls && controller->videoOutput()) {
        kind = QStringLiteral("libmpv");
        key = QStringLiteral("libmpv-hls-video-surface-0-") + hostFlag(onFullscreenPage);
    } else if (controller && controller->videoOutput()) {
        // The platform player's own video view, renewed with the surface generation.
        kind = QStringLiteral("windows");
        key = QStringLiteral("windows-video-surface-%1-").arg(f_.surfaceGeneration) + hostFlag(onFullscreenPage);
    }
    surface.insert(QStringLiteral("kind"), kind);
    surface.insert(QStringLiteral("key"), key);
    surface.insert(QStringLiteral("ratio"), ratio);
    surface.insert(QStringLiteral("width"), size.width() > 0 ? size.width() : 1000 * ratio);
    surface.insert(QStringLiteral("height"), size.height() > 0 ? size.height() : 1000.0);
    surface.insert(QStringLiteral("cover"), onFullscreenPage && f_.fillScreen && !libmpvHls && kind != u"empty");
    surface.insert(QStringLiteral("masked"), f_.maskSurfaceWhileSwitching || f_.isAdInterstitialShown);
    return surface;
}

// ---------------------------------------------------------------- pacing

PlayerCommandPacer& AnimeWatchTabState::pacer() {
    if (!pacer_) {
        PlayerCommandPacer::Host host;
        host.controller = [this] { return f_.controller; };
        host.isMounted = [this] { return isMounted(); };
        host.badgeChanged = [this] {
            emit changed();
            bumpPlayerViewRevision();
        };
        host.armStallGrace = [this](const PlayerCommandPacer::Controller& controller, Micros sought) {
            supervisor().beginOpenGrace(*controller, sought, /*resetReopen=*/false);
        };
        host.recordSeekTarget = [this](const PlayerCommandPacer::Controller&, Micros target) {
            QPointer<AnimeWatchTabState> self(this);
            launch([self, target]() -> Task<void> {
                if (!self) co_return;
                co_await async::ignoringFailure(
                    self->_writeProgressAfterPendingSave(target, /*force=*/true, /*updateResumeState=*/true));
            });
        };
        pacer_ = std::make_unique<PlayerCommandPacer>(supervisor(), std::move(host));
    }
    return *pacer_;
}

void AnimeWatchTabState::_setPlaybackSpeed(double rate) {
    if (!std::isfinite(rate)) return;
    f_.playbackRate = normalizePlaybackRate(rate);
    if (f_.controller && f_.controller->value().isInitialized) pacer().queueRateApply(f_.controller, f_.playbackRate);
    bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
}

void AnimeWatchTabState::_setVolume(double value) {
    if (!std::isfinite(value)) return;
    const double volume = std::clamp(value, 0.0, 1.0);
    const bool wasMuted = std::clamp(f_.volume, 0.0, 1.0) <= 0.001;
    // Unmuting returns to the last audible volume, not to 0.
    if (volume > 0.001) lastAudibleVolume_ = volume;
    f_.volume = volume;
    emit changed();
    if (f_.controller && f_.controller->value().isInitialized) pacer().queueVolumeApply(f_.controller, volume);
    if (wasMuted != (volume <= 0.001)) bumpPlayerViewRevision();
    _scheduleControlsAutoHide();
}

void AnimeWatchTabState::_seekBy(double seconds) {
    if (!std::isfinite(seconds) || !canSeek()) return;
    _leaveEndForSeek();
    pacer().seekBy(seconds);
    _scheduleControlsAutoHide();
}

void AnimeWatchTabState::_seekToMs(double positionMs) {
    if (!std::isfinite(positionMs)) return;
    _seekTo(Micros(qint64(positionMs * 1000)));
}

QString AnimeWatchTabState::seekBadgeText() const {
    return pacer_ ? pacer_->seekBadgeText().value_or(QString()) : QString();
}

bool AnimeWatchTabState::seekBadgeForward() const { return pacer_ && pacer_->seekBadgeForward(); }

// ---------------------------------------------------------------- captions

QString AnimeWatchTabState::_episodeNumberCaption(int index) const { return episodeNumberCaption(anime(), index); }

QString AnimeWatchTabState::_episodeCaptionAt(int index) const { return episodeCaptionAt(anime(), index); }

QString AnimeWatchTabState::_playerCaption() const {
    return playerCaption(anime(), f_.currentEpisode, currentEpisodeIndex());
}

}  // namespace quorvinel::watch
