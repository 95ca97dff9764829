// What follows the end of an episode: repeat, the episode stored as
// watched, the sleep stop, the next episode's countdown, or the
// congratulation after the last one.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/api/api_failure_texts.h"
#include "core/async/clock.h"
#include "core/lists/anime_list_status.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "core/ui/app_toast.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/watch_progress_records.h"

#include <algorithm>

namespace quorvinel::watch {

namespace {

qint64 secondsOf(player::Micros value) {
    return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(value).count());
}

}  // namespace

Task<void> AnimeWatchTabState::_handleEpisodeEnd() {
    QPointer<AnimeWatchTabState> self(this);
    if (episodeTransitionRunning() || !f_.currentEpisode || anime().episodes().isEmpty()) co_return;
    const int index = currentEpisodeIndex();
    const bool last = index >= 0 && index == episodeCount() - 1;

    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (f_.repeatEpisode && controller && controller->value().isInitialized) {
        try {
            co_await controller->seekTo(player::Micros{0});
        } catch (...) {
            // Playing again from where it stands is the next best thing.
        }
        if (!self) co_return;
        co_await controller->play();
        if (!self) co_return;
        f_.completionHandled = false;
        _scheduleControlsAutoHide();
        (void)_syncKeepScreenOn();
        co_return;
    }
    if (index >= 0) {
        co_await _storeEpisodeFinished(index);
        if (!self) co_return;
        _scheduleControlsAutoHide();
    }
    // The end stays handled (until a seek, a switch or a new load), so the
    // player's later values at the end do not handle it again.
    if (f_.sleepAtEpisodeEnd) {
        co_await _stopForSleepTimer(true);
        co_return;
    }
    if (last) {
        if (!hasCategory6()) co_await _maybeShowTitleCompleted();
        co_return;
    }
    if (AppSettings::instance().autoplayNextEpisode()) supervisor().startNextEpisodeCountdown(index, index + 1);
}

Task<void> AnimeWatchTabState::_storeEpisodeFinished(int index) {
    if (!model_.isIndex(index)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    const AnimeDetails title = anime();
    const qint64 id = title.id();
    const AnimeEpisodeLink episode = title.episodes()[index];
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    const player::PlayerValue value = controller ? controller->value() : player::PlayerValue{};
    const qint64 duration = secondsOf(value.duration);
    qint64 seconds = controller ? secondsOf(value.position) : 0;
    // A player that reports 0 at its end watched the whole episode.
    if (seconds < 1 && duration > 0) seconds = duration;
    if (duration > 0 && duration < seconds) seconds = duration;

    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    seconds = std::max(seconds, _readLastPosition(*store, id, index).value_or(0));
    co_await _setEpisodeWatchedFlag(id, index, true);
    if (!self) co_return;
    const Task<bool> written = store->setInt(_lastPositionKey(id, index), seconds);
    lastWrittenSecond_ = seconds;
    f_.lastListenerSaveSeconds = seconds;
    f_.lastSavedAt = clock::steadyNow();
    if (!co_await written) qWarning("Finished episode write failed");
    if (!self) co_return;
    if (offlineMode_ && seconds > 0) {
        co_await recordOfflineEpisodeProgress(title, duration, index, episode.title, seconds);
        if (!self) co_return;
    }
    const std::optional<std::chrono::milliseconds> resume =
        seconds >= 1 ? std::optional(std::chrono::milliseconds(seconds * 1000)) : std::nullopt;
    f_.lastEpisodeIndex = index;
    f_.resumePosition = resume;
    co_await _rememberLastEpisode(index, seconds);
    if (!self) co_return;
    if (!offlineMode_) {
        co_await RecentlyViewedStore::instance().recordEpisodePosition(
            title, index, model_.episodeNumberAt(index).value_or(0), episode.title, seconds);
        if (!self) co_return;
    }
    if (currentEpisodeIndex() != index) co_return;
    f_.episodeEnded = true;
    f_.episodeStartPosition = resume;
    f_.resumePosition = resume;
    f_.controlsVisible = true;
    if (isMounted()) emit changed();
    bumpPlayerViewRevision();
}

Task<void> AnimeWatchTabState::_maybeShowTitleCompleted() {
    if (f_.titleFinishedNoticeShown || hasCategory6() || !isMounted()) co_return;
    f_.titleFinishedNoticeShown = true;
    QPointer<AnimeWatchTabState> self(this);
    const bool signedIn = UserSession::instance().isSignedIn();
    AnimeWatchTabHooks::NoticeDialog dialog;
    dialog.title = translateText(QStringLiteral("Поздравляем с просмотром!"));
    dialog.message = signedIn
                         ? translateText(QStringLiteral("Вы досмотрели это аниме до конца. Теперь можно сразу "
                                                        "добавить его в список просмотренных."))
                         : translateText(QStringLiteral("Вы досмотрели это аниме до конца. Авторизуйтесь, чтобы "
                                                        "добавить его в список просмотренных и сохранить прогресс в "
                                                        "профиле."));
    dialog.imageName = QStringLiteral("last.webp");
    dialog.pictureSize = 164;
    dialog.offsetY = -25;
    dialog.icon = QStringLiteral("celebration");
    dialog.actions = {signedIn ? translateText(QStringLiteral("Добавить в просмотренные"))
                               : translateText(QStringLiteral("Авторизоваться")),
                      translateText(QStringLiteral("Закрыть"))};
    dialog.actionIcons = {signedIn ? QStringLiteral("done_all") : QStringLiteral("login"), QString()};
    const int pressed = co_await _showNoticeDialog(std::move(dialog));
    if (!self || pressed != 0) co_return;
    co_await _onCompletionAction();
}

Task<void> AnimeWatchTabState::_onCompletionAction() {
    QPointer<AnimeWatchTabState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (userId < 1) {
        if (!isMounted()) co_return;
        if (const auto& open = AnimeWatchTabHooks::instance().openSignInSheet) {
            open(*this, [self] {
                if (self && self->isMounted()) emit self->changed();
            });
        }
        co_return;
    }
    const auto& hook = AnimeWatchTabHooks::instance().setAnimeListStatus;
    try {
        co_await (hook ? hook(anime_list::kWatched, animeId(), userId)
                       : setAnimeListStatus(anime_list::kWatched, animeId(), userId));
        if (self && isMounted()) showTextToast(view_, QStringLiteral("Аниме добавлено в список «Просмотрено»"));
    } catch (...) {
        const QString text = apiErrorMessage(std::current_exception(), translateText(QStringLiteral("обновить список")));
        if (self && isMounted()) showTextToast(view_, text);
    }
}

}  // namespace quorvinel::watch
