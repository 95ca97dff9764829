// Loading an episode's source into the internal player: the source cache or
// a probe, the controller with its fallbacks, the start order, and the walk
// over the other mirrors when the open or the playback fails.

#include "core/async/clock.h"
#include "player/opening/controller_disposal.h"
#include "player/opening/internal_player_opener.h"
#include "player/opening/mirror_walk.h"
#include "player/opening/play_url_check.h"
#include "player/routing/media_request_headers.h"
#include "player/routing/player_source_probe.h"
#include "player/sources/media_links.h"
#include "player/sources/media_source_resolution.h"
#include "player/sources/quality_choice.h"
#include "player/sources/source_cache.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_player_steps.h"

#include <QQuickWindow>

namespace quorvinel::watch {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::QualityChoice;
using player::QualityVariant;
using Micros = std::chrono::microseconds;

namespace {

constexpr std::chrono::milliseconds kSourceProbeTimeout{5000};
// A reload of a stalled stream starts this far before where it was good.
constexpr Micros kRecoveryStepBack{3'000'000};


}  // namespace

void AnimeWatchTabState::installEpisodeLoading() {
    supervisionHooks().failOverOrShowError = [](AnimeWatchTabState& tab,
                                                const player::PlaybackRecoveryRequest& request) {
        launch([&tab, request] {
            return tab._failOverOrShowError(request.wasPlaying, request.errorText, request.qualityLabel, request.link,
                                            request.position);
        });
    };
    supervisionHooks().recoverStalledPlayback = [](AnimeWatchTabState& tab,
                                                   const std::shared_ptr<EpisodeVideoController>& controller,
                                                   int generation, Micros, const QString& link) {
        launch([&tab, controller, generation, link] {
            return tab._recoverStalledPlayback(controller, generation, link);
        });
    };
    // A playback that started is what the continue card offered.
    supervisionHooks().startSucceeded = [](AnimeWatchTabState& tab) {
        if (!tab.f_.showContinuePrompt) return;
        tab.f_.showContinuePrompt = false;
        if (tab.isMounted()) emit tab.changed();
    };
}

void AnimeWatchTabState::setInternalPlayers(player::InternalPlayers players) { internalPlayers_ = std::move(players); }

void AnimeWatchTabState::setSourceProbe(SourceProbe probe) { sourceProbe_ = std::move(probe); }

void AnimeWatchTabState::setVariantReader(VariantReader reader) { variantReader_ = std::move(reader); }

Task<bool> AnimeWatchTabState::_loadEpisodeSource(QString link, EpisodeLoadOptions options) {
    QPointer<AnimeWatchTabState> self(this);
    player::PlaybackSupervisor& supervision = supervisor();

    // The stall state of the previous playback ends here.
    supervision.clearPendingSeek();
    supervision.clearOpenGrace(options.resetRecovery);
    supervision.setRecoveryInProgress(false);
    supervision.stopPeriodicSave();
    supervision.stopStallWatchdog();
    // The overlay stays through the load; the start arms a fresh 4 s.
    controlsHideTimer_.stop();

    const std::shared_ptr<EpisodeVideoController> old = f_.controller;
    const bool keepOld = old && old->value().isInitialized;
    const int generation = beginPlayerStart();
    const auto stale = [self, generation] { return !self || !self->isCurrentStart(generation); };
    // An old controller that never initialised leaves the screen now and has
    // no other owner to dispose of it.
    if (old && !keepOld) launch([this, old] { return _disposeController(old); });

    if (keepOld) co_await pauseBeforeReplacing(old);
    if (stale()) co_return false;

    const std::optional<Micros> start = options.startAt ? options.startAt : f_.pendingStartPosition;
    const bool autoplay = options.autoplay.value_or(true);
    const std::optional<QualityVariant> current =
        f_.selectedQuality ? std::optional<QualityVariant>(QualityVariant{*f_.selectedQuality, {}}) : std::nullopt;
    const QString preferredLabel = QualityChoice::wantedQualityLabel(options.qualityVariant, options.qualityLabel, current);
    const QString setting = QualityChoice::defaultQualitySetting();
    bool refreshLater = QualityChoice::isAutoQualityRequest(preferredLabel, options.qualityVariant, setting);

    QString source = player::normalizeMediaLink(link, options.mirrorIndex);
    QList<QualityVariant> variants;
    std::optional<QualityVariant> chosen;

    const std::optional<player::PreparedSource> entry =
        co_await sourceCache().sourceForStart(link, options.excludedMirrors, options.mirrorIndex);
    if (stale()) co_return false;
    if (entry) {
        refreshLater = false;
        source = entry->url;
        variants = entry->variants;
        if (!variants.isEmpty()) chosen = QualityChoice::chooseQuality(variants, preferredLabel, setting);
    } else if (!refreshLater) {
        QString probed = source;
        try {
            probed = sourceProbe_ ? co_await sourceProbe_(source, options.excludedMirrors, options.mirrorIndex)
                                  : co_await player::probeSource(source, options.mirrorIndex,
                                                                 options.excludedMirrors, kSourceProbeTimeout);
        } catch (const std::exception& failure) {
            qInfo("Source probe failed, the link opens unchanged: %s", failure.what());
        }
        if (stale()) co_return false;
        mirror_.noteSource(probed);
        source = probed;
        // The master's quality menu: the wanted entry is what opens.
        try {
            variants = variantReader_ ? co_await variantReader_(probed) : co_await player::fetchQualityVariants(probed);
        } catch (const std::exception& failure) {
            qInfo("Quality variants read failed, the source plays without a menu: %s", failure.what());
            variants.clear();
        }
        if (stale()) co_return false;
        if (!variants.isEmpty()) chosen = QualityChoice::chooseQuality(variants, preferredLabel, setting);
    }

    if (stale()) co_return false;
    const QString playUrl = QualityChoice::playUrlFor(chosen, source);
    noteStartSources(generation, source, playUrl);

    // Only an http or https address reaches the player.
    const std::optional<QUrl> playable = player::playableStreamUrl(playUrl);
    if (!playable) {
        onUnusableLink(generation);
        co_return false;
    }
    const std::optional<Micros> openStart = start && *start > Micros::zero() ? start : std::nullopt;

    std::exception_ptr failure;
    std::shared_ptr<EpisodeVideoController> installed;
    try {
        player::InternalPlayerOpener opener(internalPlayers_, [self] { return self && self->isMounted(); });
        const std::shared_ptr<EpisodeVideoController> controller =
            co_await opener._openInternalPlayer(playUrl, player::mediaRequestHeadersFor(*playable), openStart, stale);
        if (stale()) co_return co_await _discardStaleController(self, controller);

        // The start order expects the tab to show the controller already.
        onControllerOpened(generation, controller, variants, chosen, playUrl);
        installed = controller;
        player::PlaybackStart playback;
        playback.controller = controller;
        playback.generation = generation;
        playback.link = link;
        playback.playedUrl = playUrl;
        playback.startPosition = start;
        if (const auto* windowsHls = dynamic_cast<const player::hls::WindowsHlsVideoController*>(controller.get())) {
            playback.openedAtStart = windowsHls->openedAtStart() && openStart.has_value();
        }
        playback.autoplay = autoplay;
        playback.endAlreadyHandled = f_.episodeEnded;
        playback.resetReopenCount = options.resetRecovery;
        if (options.qualityVariant) playback.qualityOption = options.qualityVariant->label;
        playback.episodeIndex = currentEpisodeIndex();
        const bool started = co_await supervision.runStartOrder(playback);
        if (!started || stale()) {
            // This start took the old controller off the screen, before any
            // newer load looked at it: nobody else disposes of it.
            if (old && old != controller && self && self->f_.controller != old) {
                launch([this, old] { return _disposeController(old); });
            }
            co_return co_await _discardStaleController(self, controller);
        }

        // An episode opened ended had its end handled when it ended: its
        // first values at the end start no countdown.
        f_.completionHandled = f_.episodeEnded;
        if (old && old != controller) launch([this, old] { return _disposeController(old); });
        // Only an open that asked for no quality fills its menu afterwards.
        if (refreshLater && f_.currentEpisode) {
            launch([self, link, playUrl, episode = *f_.currentEpisode, excluded = options.excludedMirrors,
                    mirror = options.mirrorIndex]() -> Task<void> {
                if (self) co_await self->_refreshQualityVariants(link, playUrl, episode, excluded, mirror);
            });
        }
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    // The start order failed after the new controller replaced the old one
    // on screen: the old one has no owner left.
    if (installed && old && old != installed && self && self->f_.controller != old) {
        launch([this, old] { return _disposeController(old); });
    }
    if (stale()) co_return false;
    noteOpenFailure(generation, playUrl);
    const QString label = options.qualityVariant ? options.qualityVariant->label
                          : !options.qualityLabel.isEmpty() ? options.qualityLabel
                                                            : f_.selectedQuality.value_or(QString());
    if (options.allowMirrorFallback && !mirror_.mirrorFallbackActive) {
        if (co_await _retryOnOtherMirrors(autoplay, label, link, start)) co_return true;
    }
    // The walk's own loads raised the generation: the last of them shows the outcome.
    if (stale()) co_return false;
    onStartFailed(generation, failure, variants, chosen);
    co_return false;
}

Task<bool> AnimeWatchTabState::_retryOnOtherMirrors(bool autoplay, QString qualityLabel, QString link,
                                                    std::optional<Micros> start) {
    if (mirror_.mirrorFallbackActive) co_return false;
    mirror_.mirrorFallbackActive = true;
    QPointer<AnimeWatchTabState> self(this);
    const auto clearFlag = [self] {
        if (self) self->mirror_.mirrorFallbackActive = false;
    };
    const player::MirrorWalkPlan plan = player::planMirrorWalk(mirror_, link);
    bool loaded = false;
    std::exception_ptr failure;
    std::shared_ptr<EpisodeVideoController> installed;
    try {
        loaded = co_await player::walkMirrors(
            plan, [self, autoplay, qualityLabel, link, start](int candidate, QList<int> excluded) -> Task<bool> {
                if (!self) co_return false;
                EpisodeLoadOptions options;
                options.allowMirrorFallback = false;
                options.excludedMirrors = std::move(excluded);
                options.mirrorIndex = candidate;
                options.autoplay = autoplay;
                options.startAt = start;
                options.qualityLabel = qualityLabel;
                co_return co_await self->_loadEpisodeSource(link, std::move(options));
            });
    } catch (...) {
        failure = std::current_exception();
    }
    clearFlag();
    if (failure) std::rethrow_exception(failure);
    co_return loaded;
}

Task<void> AnimeWatchTabState::_failOverOrShowError(bool autoplay, QString errorText, QString qualityLabel,
                                                    QString link, std::optional<Micros> startAt) {
    QPointer<AnimeWatchTabState> self(this);
    const bool ok = co_await _retryOnOtherMirrors(autoplay, qualityLabel, link, startAt);
    if (!ok && self && self->isMounted()) showPlayerError(f_.loadGeneration, errorText);
}

Task<bool> AnimeWatchTabState::_discardStaleController(QPointer<AnimeWatchTabState> tab,
                                                       std::shared_ptr<EpisodeVideoController> controller) {
    if (!controller) co_return false;
    if (!tab) {
        co_await player::disposeController(controller, /*installed=*/true);
    } else if (controller == tab->f_.controller) {
        co_await ignoringFailure(controller->pause());
    } else {
        co_await tab->_disposeController(controller);
    }
    co_return false;
}

Task<void> AnimeWatchTabState::_disposeController(std::shared_ptr<EpisodeVideoController> controller) {
    if (!controller) co_return;
    QPointer<QQuickWindow> window = view_ ? view_->window() : nullptr;
    const bool installed = controller == f_.controller;
    co_await player::disposeController(std::move(controller), installed,
                                       [window] { return player::untilFrameEnd(window); });
    // The scene graph keeps what it drew the gone player's views with in the
    // graphics driver's memory until asked: about 1 MiB an episode.
    if (window) window->releaseResources();
}

Task<void> AnimeWatchTabState::_recoverStalledPlayback(std::shared_ptr<EpisodeVideoController> controller,
                                                       int generation, QString link) {
    player::PlaybackSupervisor& supervision = supervisor();
    if (supervision.recoveryInProgress() || supervision.hardReopenCount() >= 1) co_return;
    if (!controller || !player::isHlsBackedController(controller.get()) || !isMounted() ||
        generation != f_.loadGeneration || controller != f_.controller) {
        co_return;
    }
    const bool inPlace = controller->kind() == player::VideoControllerKind::WindowsHls;
    Micros position = supervision.openGracePosition().value_or(controller->value().position);
    if (!inPlace) position = position > kRecoveryStepBack ? position - kRecoveryStepBack : Micros::zero();

    supervision.setRecoveryInProgress(true);
    supervision.noteHardReopen();
    QPointer<AnimeWatchTabState> self(this);
    std::exception_ptr failure;
    try {
        if (inPlace) {
            co_await controller->seekTo(position);
            // A newer start or the tab's end took the controller meanwhile.
            if (self && self->isCurrentStart(generation) && self->f_.controller == controller) {
                co_await controller->play();
            }
        } else {
            EpisodeLoadOptions options;
            options.resetRecovery = false;
            options.allowMirrorFallback = false;
            options.autoplay = true;
            options.startAt = position;
            options.qualityLabel = f_.selectedQuality.value_or(QString());
            co_await _loadEpisodeSource(link, std::move(options));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) self->supervisor().setRecoveryInProgress(false);
    if (failure) std::rethrow_exception(failure);
}

Task<void> AnimeWatchTabState::_pauseInternalPlayer() {
    const std::shared_ptr<EpisodeVideoController> controller = f_.controller;
    if (!controller) co_return;
    const player::PlayerValue value = controller->value();
    if (!value.isInitialized || (!value.isPlaying && !value.isBuffering)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    try {
        co_await controller->pause();
    } catch (const std::exception& failure) {
        qInfo("Pausing the internal player failed: %s", failure.what());
        co_return;
    }
    if (!self || !self->isMounted()) co_return;
    ++f_.playerViewRevision;
    emit changed();
    if (const auto& sync = supervisionHooks().applyKeepAwake) sync(*this);
}

Task<void> AnimeWatchTabState::_refreshQualityVariants(QString link, QString playUrl, AnimeEpisodeLink episode,
                                                       QList<int> excludedMirrors, std::optional<int> mirror) {
    QPointer<AnimeWatchTabState> self(this);
    const std::optional<player::PreparedSource> entry =
        co_await sourceCache().prepareSource(link, f_.selectedQuality.value_or(QString()), excludedMirrors, mirror);
    const auto current = [&] {
        return self && self->isMounted() && self->f_.currentEpisode == episode && self->isInternalPlayerChosen();
    };
    if (!current() || !entry || entry->variants.isEmpty()) co_return;
    const QList<QualityVariant> list = entry->variants;
    std::optional<QualityVariant> chosen;
    if (f_.selectedQuality) chosen = QualityChoice::findQualityByLabel(list, *f_.selectedQuality);
    const QString played = player::normalizeMediaLink(playUrl).trimmed();
    if (!chosen && !played.isEmpty()) {
        for (const QualityVariant& variant : list) {
            if (player::normalizeMediaLink(variant.url).trimmed() == played) {
                chosen = variant;
                break;
            }
        }
    }
    if (!chosen) chosen = QualityChoice::pickDefaultQuality(list);
    if (!chosen) chosen = list.first();
    f_.qualityVariants = list;
    f_.selectedQuality = chosen->label;
    emit changed();
    bumpPlayerViewRevision();
}

}  // namespace quorvinel::watch
