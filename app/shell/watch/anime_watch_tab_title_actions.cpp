// Actions on the title as a whole: start or continue from the continue card,
// clearing the title's progress, reopening after an open error; and what the
// player area shows around them: the open-error panel's sizes, the loading
// view, and the episode list sheet.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/downloads/download_completeness.h"
#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/clear_watch_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_command_pacer.h"

#include <QDebug>
#include <QUrl>

namespace quorvinel::watch {

using namespace std::chrono_literals;

// ---------------------------------------------------------------- start or continue

std::optional<int> AnimeWatchTabState::_validContinueEpisodeIndex() const {
    if (f_.continueEpisodeIndex && model_.isIndex(*f_.continueEpisodeIndex)) return f_.continueEpisodeIndex;
    return std::nullopt;
}

void AnimeWatchTabState::_selectFirstEpisode() {
    if (model_.size() == 0) return;
    f_.currentEpisode = anime().episodes().first();
    f_.currentEpisodeNumber = _episodeNumberAt(0);
    f_.episodeSelected = true;
    emit changed();
}

Task<void> AnimeWatchTabState::_startOrContinue(bool continueWatching) {
    QPointer<AnimeWatchTabState> self(this);
    const std::optional<int> continueIndex = _validContinueEpisodeIndex();
    if (!continueWatching || !continueIndex) {
        if (model_.size() == 0) co_return;
        co_await _storeEpisodeSelection(0, _episodeNumberAt(0));
        if (!self) co_return;
        co_await _loadEpisodeResumeState(0);
        if (!self || !isMounted()) co_return;
        emit scrollToEpisodeRequested(0, true);
        _selectFirstEpisode();
        _applyListLandscapeSetting();
        co_await _showInterstitialBeforeEpisode();
        if (!self || !isMounted()) co_return;
        co_await _startChosenEpisode(anime().episodes().first(), 0);
        co_return;
    }
    const int index = *continueIndex;
    co_await _selectEpisodeForPlayback(index, _episodeNumberAt(index));
    if (!self || !isMounted() || !model_.isIndex(index)) co_return;
    _applyListLandscapeSetting();
    co_await _showInterstitialBeforeEpisode();
    if (!self || !isMounted() || !model_.isIndex(index)) co_return;
    co_await _startChosenEpisode(anime().episodes()[index], index);
    if (!self || !isMounted()) co_return;
    bumpPlayerViewRevision();
}

void AnimeWatchTabState::startOrContinue(bool continueWatching) {
    QPointer<AnimeWatchTabState> self(this);
    launch([self, continueWatching]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_startOrContinue(continueWatching);
        } catch (const std::exception& failure) {
            qWarning("Starting the title failed: %s", failure.what());
        }
    });
}

// ---------------------------------------------------------------- clearing the progress

Task<void> AnimeWatchTabState::_confirmClearProgress() {
    if (!isMounted() || animeId() <= 0) co_return;
    QPointer<AnimeWatchTabState> self(this);
    AnimeWatchTabHooks::NoticeDialog dialog;
    dialog.title = translateText(QStringLiteral("Очистить прогресс?"));
    dialog.message = translateText(QStringLiteral(
        "Будет очищен весь прогресс этого аниме: запомненное время, серии, отметки просмотра и запись «Продолжить "
        "просмотр» на главной. Действие нельзя отменить."));
    dialog.icon = QStringLiteral("delete_sweep");
    dialog.actions = {translateText(QStringLiteral("Отмена")), translateText(QStringLiteral("Очистить"))};
    dialog.actionIcons = {QString(), QStringLiteral("delete_sweep")};
    dialog.tone = QStringLiteral("error");
    const int pressed = co_await _showNoticeDialog(std::move(dialog));
    if (!self || pressed != 1) co_return;
    co_await _clearTitleProgress();
}

void AnimeWatchTabState::confirmClearProgress() {
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_confirmClearProgress();
        } catch (const std::exception& failure) {
            qWarning("Clearing the title's progress failed: %s", failure.what());
        }
    });
}

// Every scope, mode and offline entry of the title, and the voice-over
// player's start-afresh flag: not only the keys this tab reads.
Task<void> AnimeWatchTabState::_clearStoredProgress() {
    co_await clearWatchProgressForAnime(animeId(), model_.size());
}

