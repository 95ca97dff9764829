// The screen's lifecycle: start, overlay and its hide timer, orientation and
// window, the app lifecycle, and disposal.

#include "core/boot/app_lifecycle.h"
#include "core/log/app_log_service.h"
#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "desktop/desktop_window_service.h"
#include "player/kodik/catalog/kodik_voice_choice.h"
#include "player/kodik/kodik_resume_entry.h"
#include "player/kodik/screen/kodik_player_screen_state.h"
#include "player/kodik/web/engine/kodik_web_engine_platform.h"

#include <QQmlEngine>

#include <QTimer>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const QString kAutoNextKey = QStringLiteral("kodik_playlist_auto_next_v1");
const QString kLandscapeLabel = QStringLiteral("kodik_voice_player");

// The relayout steps after a change of the window.
constexpr std::chrono::milliseconds kRelayoutSteps[] = {0ms, 80ms, 220ms, 520ms};

}  // namespace

void KodikPlayerScreenState::setSurface(QObject* surface) {
    surface_ = surface;
    if (webHost_) webHost_->attachSurface(surface);
}

void KodikPlayerScreenState::mount(bool tv) {
    if (mounted_ || disposed_) return;
    mounted_ = true;
    if (!platform_ && surface_) platform_ = KodikWebEnginePlatform::of(qmlEngine(surface_));
    lifecycleConnection_ = connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this,
                                   [this](AppLifecycleState state) { appLifecycleChanged(state); });
    const auto now = clock::steadyNow();
    if (positionSeconds_ > 2) positionHoldEnd_ = now + kPositionHold;
    unmuteWindowEnd_ = now + kUnmuteWindow;
    if (volume_ <= 0.001) volume_ = lastAudibleVolume_ > 0.001 ? lastAudibleVolume_ : 1.0;
    launch([this] { return loadInitialState(); });
    mediaFullscreenToken_ = MediaFullscreenRegistry::instance().acquire();
    applyOrientationPolicy();

    // The first dependencies: the form factor, then the page.
    isTv_ = tv;
    started_ = true;
    buildKodikPlayerHtml();
    emit changed();
    QPointer<KodikPlayerScreenState> self(this);
    afterNextFrame([self] {
        if (self && self->mounted()) self->applyOverlayMode();
    });
}

void KodikPlayerScreenState::firstFrame() {
    if (!mounted()) return;
    emit focusRequested(QStringLiteral("kodikPlayerSurface"));
    scrollPlaylistToCurrent(8, false);
    launch([this] { return focusPlayerFrame(); });
    launch([this] { return syncWindowFullScreen(); });
    scheduleStagedRelayout();
}

Task<void> KodikPlayerScreenState::loadInitialState() {
    QPointer<KodikPlayerScreenState> self(this);
    bool autoNext = true;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!self) co_return;
        autoNext = store->getBool(kAutoNextKey).value_or(true);
    } catch (...) {
        autoNext = true;
    }
    QList<KodikWatchProgress> entries;
    if (arguments_.animeId > 0) {
        try {
            entries = co_await loadTitleProgressEntries(arguments_.animeId);
        } catch (...) {
            entries.clear();
        }
    }
    if (!self || !mounted()) co_return;

    const qint64 episode = episode_ ? *episode_ : arguments_.episode.value_or(0);
    const qint64 season = season_ ? *season_ : arguments_.season.value_or(0);
    const KodikWatchProgress* match = nullptr;
    if (episode > 0) {
        for (const KodikWatchProgress& entry : entries) {
            if (entry.episode.value_or(0) != episode) continue;
            const qint64 own = entry.season.value_or(season);
            if (season < 1 || own == season) {
                match = &entry;
                break;
            }
        }
    }
    autoNext_ = autoNext;
    titleProgress_ = entries;
    if (!arguments_.startFromBeginning && match && match->positionSeconds > 2 && positionSeconds_ <= 2) {
        positionSeconds_ = match->positionSeconds;
        if (match->durationSeconds > 0) durationSeconds_ = match->durationSeconds;
        positionHoldEnd_ = clock::steadyNow() + kPositionHold;
    }
    emit changed();
    scrollPlaylistToCurrent(8, false);
}

Task<QList<KodikWatchProgress>> KodikPlayerScreenState::loadTitleProgressEntries(qint64 animeId) {
    // Every episode's entry: the start match and the episode panel need them all.
    co_return co_await ::quorvinel::loadTitleProgressEntries(animeId);
}

// ---- overlay -----------------------------------------------------------------

