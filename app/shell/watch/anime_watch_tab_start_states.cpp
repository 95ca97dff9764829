// The watch tab's state around a start of either player: the steps the
// internal player's start calls at each of its moments, and the route to the
// voice-over player.

#include "core/voiceover/kodik_catalog.h"
#include "player/sources/player_failure_text.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/anime_watch_tab_supervision.h"
#include "shell/watch/player_command_pacer.h"

#include <QVariantMap>

namespace quorvinel::watch {

using player::EpisodeVideoController;
using player::QualityVariant;

namespace {

void syncKeepAwake(AnimeWatchTabState& tab) {
    if (const auto& sync = tab.supervisionHooks().applyKeepAwake) sync(tab);
}

std::optional<qint64> optionalNumber(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}


}  // namespace

int AnimeWatchTabState::beginPlayerStart() {
    const int generation = ++f_.loadGeneration;
    if (!isMounted()) return generation;
    // An initialised controller stays on screen while the new one opens.
    if (f_.controller && !f_.controller->value().isInitialized) f_.controller.reset();
    f_.isPlayerLoading = true;
    f_.playerError.reset();
    f_.skipOpeningOffered = true;
    f_.controlsVisible = true;
    ++f_.playerViewRevision;
    emit changed();
    syncKeepAwake(*this);
    return generation;
}

void AnimeWatchTabState::showPlayerError(int generation, const QString& text) {
    if (!isCurrentStart(generation)) return;
    f_.isPlayerLoading = false;
    f_.playerError = text;
    ++f_.playerViewRevision;
    emit changed();
    syncKeepAwake(*this);
}

void AnimeWatchTabState::onUnusableLink(int generation) { showPlayerError(generation, player::unusableLinkText()); }

void AnimeWatchTabState::noteStartSources(int generation, const QString& sourceUrl, const QString& playUrl) {
    if (!isCurrentStart(generation)) return;
    mirror_.noteSource(sourceUrl);
    mirror_.noteSource(playUrl);
}

void AnimeWatchTabState::onControllerOpened(int generation, std::shared_ptr<EpisodeVideoController> controller,
                                            QList<QualityVariant> variants, std::optional<QualityVariant> chosen,
                                            const QString& playedUrl) {
    if (!isCurrentStart(generation) || !controller) return;
    player::noteOpenSucceeded(playedUrl);
    // A native inline surface shows nothing before its first frame; one that
    // already shows it has nothing left to wait for.
    f_.isPlayerLoading =
        controller->kind() == player::VideoControllerKind::NativeInline && !controller->surfaceMayBeVisible();
    f_.controller = std::move(controller);
    f_.qualityVariants = std::move(variants);
    f_.selectedQuality = chosen ? std::optional<QString>(chosen->label) : std::nullopt;
    f_.playerError.reset();
    f_.pendingStartPosition.reset();
    ++f_.playerViewRevision;
    emit changed();
    syncKeepAwake(*this);
}

void AnimeWatchTabState::noteOpenFailure(int generation, const QString& playedUrl) {
    if (!isCurrentStart(generation)) return;
    player::noteOpenFailed(playedUrl);
}

void AnimeWatchTabState::onStartFailed(int generation, std::exception_ptr failure, QList<QualityVariant> variants,
                                       std::optional<QualityVariant> chosen) {
    if (!isCurrentStart(generation)) return;
    f_.isPlayerLoading = false;
    f_.playerError = player::playerFailureText(failure);
    f_.qualityVariants = std::move(variants);
    f_.selectedQuality = chosen ? std::optional<QString>(chosen->label) : std::nullopt;
    ++f_.playerViewRevision;
    emit changed();
    syncKeepAwake(*this);
}

void AnimeWatchTabState::onRecoveryGaveUp(int generation, const QString& text) { showPlayerError(generation, text); }

std::shared_ptr<EpisodeVideoController> AnimeWatchTabState::onPlayerStopped(
    int generation, const std::shared_ptr<EpisodeVideoController>& controller) {
    if (!isCurrentStart(generation) || controller != f_.controller) return nullptr;
    std::shared_ptr<EpisodeVideoController> released = std::move(f_.controller);
    f_.controller.reset();
    f_.playerError.reset();
    f_.isPlayerLoading = false;
    ++f_.playerViewRevision;
    emit changed();
    syncKeepAwake(*this);
    return released;
}

void AnimeWatchTabState::onQualityListResolved(int generation,
                                               const std::shared_ptr<EpisodeVideoController>& controller,
                                               QList<QualityVariant> variants, std::optional<QualityVariant> chosen) {
    if (!isCurrentStart(generation) || !controller || controller != f_.controller) return;
    f_.qualityVariants = std::move(variants);
    f_.selectedQuality = chosen ? std::optional<QString>(chosen->label) : std::nullopt;
    emit changed();
}

void AnimeWatchTabState::onLocalPlaylistIncomplete(int generation, const QString& errorText) {
    showPlayerError(generation, errorText);
}

void AnimeWatchTabState::onSurfaceLostAfterPip(int generation) {
    if (f_.isPlayerLoading) showPlayerError(generation, player::surfaceLostAfterPipText());
}

void AnimeWatchTabState::onNativeSurfaceFirstFrame(int generation,
                                                   const std::shared_ptr<EpisodeVideoController>& controller) {
    if (!isCurrentStart(generation) || !controller || controller != f_.controller || !f_.isPlayerLoading) return;
    f_.isPlayerLoading = false;
    ++f_.playerViewRevision;
    emit changed();
}

player::VoicePlayerRequest AnimeWatchTabState::voiceSelectionFrom(const QVariant& choice) {
    const QVariantMap map = choice.toMap();
    player::VoicePlayerRequest selection;
    selection.playerUrl = map.value(QStringLiteral("playerUrl")).toString();
    selection.sourceLink = map.value(QStringLiteral("sourceLink")).toString();
    const QVariant translation = map.value(QStringLiteral("translation"));
    if (translation.metaType() == QMetaType::fromType<KodikTranslation>()) {
        selection.translation = translation.value<KodikTranslation>();
    }
    selection.season = optionalNumber(map.value(QStringLiteral("season")));
    selection.episode = optionalNumber(map.value(QStringLiteral("episode")));
    selection.startOver = map.value(QStringLiteral("startOver")).toBool();
    return selection;
}

Task<void> AnimeWatchTabState::openVoiceOverPlayer(player::VoicePlayerRequest selection) {
    QPointer<AnimeWatchTabState> self(this);
    // An ad break may come first; downloads have none.
    if (!offlineMode_) {
        co_await _showInterstitialBeforeEpisode();
        if (!self || !isMounted()) co_return;
    }
    // A running internal start gives up; the internal playback's seek, saves
    // and watchdog end with it.
    const int generation = ++f_.loadGeneration;
    const auto current = [&] { return self && self->isCurrentStart(generation); };
    pacer().clearPendingSeek();
    supervisor().stopPeriodicSave();
    supervisor().stopStallWatchdog();

    {
        const auto save = AnimeWatchTabHooks::instance().saveProgressOnce;
        try {
            co_await (save ? save(*this) : _saveProgressOnce());
        } catch (const std::exception& failure) {
            qWarning("Progress save before the voice-over player failed: %s", failure.what());
        }
        if (!current()) co_return;
    }

    selection.animeId = animeId();
    selection.title = animeTitle();
    selection.posterUrl = anime().poster().value_or(QString());
    selection.kodikUrl = kodikUrl();
    // No link of the selection or of the title.
    if (player::voicePlayerLinkOf(selection).isEmpty()) {
        f_.playerError = player::voicePlayerUnavailableText();
        ++f_.playerViewRevision;
        emit changed();
        co_return;
    }

    // Stop the internal player: paused, let go, disposed without waiting.
    const std::shared_ptr<EpisodeVideoController> old = f_.controller;
    if (old && old->value().isInitialized) {
        try {
            co_await old->pause();
        } catch (const std::exception&) {
            // The player goes anyway.
        }
        if (!current()) co_return;
    }
    if (std::shared_ptr<EpisodeVideoController> released = onPlayerStopped(generation, old)) {
        supervisor().detachControllerListener();
        launch([this, released] { return _disposeController(released); });
    }

    // Consumes the title's one-shot reset mark.
    const bool startOver = selection.startOver;
    const player::VoicePlayerArgs args = co_await player::prepareVoicePlayerArgs(std::move(selection));
    if (!current()) co_return;
    // A start from the beginning nobody asked for is the reset: the title's
    // progress is gone, and the tab shows so.
    if (args.startFromBeginning && !startOver) emit changed();

    // Presence is wanted while the voice-over screen shows.
    player::VoicePlayerPresence presence;
    presence.start = [self] {
        if (!self) return;
        if (const auto& hook = AnimeWatchTabHooks::instance().watchPresence) hook(*self, true);
        else self->_startWatchPresence(true);
    };
    presence.stop = [self] {
        if (!self) return;
        if (const auto& hook = AnimeWatchTabHooks::instance().watchPresence) hook(*self, false);
        else self->_stopWatchPresence();
    };
    std::exception_ptr failure;
    try {
        co_await player::launchVoicePlayer(args, std::move(presence));
    } catch (...) {
        failure = std::current_exception();
    }
    // The voice-over panel shows the progress the screen saved.
    if (self && self->isMounted() && self->animeId() > 0) emit self->changed();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvinel::watch