void AnimeWatchTabState::_resetAfterProgressCleared(
    const std::shared_ptr<player::EpisodeVideoController>& clearedController) {
    if (clearedController && clearedController == f_.controller) f_.controller.reset();
    f_.lastEpisodeIndex.reset();
    f_.resumePosition.reset();
    f_.continueEpisodeIndex.reset();
    f_.continuePositionSeconds = 0;
    f_.pendingStartPosition.reset();
    f_.currentEpisode.reset();
    f_.currentEpisodeNumber.reset();
    f_.episodeSelected = false;
    f_.qualityVariants.clear();
    f_.selectedQuality.reset();
    f_.playerError.reset();
    f_.isPlayerLoading = false;
    f_.episodeEnded = false;
    f_.showContinuePrompt = true;
    f_.controlsVisible = true;
    emit changed();
}

Task<void> AnimeWatchTabState::_clearTitleProgress() {
    QPointer<AnimeWatchTabState> self(this);
    ++f_.loadGeneration;
    pacer().clearPendingSeek();
    supervisor().stopStallWatchdog();
    supervisor().stopPeriodicSave();
    const bool writesSuspended = f_.progressCleared;
    f_.progressCleared = true;
    f_.routeStartConsumed = true;
    lastWrittenSecond_.reset();
    f_.lastListenerSaveSeconds.reset();
    f_.lastSavedAt.reset();
    if (pendingSave_) {
        co_await async::ignoringFailure(*pendingSave_);
        if (!self) co_return;
    }
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (controller && controller->value().isInitialized) {
        try {
            co_await controller->pause();
            co_await controller->seekTo(player::Micros::zero());
        } catch (const std::exception& failure) {
            qInfo("Rewinding the player for the clear failed: %s", failure.what());
        }
        if (!self) co_return;
    }
    _cancelNextEpisodeCountdown(false);
    f_.pendingStartPosition.reset();
    std::exception_ptr failure;
    try {
        co_await _clearStoredProgress();
        if (!self) co_return;
        co_await RecentlyViewedStore::instance().clearTitleProgress(animeId());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        // Not cleared: the card and the player stay as they were, progress
        // is written again, and the person is told so in the interface's
        // language; the store's own wording is for the log.
        f_.progressCleared = writesSuspended;
        qWarning().noquote() << QStringLiteral("Clearing the stored progress failed: ") + errorTextForm(failure);
        _notify(translateText(QStringLiteral("Не удалось выполнить действие. Попробуйте ещё раз.")));
        co_return;
    }
    const bool stillInstalled = controller && controller == f_.controller;
    if (stillInstalled) supervisor().detachControllerListener();
    if (!isMounted()) {
        if (stillInstalled) {
            f_.controller.reset();
            launch([self, controller]() -> Task<void> {
                if (self) co_await async::ignoringFailure(self->_disposeController(controller));
            });
        }
        f_.lastEpisodeIndex.reset();
        f_.resumePosition.reset();
        f_.continueEpisodeIndex.reset();
        f_.continuePositionSeconds = 0;
        f_.currentEpisode.reset();
        f_.currentEpisodeNumber.reset();
        f_.episodeSelected = false;
        f_.episodeEnded = false;
        co_return;
    }
    _resetAfterProgressCleared(controller);
    if (controller) {
        launch([self, controller]() -> Task<void> {
            if (self) co_await async::ignoringFailure(self->_disposeController(controller));
            else co_await async::ignoringFailure(controller->dispose());
        });
    }
    bumpPlayerViewRevision();
    (void)_syncKeepScreenOn();
    _notify(translateText(QStringLiteral("Прогресс аниме очищен")));
}

// ---------------------------------------------------------------- retry after an open error