void KodikPlayerScreenState::applyOverlayMode() {
    if (disposed_) return;
    if (!iframeFocusMode_) {
        closeButtonFocusable_ = true;
        if (!controlsVisible_) {
            controlsVisible_ = true;
            if (episodeListOpen_ && arguments_.translation) scrollPlaylistToCurrent();
        }
        emit changed();
        armOverlayHideTimer();
        return;
    }
    timers_.hide.stop();
    closeButtonFocusable_ = false;
    controlsVisible_ = false;
    emit changed();
    launch([this] { return focusPlayerFrame(); });
}

void KodikPlayerScreenState::armOverlayHideTimer() {
    timers_.hide.stop();
    if (disposed_) return;
    if (iframeFocusMode_) {
        if (controlsVisible_) {
            controlsVisible_ = false;
            emit changed();
        }
        return;
    }
    if (!started_ || pageFailed_) return;
    timers_.hide.start(kOverlayHide, [this] {
        if (!mounted()) return;
        if (closeButtonFocused_ || overlayControlFocused_ || pointerOverEpisodePanel_ || searchFocused_ ||
            seekDragging_) {
            armOverlayHideTimer();
            return;
        }
        const bool closeHadFocus = closeButtonFocused_;
        closeButtonFocusable_ = false;
        if (closeHadFocus) emit focusRequested(QStringLiteral("kodikPlayerSurface"));
        controlsVisible_ = false;
        emit changed();
    });
}

void KodikPlayerScreenState::searchFocusChanged(bool focused) {
    if (!mounted()) return;
    searchFocused_ = focused;
    if (focused) {
        applyOverlayMode();
    } else {
        armOverlayHideTimer();
    }
    emit changed();
}

void KodikPlayerScreenState::setCloseButtonFocused(bool focused) {
    if (focused == closeButtonFocused_) return;
    closeButtonFocused_ = focused;
    emit changed();
    if (focused) {
        applyOverlayMode();
    } else {
        armOverlayHideTimer();
    }
}

void KodikPlayerScreenState::setIframeFocusMode(bool on) {
    if (on == iframeFocusMode_) return;
    iframeFocusMode_ = on;
    emit changed();
    applyOverlayMode();
}

void KodikPlayerScreenState::setScaleMode(int mode) {
    const int clamped = std::clamp(mode, int(ScaleNormal), int(ScaleStretch));
    if (clamped == scaleMode_) return;
    scaleMode_ = clamped;
    emit changed();
}

// ---- orientation and window ----------------------------------------------------

void KodikPlayerScreenState::applyOrientationPolicy() {
    if (orientationReleased_) return;
    if (AppSettings::instance().forceLandscapeVoicePlayer()) {
        auto& registry = LandscapeLockRegistry::instance();
        if (!landscapeScopeId_) {
            landscapeScopeId_ = registry.acquire(kLandscapeLabel).id;
        } else {
            launch([scope = LandscapeLockRegistry::Scope{*landscapeScopeId_, kLandscapeLabel}] {
                return LandscapeLockRegistry::instance().reapply(scope);
            });
        }
    }
    // Otherwise immersive-sticky with every orientation: nothing to do on the desktop.
}

void KodikPlayerScreenState::releaseOrientation() {
    orientationReleased_ = true;
    if (landscapeScopeId_) {
        const LandscapeLockRegistry::Scope scope{*landscapeScopeId_, kLandscapeLabel};
        landscapeScopeId_.reset();
        launch([scope] { return LandscapeLockRegistry::instance().release(scope); });
    }
    // Without a scope: edge-to-edge with every orientation, nothing on the desktop.
}

void KodikPlayerScreenState::scheduleStagedRelayout() {
    const int generation = ++relayoutGeneration_;
    QPointer<KodikPlayerScreenState> self(this);
    for (const std::chrono::milliseconds step : kRelayoutSteps) {
        clock::singleShot(step, this, [self, generation] {
            if (!self || !self->mounted() || generation != self->relayoutGeneration_) return;
            // A new revision re-lays out the surface; the view itself stays.
            ++self->layoutRevision_;
            if (self->webHost_) self->webHost_->nudgeGeometry();
            emit self->changed();
            launch([self] { return self ? self->applyPageLayout() : Task<void>::ready(); });
        });
    }
}

Task<void> KodikPlayerScreenState::syncWindowFullScreen() {
    bool fullScreen = false;
    try {
        WindowManager* manager = DesktopWindowService::instance().windowManager();
        if (!manager) co_return;
        fullScreen = manager->isFullScreen();
    } catch (...) {
        co_return;
    }
    if (mounted() && fullScreen != windowFullScreen_) {
        windowFullScreen_ = fullScreen;
        emit changed();
    }
}

void KodikPlayerScreenState::windowMetricsChanged() {
    if (!mounted()) return;
    resizeDim_ = true;
    emit changed();
    timers_.resizeDim.start(kResizeDim, [this] {
        resizeDim_ = false;
        emit changed();
    });
    applyOrientationPolicy();
    launch([this] { return syncWindowFullScreen(); });
    scheduleStagedRelayout();
}

