// Playing a downloaded episode in the watch tab's internal player, and what
// the tab does when the download turns out damaged or the player saw only a
// fragment of it.
#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/clock.h"
#include "player/downloads/offline_episode_fallbacks.h"
#include "player/downloads/offline_episode_opener.h"
#include "player/downloads/offline_playlist_checks.h"
#include "player/supervision/playback_supervisor.h"
#include "player/sources/player_failure_text.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/watch_player_steps.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace quorvinel::watch {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using player::PlayerValue;

namespace {



// An uninitialised old player that an open took off the view: nobody else
// holds it, so it goes however the open ends.
struct DisposeOnExit {
    std::shared_ptr<EpisodeVideoController> controller;
    ~DisposeOnExit() {
        if (controller) disposeUnawaited(std::move(controller));
    }
};

QString currentLink(const AnimeWatchTabFields& f) {
    return f.currentEpisode ? f.currentEpisode->link.trimmed() : QString();
}

}  // namespace

void AnimeWatchTabState::setDownloadsOnly(bool only) {
    if (only == downloadsOnly_) return;
    downloadsOnly_ = only;
    _keepPlayerChoiceOffered();
    emit changed();
}

void AnimeWatchTabState::setOfflineControllerOpen(OfflineControllerOpen open) {
    offlineControllerOpen_ = std::move(open);
}

bool AnimeWatchTabState::isOfflineOpenCurrent(int loadGeneration, int playerGeneration) const {
    return isMounted() && f_.loadGeneration == loadGeneration && f_.playerGeneration == playerGeneration;
}

Task<void> AnimeWatchTabState::_openDownloadedEpisode(QString localPath, bool autoplay) {
    QPointer<AnimeWatchTabState> self(this);
    AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
    WatchSupervisionHooks& handover = supervisionHooks();
    const int loadGeneration = ++f_.loadGeneration;
    const int playerGeneration = ++f_.playerGeneration;
    const auto current = [self, loadGeneration, playerGeneration] {
        return self && self->isOfflineOpenCurrent(loadGeneration, playerGeneration);
    };
    if (hooks.cancelPendingSwitch) hooks.cancelPendingSwitch(*this);

    std::shared_ptr<EpisodeVideoController> controller;
    DisposeOnExit detachedOld;
    std::exception_ptr failure;
    try {
        const bool fragmented = isLocalPlaylistPath(localPath) && isFragmentedMp4Playlist(localPath);
        if (!current()) co_return;
        const QString pathToPlay = fragmented ? localPath : prepareOfflinePlaylist(localPath);
        if (!current()) co_return;

        supervisor().stopPeriodicSave();
        supervisor().resetPlaybackTracking();
        mirror_.currentSourceUrl = localFileUrl(pathToPlay);
        if (hooks.cancelPendingSwitch) hooks.cancelPendingSwitch(*this);

        const std::shared_ptr<EpisodeVideoController> old = f_.controller;
        const bool oldInitialized = old && old->value().isInitialized;
        if (isMounted()) {
            if (old && !oldInitialized) {
                f_.controller.reset();
                detachedOld.controller = old;
            }
            f_.isPlayerLoading = true;
            f_.playerError.reset();
            bumpPlayerViewRevision();
            if (handover.applyKeepAwake) handover.applyKeepAwake(*this);
        }
        co_await pauseBeforeReplacing(old);
        if (!current()) co_return;

        f_.qualityVariants.clear();
        std::optional<Micros> start;
        if (f_.pendingStartPosition && *f_.pendingStartPosition >= 1us) start = f_.pendingStartPosition;

        if (!offlineControllerOpen_) {
            auto opener = std::make_shared<OfflineEpisodeOpener>();
            offlineControllerOpen_ = [opener](QString path, std::optional<Micros> at, std::function<bool()> isCurrent) {
                return opener->_openOfflineController(std::move(path), at, std::move(isCurrent));
            };
        }
        controller = co_await offlineControllerOpen_(pathToPlay, start, current);
        if (!current()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            co_return;
        }

        const Micros duration = controller->value().duration;
        if (isDamagedOfflinePlaylist(localPath, duration)) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            if (current()) co_await _onDamagedOfflineEpisode(autoplay);
            co_return;
        }
        if (isWindowsShortFragment(localPath, duration) && !downloadsOnly_ && !currentLink(f_).isEmpty()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            if (current()) co_await _onWindowsShortFragment(autoplay);
            co_return;
        }

        co_await controller->setPlaybackSpeed(f_.playbackRate);
        if (!current()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            co_return;
        }
        co_await controller->setVolume(std::clamp(f_.volume, 0.0, 1.0));
        if (!current()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            co_return;
        }
        if (controller->acceptsAudioBoost()) co_await controller->setAudioBoost(handover.audioBoost && handover.audioBoost());
        if (!current()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            co_return;
        }

        // The HLS controller was opened at the start position already.
        const bool openedAtStart = start && controller->kind() == player::VideoControllerKind::WindowsHls;
        if (!openedAtStart) {
            const std::optional<Micros> resume =
                player::PlaybackSupervisor::clampResumePosition(start, controller->value().duration);
            if (resume && *resume >= 1s) co_await ignoringFailure(controller->seekTo(*resume));
            if (!current()) {
                co_await _discardStaleController(self, std::exchange(controller, nullptr));
                co_return;
            }
        }

        f_.pendingStartPosition.reset();
        // An episode opened ended keeps its end view, its end handled.
        f_.completionHandled = f_.episodeEnded;
        supervisor().detachControllerListener();
        disconnect(f_.offlineControllerListener);
        EpisodeVideoController* const listened = controller.get();
        f_.offlineControllerListener =
            connect(listened, &EpisodeVideoController::valueChanged, this,
                    [this, listened, playerGeneration, loadGeneration](const PlayerValue& value) {
                        onOfflineControllerValue(listened, playerGeneration, loadGeneration, value);
                    });
        if (autoplay) co_await controller->play();
        if (!current()) {
            co_await _discardStaleController(self, std::exchange(controller, nullptr));
            co_return;
        }

        supervisor().startPeriodicSave(controller, loadGeneration);
        f_.controller = controller;
        f_.isPlayerLoading = false;
        detachedOld.controller.reset();
        if (old && old != controller) disposeUnawaited(old);
        bumpPlayerViewRevision();
        if (handover.applyKeepAwake) handover.applyKeepAwake(*this);
        if (hooks.scheduleControlsAutoHide) hooks.scheduleControlsAutoHide(*this);
        else _scheduleControlsAutoHide();
        if (handover.focusPlayer) handover.focusPlayer(*this);
        const int index = currentEpisodeIndex();
        if (index >= 0 && !f_.offlineEpisodeIndices.contains(index) && hooks.startEpisodeFollowUp) {
            hooks.startEpisodeFollowUp(*this, index);
        }
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }

    // A controller made before the failure is not the tab's: it goes.
    if (controller && !(self && self->f_.controller == controller)) disposeUnawaited(controller);
    if (!current()) co_return;
    showPlayerError(loadGeneration, player::playerFailureText(failure));
}

