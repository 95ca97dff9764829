// The episode switch: its queue, the state steps along the way, the
// selection and resume steps, and the two notices of the player area.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/ads/remote_ad_service.h"
#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/downloads/download_completeness.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/sources/player_failure_text.h"
#include "player/sources/source_cache.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_command_pacer.h"

#include <QUrl>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

QString describeSwitchFailure(std::exception_ptr failure) {
    try {
        if (failure) std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("unknown error");
}

}  // namespace

EpisodeSwitchQueue& AnimeWatchTabState::switchQueue() {
    if (!switchQueue_) {
        EpisodeSwitchQueue::Steps steps;
        steps.started = [this] {
            _resetPlaybackForSwitch();
            supervisor().setEpisodeTransitionRunning(true);
            _switchStartedStep(maskForCurrentController());
        };
        steps.requeued = [this] {
            ++f_.loadGeneration;
            pacer().clearPendingSeek();
            supervisor().stopStallWatchdog();
            controlsHideTimer_.stop();
            _switchRequeuedStep(maskForCurrentController());
        };
        steps.run = [this](EpisodeSwitchRequest request) -> Task<void> {
            if (const auto& run = AnimeWatchTabHooks::instance().runEpisodeSwitch) {
                return run(*this, request.index, request.episodeNumber, request.showInterstitial);
            }
            return _runEpisodeSwitch(request);
        };
        steps.failed = [this](std::exception_ptr failure) {
            qWarning("Episode transition failed: %s", qPrintable(describeSwitchFailure(failure)));
            _switchFailedStep();
            _scheduleControlsAutoHide();
        };
        steps.finished = [this] {
            supervisor().setEpisodeTransitionRunning(false);
            if (f_.isPlayerLoading || f_.maskSurfaceWhileSwitching) _switchFinishedStep();
        };
        steps.isMounted = [this] { return isMounted(); };
        switchQueue_ = std::make_unique<EpisodeSwitchQueue>(std::move(steps));
    }
    return *switchQueue_;
}

bool AnimeWatchTabState::episodeTransitionRunning() const { return switchQueue_ && switchQueue_->isRunning(); }

bool AnimeWatchTabState::maskForCurrentController() const {
    // Only a native platform view keeps showing the old frame during a switch.
    return f_.controller && f_.controller->kind() == player::VideoControllerKind::NativeInline;
}

Task<void> AnimeWatchTabState::_switchToEpisode(int index, bool allowInterstitial, std::optional<int> episodeNumber) {
    if (supervisor().nextEpisodeCountdown()) f_.completionHandled = false;
    _cancelNextEpisodeCountdown(false);
    co_await switchQueue().request(EpisodeSwitchRequest{index, allowInterstitial, episodeNumber});
}

void AnimeWatchTabState::_resetPlaybackForSwitch() {
    ++f_.loadGeneration;
    supervisor().detachControllerListener();
    f_.completionHandled = false;
    f_.titleFinishedNoticeShown = false;
    f_.episodeEnded = false;
    pacer().clearPendingSeek();
    supervisor().clearOpenGrace(true);
    supervisor().stopStallWatchdog();
    controlsHideTimer_.stop();
    pacer().clearSeekBadge();
}