Task<void> AnimeWatchTabState::_retryOpenEpisode() {
    if (isVoicePlayerChosen() || !f_.currentEpisode) co_return;
    const int index = currentEpisodeIndex();
    if (!model_.isIndex(index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    const QString link = f_.currentEpisode->link;
    const std::optional<DownloadedEpisodeEntry> download = co_await findDownloadedEpisode(animeId(), index);
    if (!self || !isMounted()) co_return;
    if (!download) {
        supervisor().resetPlaybackTracking();
        pacer().clearPendingSeek();
        f_.lastListenerSaveSeconds.reset();
        f_.lastSavedAt.reset();
        lastWrittenSecond_.reset();
        (void)co_await _loadEpisodeSource(link);
    } else {
        f_.downloadedIndices.insert(index);
        f_.offlineEpisodeIndices.insert(index);
        f_.offlineEpisodeUris.insert(index, QUrl::fromLocalFile(download->localPath).toString());
        co_await _openDownloadedEpisode(download->localPath);
    }
    if (!self || !isMounted()) co_return;
    _maybeAutoLandscape();
}

void AnimeWatchTabState::retryOpenEpisode() {
    QPointer<AnimeWatchTabState> self(this);
    launch([self]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->_retryOpenEpisode();
        } catch (const std::exception& failure) {
            qWarning("Reopening the episode failed: %s", failure.what());
        }
    });
}

// ---------------------------------------------------------------- the player area's panels

void AnimeWatchTabState::openSettingsFromErrorPanel() {
    _openPlayerSettings(f_.qualityVariants.isEmpty() ? 2 : 0);
}

QVariantMap AnimeWatchTabState::openErrorPanelMetrics(double maxWidth, double maxHeight) const {
    struct Metrics {
        const char* size;
        int cardWidth, margin, padding, radius, circle, icon, iconGap, titleGap;
        double lineHeight;
        int maxLines, actionsGap;
    };
    static constexpr Metrics kTiny{"tiny", 320, 6, 10, 14, 42, 20, 8, 4, 1.2, 2, 10};
    static constexpr Metrics kSmall{"small", 420, 10, 12, 16, 48, 22, 10, 6, 1.25, 3, 12};
    static constexpr Metrics kNormal{"normal", 420, 18, 18, 20, 60, 28, 14, 8, 1.35, 4, 16};
    // NaN counts as no room.
    const bool tiny = !(maxHeight >= 190) || !(maxWidth >= 330);
    const bool small = !(maxHeight >= 250) || !(maxWidth >= 380);
    const Metrics& m = tiny ? kTiny : small ? kSmall : kNormal;
    return {{QStringLiteral("size"), QString::fromLatin1(m.size)}, {QStringLiteral("cardWidth"), m.cardWidth},
            {QStringLiteral("margin"), m.margin},      {QStringLiteral("padding"), m.padding},
            {QStringLiteral("radius"), m.radius},      {QStringLiteral("circle"), m.circle},
            {QStringLiteral("icon"), m.icon},          {QStringLiteral("iconGap"), m.iconGap},
            {QStringLiteral("titleGap"), m.titleGap},  {QStringLiteral("lineHeight"), m.lineHeight},
            {QStringLiteral("maxLines"), m.maxLines},  {QStringLiteral("actionsGap"), m.actionsGap},
            {QStringLiteral("dense"), tiny || small}};
}

bool AnimeWatchTabState::switchingOverlayHasPicture() const {
    return isInternalPlayerChosen() && f_.controller && f_.controller->value().isInitialized;
}

// ---------------------------------------------------------------- episode list sheet

void AnimeWatchTabState::_rebuildEpisodeLookup() {
    // The tables and the cached display orders are made afresh with the list.
    reindex(anime());
}

void AnimeWatchTabState::_openEpisodeListSheet() {
    const int count = model_.size();
    if (count == 0) return;
    int initial = 0;
    if (f_.currentEpisode) initial = std::clamp(_episodeIndexOf(f_.currentEpisode), 0, count - 1);
    emit episodeListSheetRequested(initial);
}

QVariantList AnimeWatchTabState::_filteredEpisodeIndices(const QString& query) const {
    QVariantList list;
    for (int index : model_.filteredEpisodeIndices(query)) list.append(index);
    return list;
}

bool AnimeWatchTabState::_episodeMatchesQuery(int index, const QString& query) const {
    return model_.episodeMatchesQuery(index, query);
}

void AnimeWatchTabState::_onEpisodeSheetTileTap(int index) {
    if (!model_.isIndex(index) || !isMounted()) return;
    QPointer<AnimeWatchTabState> self(this);
    launch([self, index, number = _episodeNumberAt(index), interstitial = !offlineMode_]() -> Task<void> {
        if (self) co_await self->_switchToEpisode(index, interstitial, number);
    });
}

}  // namespace quorvinel::watch
