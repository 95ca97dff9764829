// The watch tab's progress writes: the position of the current episode, the
// continue state, the episode selection with its resume state, and the
// offline progress list.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/downloads/download_completeness.h"
#include "core/downloads/offline_download_store.h"
#include "core/downloads/registry_write_chain.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recent_episode_progress.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/session/stored_values.h"
#include "core/texts/translate.h"
#include "shell/watch/watch_progress_records.h"

#include <algorithm>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

constexpr auto kRecentRecordPause = 45s;

qint64 wholeSecondsOf(player::Micros position) {
    return std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(position).count());
}

std::optional<std::chrono::milliseconds> resumeFromSeconds(qint64 seconds) {
    return seconds >= 1 ? std::optional(std::chrono::milliseconds(seconds * 1000)) : std::nullopt;
}

Task<void> writeOfflineProgressStep(AnimeDetails anime, qint64 durationSeconds, int index, QString episodeTitle,
                                    qint64 positionSeconds) {
    const QList<OfflineEpisodeProgress> list = co_await OfflineDownloadStore::readOfflineProgress();
    std::optional<OfflineEpisodeProgress> old;
    for (const OfflineEpisodeProgress& item : list) {
        if (item.animeId == anime.id() && item.episodeIndex == index) {
            old = item;
            break;
        }
    }
    OfflineEpisodeProgress entry;
    entry.animeId = anime.id();
    entry.animeTitle = anime.title().trimmed();
    if (entry.animeTitle.isEmpty()) {
        entry.animeTitle = translateTextWith(QStringLiteral("Аниме #{id}"), {{QStringLiteral("id"), anime.id()}});
    }
    entry.episodeIndex = index;
    entry.episodeTitle = episodeTitle.trimmed();
    if (entry.episodeTitle.isEmpty() && index < anime.episodes().size()) {
        entry.episodeTitle = episodeLabelAt(anime.episodes()[index], index).trimmed();
    }
    if (entry.episodeTitle.isEmpty()) {
        entry.episodeTitle = translateTextWith(QStringLiteral("Серия {number}"), {{QStringLiteral("number"), index + 1}});
    }
    const QString poster = anime.poster().value_or(QString());
    entry.posterUrl = !poster.isEmpty() ? poster : old ? old->posterUrl : QString();
    entry.positionSeconds = positionSeconds;
    entry.durationSeconds = durationSeconds > 0 ? durationSeconds : old ? old->durationSeconds : 0;
    entry.updatedAtMs = clock::nowMs();

    QList<OfflineEpisodeProgress> written{entry};
    for (const OfflineEpisodeProgress& item : list) {
        if (item.animeId == entry.animeId && item.episodeIndex == entry.episodeIndex) continue;
        if (written.size() >= kMaxOfflineProgressEntries) break;
        written.append(item);
    }
    co_await OfflineDownloadStore::saveOfflineProgress(std::move(written));
}

}  // namespace

Task<void> recordOfflineEpisodeProgress(AnimeDetails anime, qint64 durationSeconds, int index, QString episodeTitle,
                                        qint64 positionSeconds) {
    positionSeconds = std::max<qint64>(0, positionSeconds);
    durationSeconds = std::max<qint64>(0, durationSeconds);
    if (anime.id() < 1 || index < 0 || positionSeconds <= 0) co_return;
    if (!co_await findDownloadedEpisode(anime.id(), index)) co_return;
    co_await serializeRegistryWrite<void>([anime, durationSeconds, index, episodeTitle, positionSeconds] {
        return writeOfflineProgressStep(anime, durationSeconds, index, episodeTitle, positionSeconds);
    });
}

// ---------------------------------------------------------------- saves

Task<void> AnimeWatchTabState::_saveCurrentPosition(bool skipIfUnchanged, bool force, bool updateResumeState) {
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!controller || !controller->value().isInitialized) co_return;
    const player::Micros position = controller->value().position;
    if (skipIfUnchanged && !force && lastWrittenSecond_ == wholeSecondsOf(position)) co_return;
    co_await _writeProgress(position, force, updateResumeState);
}