void AnimeWatchTabState::_cancelNextEpisodeCountdown(bool rebuild) {
    const bool had = supervisor().nextEpisodeCountdown().has_value();
    // Raises the countdown generation and stops its timer in every case.
    supervisor().cancelNextEpisodeCountdown(false);
    if (!had || !rebuild || !isMounted()) return;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_switchStartedStep(bool mask) {
    if (!isMounted()) {
        f_.maskSurfaceWhileSwitching = mask;
        return;
    }
    f_.isPlayerLoading = true;
    f_.playerError.reset();
    f_.controlsVisible = true;
    f_.maskSurfaceWhileSwitching = mask;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_switchRequeuedStep(bool mask) {
    f_.maskSurfaceWhileSwitching = f_.maskSurfaceWhileSwitching || mask;
    f_.controlsVisible = true;
    if (!isMounted()) return;
    f_.isPlayerLoading = true;
    f_.playerError.reset();
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_switchFailedStep() {
    if (!isMounted()) return;
    f_.isPlayerLoading = false;
    if (!f_.playerError) f_.playerError = translateText(QStringLiteral("Не удалось переключить серию. Попробуйте ещё раз."));
    f_.controlsVisible = true;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_switchFinishedStep() {
    f_.maskSurfaceWhileSwitching = false;
    if (!isMounted()) return;
    f_.isPlayerLoading = false;
    f_.controlsVisible = true;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_showInternalPlayerUnavailable() {
    f_.playerError = translateText(QStringLiteral("Внутренний плеер недоступен для этой серии"));
    f_.isPlayerLoading = false;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_showDownloadedEpisodeBroken() {
    f_.playerError = translateText(
        QStringLiteral("Скачанная серия повреждена или сохранена не полностью. Удалите её и скачайте заново."));
    f_.isPlayerLoading = false;
    emit changed();
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::_applyListLandscapeSetting() {
    f_.startedFromEpisodeList = isInternalPlayerChosen() &&
                                AppSettings::instance().forceLandscapeInternalPlayerFromEpisodeList();
}

void AnimeWatchTabState::_applyEpisodeSelection(const AnimeEpisodeLink& entry, int index, std::optional<int> number) {
    f_.currentEpisode = entry;
    f_.currentEpisodeNumber = number ? number : model_.episodeNumberAt(index);
    f_.qualityVariants.clear();
    f_.selectedQuality.reset();
    supervisor().cancelNextEpisodeCountdown(false);
    f_.showContinuePrompt = false;
    f_.episodeEnded = false;
    // Once per playback of an episode made current: the reopens of a stalled
    // stream, another quality or mirror are the same playback, and taken
    // back from its end it congratulated again at every next end.
    f_.titleFinishedNoticeShown = false;
    f_.skipOpeningOffered = true;
    f_.episodeSelected = true;
    emit changed();
}

void AnimeWatchTabState::_applyEpisodeResumeState(bool completed, qint64 seconds) {
    f_.episodeEnded = completed;
    f_.episodeStartPosition =
        seconds > 0 ? std::optional(std::chrono::milliseconds(seconds * 1000)) : std::nullopt;
    emit changed();
}

void AnimeWatchTabState::_onEpisodeChosen(const AnimeEpisodeLink& episode) {
    const int index = model_.episodeIndexOf(episode);
    if (index < 0) return;
    onEpisodeTappedInList(index);
}

Task<void> AnimeWatchTabState::_runEpisodeSwitch(EpisodeSwitchRequest request) {
    if (!model_.isIndex(request.index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    const int index = request.index;
    const AnimeEpisodeLink entry = anime().episodes()[index];
    const auto mounted = [&] { return self && self->isMounted(); };
    const auto overtaken = [&] { return !mounted() || self->switchQueue().pending().has_value(); };

    // The new source is prepared while the old playback winds down.
    const QString link = entry.link.trimmed();
    if (isInternalPlayerChosen() && !link.isEmpty() && !f_.offlineEpisodeIndices.contains(index)) {
        const player::PlayerSourceCache::Preparation preparation =
            sourceCache().prepareSource(link, f_.selectedQuality.value_or(QString()));
        launch([preparation]() { return async::ignoringFailure(preparation); });
    }
    const Task<void> pause = _pauseForSwitch();
    const Task<void> save = [](QPointer<AnimeWatchTabState> tab) -> Task<void> {
        if (!tab) co_return;
        try {
            co_await tab->_saveProgressOnce(/*notify=*/false);
        } catch (const std::exception& failure) {
            qWarning("Progress save before a switch failed: %s", failure.what());
        }
    }(self);
    co_await pause;
    co_await save;
    if (!mounted()) co_return;

    co_await _selectEpisodeForPlayback(index, request.episodeNumber);
    if (overtaken()) co_return;
    if (request.showInterstitial) {
        co_await _showInterstitialBeforeEpisode();
        if (overtaken()) co_return;
    }
    co_await _startChosenEpisode(entry, index);
}

Task<void> AnimeWatchTabState::_selectEpisodeForPlayback(int index, std::optional<int> episodeNumber) {
    if (!model_.isIndex(index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    supervisor().resetPlaybackTracking();
    f_.lastSavedAt.reset();
    f_.lastListenerSaveSeconds.reset();
    lastWrittenSecond_.reset();
    _applyEpisodeSelection(anime().episodes()[index], index, episodeNumber);
    co_await _storeEpisodeSelection(index, episodeNumber);
    if (!self || !isMounted()) co_return;
    emit scrollToEpisodeRequested(index, true);
    // No page scroll follows for the player card: in every layout it stands
    // fixed above or beside the list, and only the list scrolls.
    co_await _loadEpisodeResumeState(index);
    if (!self || !isMounted()) co_return;
    // An episode stored as completed stays ended: it opens without playing,
    // its end already handled (the open below keeps that).
    f_.pendingStartPosition = f_.episodeStartPosition
                                  ? std::optional(std::chrono::duration_cast<player::Micros>(*f_.episodeStartPosition))
                                  : std::nullopt;
    bumpPlayerViewRevision();
}

Task<void> AnimeWatchTabState::_startChosenEpisode(AnimeEpisodeLink entry, int index) {
    QPointer<AnimeWatchTabState> self(this);
    const bool autoplay = isInternalPlayerChosen() ? !f_.episodeEnded : true;
    if (!isInternalPlayerChosen() || index < 0) {
        if (isVoicePlayerChosen()) co_await _pauseInternalPlayer();
        co_return;
    }
    const std::optional<DownloadedEpisodeEntry> download = co_await findCompleteDownload(animeId(), index);
    if (!self || !isMounted() || switchQueue().pending()) co_return;
    _keepDownloadedInStep(index, download);
    if (download) {
        f_.offlineEpisodeIndices.insert(index);
        f_.offlineEpisodeUris.insert(index, QUrl::fromLocalFile(download->localPath).toString());
        co_await _openDownloadedEpisode(download->localPath, autoplay);
        if (self && autoplay) _maybeAutoLandscape();
        co_return;
    }
    f_.offlineEpisodeIndices.remove(index);
    f_.offlineEpisodeUris.remove(index);
    if (liteMode_ || downloadsOnly_) {
        _showDownloadedEpisodeBroken();
        co_return;
    }
    const QString link = entry.link.trimmed();
    if (link.isEmpty()) {
        _showInternalPlayerUnavailable();
        co_return;
    }
    EpisodeLoadOptions options;
    options.autoplay = autoplay;
    co_await _loadEpisodeSource(link, std::move(options));
    if (self && autoplay) _maybeAutoLandscape();
}

Task<void> AnimeWatchTabState::_pauseForSwitch() {
    controlsHideTimer_.stop();
    // The seek badge counted the playback that winds down here. No rebuild
    // of its own: the player's area would be made anew under an ad break
    // and lose the keys it is to get back.
    pacer().clearSeekBadge();
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!controller) co_return;
    const player::PlayerValue value = controller->value();
    if (!value.isInitialized || (!value.isPlaying && !value.isBuffering)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    try {
        co_await clock::withTimeout(controller->pause(), kSwitchPauseTimeout,
                                    QStringLiteral("Pausing for a switch timed out"));
    } catch (const std::exception& failure) {
        qInfo("Pausing for a switch failed: %s", failure.what());
        co_return;
    }
    if (!self || !isMounted()) co_return;
    emit changed();
    bumpPlayerViewRevision();
}

Task<void> AnimeWatchTabState::_showInterstitialBeforeEpisode() {
    if (f_.isAdInterstitialShown || !isMounted()) co_return;
    QPointer<AnimeWatchTabState> self(this);
    auto started = std::make_shared<bool>(false);
    const auto onStarted = [self, started] {
        // Only the first call, and only while the tab shows.
        if (*started || !self || !self->isMounted()) return;
        *started = true;
        self->pacer().clearSeekBadge();
        self->f_.isAdInterstitialShown = true;
        self->f_.controlsVisible = false;
        emit self->changed();
        self->bumpPlayerViewRevision();
        self->afterNextFrame([self] {
            if (self) launch([self] { return self->_pauseForSwitch(); });
        });
    };
    try {
        co_await RemoteAdService::instance().showAdBreak(this, onStarted);
    } catch (const std::exception& failure) {
        qWarning("Episode interstitial failed: %s", failure.what());
    }
    if (!self || !*started) co_return;
    if (!isMounted()) {
        f_.isAdInterstitialShown = false;
        co_return;
    }
    f_.isAdInterstitialShown = false;
    f_.controlsVisible = true;
    emit changed();
    bumpPlayerViewRevision();
    // The ad's page is gone already, and the navigator has handed the keys
    // back to what had them on the page below (its tab bar): taken only after
    // a frame, a quick Right meant for the player turned the title page.
    _refocusPlayer();
    afterNextFrame([self] {
        if (!self || !self->isMounted()) return;
        self->_scheduleControlsAutoHide();
    });
}

}  // namespace quorvinel::watch