void AnimeWatchTabState::onOfflineControllerValue(EpisodeVideoController* controller, int playerGeneration,
                                                  int loadGeneration, const PlayerValue& value) {
    if (!isMounted() || f_.playerGeneration != playerGeneration || f_.controller.get() != controller) return;
    if (!value.isInitialized) return;
    // The online playback's value handling: its ticks and saves, and the end
    // of the episode once.
    supervisor().onControllerValue(f_.controller, loadGeneration, value);
}

Task<void> AnimeWatchTabState::_onDamagedOfflineEpisode(bool autoplay) {
    QPointer<AnimeWatchTabState> self(this);
    const int index = currentEpisodeIndex();
    if (index >= 0) {
        co_await deleteDamagedOfflineEpisode(animeId(), index);
        if (!self) co_return;
        f_.offlineEpisodeIndices.remove(index);
        f_.offlineEpisodeUris.remove(index);
    }
    co_await fallBackFromOffline(damagedOfflineEpisodeFallback(isMounted(), downloadsOnly_, currentLink(f_)), autoplay);
}

Task<void> AnimeWatchTabState::_onWindowsShortFragment(bool autoplay) {
    co_await fallBackFromOffline(windowsShortFragmentFallback(isMounted(), currentLink(f_)), autoplay);
}

Task<void> AnimeWatchTabState::fallBackFromOffline(OfflineFallback fallback, bool autoplay) {
    QPointer<AnimeWatchTabState> self(this);
    AnimeWatchTabHooks& hooks = AnimeWatchTabHooks::instance();
    if (fallback.playOnline) {
        f_.isPlayerLoading = true;
        f_.playerError.reset();
        bumpPlayerViewRevision();
        showOfflineFallbackNotice(view_, fallback);
        EpisodeLoadOptions options;
        options.autoplay = autoplay;
        Task<bool> load = hooks.loadEpisodeSource ? hooks.loadEpisodeSource(*this, currentLink(f_), autoplay)
                                                  : _loadEpisodeSource(currentLink(f_), std::move(options));
        if (autoplay) {
            if (hooks.maybeAutoLandscape) hooks.maybeAutoLandscape(*this);
            else _maybeAutoLandscape();
        }
        try {
            co_await load;
        } catch (const std::exception& e) {
            // The online path shows its own failures; none should reach here.
            qWarning("Online fallback of an offline episode failed: %s", e.what());
        }
        co_return;
    }
    if (fallback.nothing()) co_return;
    onLocalPlaylistIncomplete(f_.loadGeneration, fallback.errorText);
}

}  // namespace quorvinel::watch