Task<void> AnimeWatchTabState::_writeProgressAfterPendingSave(player::Micros position, bool force,
                                                              bool updateResumeState) {
    QPointer<AnimeWatchTabState> self(this);
    if (pendingSave_) {
        co_await async::ignoringFailure(*pendingSave_);
        if (!self) co_return;
    }
    co_await _writeProgress(position, force, updateResumeState);
}

Task<void> AnimeWatchTabState::_writeProgress(player::Micros position, bool force, bool updateResumeState) {
    QPointer<AnimeWatchTabState> self(this);
    if (f_.progressCleared || !f_.currentEpisode) co_return;
    const int index = currentEpisodeIndex();
    if (index < 0) co_return;
    const AnimeDetails title = anime();
    const qint64 id = title.id();
    const AnimeEpisodeLink episode = *f_.currentEpisode;
    const std::optional<int> number = f_.currentEpisodeNumber ? f_.currentEpisodeNumber : model_.episodeNumberAt(index);
    const qint64 durationSeconds = f_.controller ? wholeSecondsOf(f_.controller->value().duration) : 0;
    qint64 seconds = wholeSecondsOf(position);

    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    const QString positionKey = _lastPositionKey(id, index);
    const bool watched = _readCompleted(*store, id, index);
    if (watched && seconds == 0) {
        // Back at the start of a watched episode: nothing is lost.
        const qint64 stored = _readLastPosition(*store, id, index).value_or(0);
        lastWrittenSecond_ = stored;
        f_.lastListenerSaveSeconds = stored;
        if (updateResumeState) {
            f_.lastEpisodeIndex = index;
            f_.resumePosition = resumeFromSeconds(stored);
            emit changed();
        }
        co_return;
    }
    // Read and written without a wait between: racing saves only raise it.
    seconds = std::max(seconds, stored::readInt(*store, positionKey).value_or(0));
    const Task<bool> written = store->setInt(positionKey, seconds);
    lastWrittenSecond_ = seconds;
    f_.lastListenerSaveSeconds = seconds;
    f_.lastSavedAt = clock::steadyNow();
    if (!co_await written) qWarning("Progress write failed: %s", qPrintable(positionKey));
    if (!self) co_return;
    if (!watched && _readCompleted(*store, id, index)) {
        co_await _setEpisodeWatchedFlag(id, index, false);
        if (!self) co_return;
    }
    if (offlineMode_) {
        co_await recordOfflineEpisodeProgress(title, durationSeconds, index, episode.title, seconds);
        if (!self) co_return;
    }
    if (updateResumeState) {
        f_.lastEpisodeIndex = index;
        f_.resumePosition = resumeFromSeconds(seconds);
        emit changed();
    }
    co_await _rememberLastEpisode(index, seconds, updateResumeState);
    if (!self) co_return;
    const auto now = clock::steadyNow();
    if (!force && f_.lastRecentRecordAt && now - *f_.lastRecentRecordAt < kRecentRecordPause) co_return;
    if (offlineMode_) co_return;
    co_await RecentlyViewedStore::instance().recordEpisodePosition(title, index, number.value_or(0), episode.title,
                                                                   seconds);
    if (self) f_.lastRecentRecordAt = now;
}

Task<void> AnimeWatchTabState::_rememberLastEpisode(int index, qint64 seconds, bool updateState) {
    QPointer<AnimeWatchTabState> self(this);
    if (!model_.isIndex(index)) co_return;
    const qint64 continueIndex = co_await _keepLargerIndex(_continueEpisodeKey(animeId()), index);
    if (!self) co_return;
    const qint64 stored = (co_await _storedResumeSeconds(int(continueIndex))).value_or(0);
    if (!self) co_return;
    const qint64 candidate = index == continueIndex ? seconds : stored;
    qint64 position = std::max(candidate, stored);
    if (position < 1) position = 0;
    f_.continueEpisodeIndex = int(continueIndex);
    f_.continuePositionSeconds = position;
    if (isMounted() && updateState) emit changed();
}