// ---- app lifecycle ---------------------------------------------------------------

void KodikPlayerScreenState::appLifecycleChanged(AppLifecycleState state) {
    lifecycleState_ = state;
    const int generation = ++lifecycleGeneration_;
    onAppLifecycle(generation, state);
}

void KodikPlayerScreenState::onAppLifecycle(int generation, AppLifecycleState state) {
    if (!mounted() || generation != lifecycleGeneration_) return;
    QPointer<KodikPlayerScreenState> self(this);
    switch (state) {
    case AppLifecycleState::Detached:
        launch([self]() -> Task<void> {
            if (!self) co_return;
            Task<void> flush = self->flushProgress();
            co_await self->stopPlayback(false);
            try {
                co_await flush;
            } catch (...) {
            }
        });
        return;
    case AppLifecycleState::Inactive:
    case AppLifecycleState::Hidden:
    case AppLifecycleState::Paused:
        launch([self, generation]() -> Task<void> {
            if (!self) co_return;
            launch([self] { return self ? self->flushProgress() : Task<void>::ready(); });
            bool background = false;
            try {
                background = co_await self->mayPlayInBackground();
            } catch (...) {
                background = false;
            }
            if (!self || !self->mounted() || generation != self->lifecycleGeneration_ ||
                self->lifecycleState_ == AppLifecycleState::Resumed || background) {
                co_return;
            }
            co_await self->stopPlayback(false);
        });
        return;
    case AppLifecycleState::Resumed:
        if (!isTv_) return;
        startTimePolling();
        afterNextFrame([self, generation] {
            if (!self || !self->mounted() || generation != self->lifecycleGeneration_ || self->closing_) return;
            self->applyOverlayMode();
            emit self->focusRequested(QStringLiteral("kodikPlayerClose"));
        });
        return;
    }
}

Task<bool> KodikPlayerScreenState::mayPlayInBackground() { co_return false; }

void KodikPlayerScreenState::afterNextFrame(std::function<void()> work) {
    clock::singleShot(std::chrono::milliseconds(0), this, std::move(work));
}

// ---- disposal --------------------------------------------------------------------

void KodikPlayerScreenState::teardownPlayback() {
    if (tornDown_) return;
    tornDown_ = true;
    timers_.hide.stop();
    timers_.poll.stop();
    timers_.relativeSeek.stop();
    timers_.autoNext.stop();
    timers_.adEnd.stop();
    timers_.adTimeout.stop();
    // A screen that never showed played nothing: its marks are only its
    // arguments and would overwrite the title's stored place.
    if (!mounted_) return;
    // Both outlive the state: they take what they need now.
    launch([save = saveProgressNow(true)]() -> Task<void> {
        try {
            co_await clock::withTimeout(save, kTeardownSave, QStringLiteral("teardown save"));
        } catch (...) {
        }
    });
}

void KodikPlayerScreenState::dispose() {
    if (disposed_) return;
    ++switchGeneration_;
    // An open picker answers nothing.
    closeSheet(QVariant());
    const bool wasMounted = mounted_;
    teardownPlayback();
    disposed_ = true;
    closing_ = true;
    timers_.hide.stop();
    timers_.resizeDim.stop();
    timers_.poll.stop();
    timers_.relativeSeek.stop();
    timers_.seekBubble.stop();
    timers_.autoNext.stop();
    timers_.adEnd.stop();
    timers_.adTimeout.stop();
    if (mediaFullscreenToken_) {
        MediaFullscreenRegistry::instance().release(*mediaFullscreenToken_);
        mediaFullscreenToken_.reset();
    }
    disconnect(lifecycleConnection_);
    for (const QMetaObject::Connection& connection : hostConnections_) disconnect(connection);
    hostConnections_.clear();

    // The page is paused and blanked by its own view, which is kept (out of
    // sight) until that is done.
    if (KodikWebHost* host = webHost_.data(); host && !ownsHost_) {
        webHost_.clear();
    } else if (host) {
        webHost_.clear();
        ownsHost_ = false;
        host->attachSurface(nullptr);
        Task<void> stop = stopPlaybackOn(host, true, kStopTimeout);
        if (platform_) {
            platform_->retireHost(host, stop, kTeardownStop);
        } else {
            KodikWebViewPlatform::retireHostLater(host, stop, kTeardownStop);
        }
    }
    if (wasMounted && DesktopWindowService::instance().isCompactPlayerMode()) {
        launch([] { return DesktopWindowService::instance().exitCompactPlayerMode(); });
    }
    if (wasMounted) releaseOrientation();
}

}  // namespace quorvinel