Task<std::optional<qint64>> AnimeWatchTabState::_storedResumeSeconds(int index) {
    QPointer<AnimeWatchTabState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return std::nullopt;
    const qint64 id = animeId();
    const std::optional<qint64> value = _readLastPosition(*store, id, index);
    if (offlineMode_) co_return value;
    const std::optional<qint64> recent = readRecentEpisodeProgressSeconds(*store, id, index);
    if ((!value || *value < 1) && recent.value_or(0) > 0) {
        if (!co_await store->setInt(_lastPositionKey(id, index), *recent)) qWarning("Resume position write failed");
        co_return recent;
    }
    co_return value;
}

Task<void> AnimeWatchTabState::_setEpisodeWatchedFlag(qint64 id, int index, bool watched) {
    QPointer<AnimeWatchTabState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    const QString key = _completedKey(id, index);
    if (watched) {
        co_await store->setBool(key, true);
    } else if (!offlineMode_ && ownsLegacyProgress(*store, currentProgressScope())) {
        // An explicit false hides the legacy key behind it.
        co_await store->setBool(key, false);
    } else {
        co_await store->remove(key);
    }
}

Task<bool> AnimeWatchTabState::_readEpisodeCompleted(int index) {
    QPointer<AnimeWatchTabState> self(this);
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return false;
    co_return _readCompleted(*store, animeId(), index);
}

// ---------------------------------------------------------------- choosing an episode

Task<void> AnimeWatchTabState::_storeEpisodeSelection(int index, std::optional<int> episodeNumber) {
    QPointer<AnimeWatchTabState> self(this);
    if (!model_.isIndex(index)) co_return;
    f_.progressCleared = false;
    const AnimeDetails title = anime();
    const qint64 id = title.id();
    const AnimeEpisodeLink episode = title.episodes()[index];
    const qint64 last = co_await _keepLargerIndex(_lastEpisodeKey(id), index);
    if (!self) co_return;
    f_.lastEpisodeIndex = int(last);

    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!self) co_return;
    qint64 seconds = _readLastPosition(*store, id, index).value_or(0);
    if (!offlineMode_ && seconds < 1) {
        const qint64 recent = readRecentEpisodeProgressSeconds(*store, id, index).value_or(0);
        if (recent > 0) seconds = recent;
    }
    if (!co_await store->setInt(_lastPositionKey(id, index), seconds)) qWarning("Episode position write failed");
    if (!self) co_return;
    const std::optional<int> number = episodeNumber   ? episodeNumber
                                      : f_.currentEpisodeNumber ? f_.currentEpisodeNumber
                                                                : model_.episodeNumberAt(index);
    co_await _rememberLastEpisode(index, seconds);
    if (!self) co_return;
    if (offlineMode_) {
        if (seconds > 0) co_await recordOfflineEpisodeProgress(title, 0, index, episode.title, seconds);
    } else {
        co_await RecentlyViewedStore::instance().recordEpisodePosition(title, index, number.value_or(0),
                                                                       episode.title, seconds);
    }
}

Task<void> AnimeWatchTabState::_loadEpisodeResumeState(int index) {
    QPointer<AnimeWatchTabState> self(this);
    std::optional<qint64> resume = co_await _storedResumeSeconds(index);
    if (!self) co_return;
    if (!f_.routeStartConsumed && startPositionSeconds_.value_or(0) > 0 && initialEpisodeIndex_ == index) {
        resume = startPositionSeconds_;
        f_.routeStartConsumed = true;
    }
    // Read on the opener's start too: a continue card of an episode left at
    // its end played its last seconds and counted down to the next one.
    // The flag is cleared whenever the episode is taken back from its end.
    const bool watched = co_await _readEpisodeCompleted(index);
    if (!self) co_return;
    if (!isMounted()) co_return;
    const qint64 seconds = resume.value_or(0);
    f_.resumePosition = resumeFromSeconds(seconds > 0 ? seconds : 0);
    _applyEpisodeResumeState(watched, seconds > 0 ? seconds : 0);
}

}  // namespace quorvinel::watch
