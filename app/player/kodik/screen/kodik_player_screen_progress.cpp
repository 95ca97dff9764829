// Progress tracking: the 12 s poll of the page's progress state, which of
// its reports the screen believes, and saving the title's progress.

#include "core/progress/kodik_watch_progress_store.h"
#include "core/voiceover/kodik_json_readers.h"
#include "player/kodik/screen/kodik_page_values.h"
#include "player/kodik/screen/kodik_player_screen_state.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using kodik_page::boundedReport;
using kodik_page::memberOf;
using kodik_page::numberOf;
using kodik_page::textOf;
using kodik_page::trueOf;

using namespace std::chrono_literals;

constexpr qint64 kMaxStateSeconds = 86'400;

qint64 stateSeconds(const Json& value) {
    return std::clamp<qint64>(toIntOrNull(value).value_or(0), 0, kMaxStateSeconds);
}

// The entry of the title's progress list for a save: no snapshot, a trimmed poster.
KodikWatchProgress listEntryOf(const KodikWatchProgressStore::ProgressUpdate& update) {
    KodikWatchProgress entry;
    entry.animeId = update.animeId;
    entry.title = update.title;
    entry.iframeUrl = update.iframeUrl;
    entry.positionSeconds = qint64(update.positionSeconds);
    entry.durationSeconds = qint64(update.durationSeconds);
    entry.episode = update.episode;
    entry.season = update.season;
    entry.translationId = update.translationId;
    entry.translationTitle = update.translationTitle;
    entry.episodeTitle = update.episodeTitle;
    entry.screenshotUrl = update.screenshotUrl;
    entry.posterUrl = update.posterUrl.trimmed();
    entry.sourceKodikUrl = update.sourceKodikUrl;
    entry.updatedAt = clock::nowMs() / 1000;
    return entry;
}

bool sameOrNone(std::optional<qint64> a, std::optional<qint64> b) { return !a || !b || *a == *b; }

}  // namespace

void KodikPlayerScreenState::startTimePolling() {
    if (arguments_.animeId <= 0 || pageFailed_ || tornDown_) return;
    if (!timers_.poll.isActive()) {
        timers_.poll.start(kPollInterval, [this] {
            launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
                if (self) co_await self->pollProgress(false);
            });
        });
    }
    launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
        if (self) co_await self->pollProgress(false);
    });
}

Task<void> KodikPlayerScreenState::pollProgress(bool query) {
    if (arguments_.animeId <= 0 || pageFailed_ || tornDown_) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    if (pollBusy_) {
        if (!query) co_return;
        try {
            co_await clock::withTimeout(saveProgressNow(true), kBusySaveTimeout, QStringLiteral("busy poll save"));
        } catch (...) {
        }
        co_return;
    }
    pollBusy_ = true;
    try {
        const bool alive = lastPageEventAt_ && clock::steadyNow() - *lastPageEventAt_ <= kPageAlive;
        if (!query && alive) {
            // The page's own events keep the marks: only save them.
            co_await saveProgressNow(false);
        } else {
            if (query) {
                co_await sendPageCommand(QStringLiteral("get_time"));
                if (!self) co_return;
            }
            co_await clock::delay(70ms);
            if (!self) co_return;
            co_await applyProgressState(query);
        }
    } catch (...) {
        if (self) pollBusy_ = false;
        throw;
    }
    if (self) pollBusy_ = false;
}

Task<void> KodikPlayerScreenState::applyProgressState(bool query) {
    if (arguments_.animeId <= 0 || pageFailed_) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    try {
        const std::optional<QString> text = co_await readPageProgressState();
        if (!self || !text || text->trimmed().isEmpty()) co_return;
        const Json state = parseJson(*text);
        if (!state.is_object()) co_return;
        if (trueOf(memberOf(state, "restorePending")) && !query) co_return;

        qint64 seconds = stateSeconds(memberOf(state, "time"));
        qint64 duration = stateSeconds(memberOf(state, "duration"));
        std::optional<qint64> episode = boundedReport(memberOf(state, "episode"), kMaxReportedEpisode);
        if (!episode) episode = episode_ ? episode_ : arguments_.episode;
        std::optional<qint64> season = boundedReport(memberOf(state, "season"), kMaxReportedSeason);
        if (!season) season = season_ ? season_ : arguments_.season;
        std::optional<qint64> translationId = toIntOrNull(memberOf(state, "translationId"));
        if (!translationId) translationId = translationId_ ? translationId_ : arguments_.translationId;
        QString translationTitle;
        if (const Json& title = memberOf(state, "translationTitle"); !title.is_null()) {
            // Present but not a text: the whole report is unreadable.
            if (!title.is_string()) throw FormatException(QStringLiteral("translationTitle is not a text"));
            translationTitle = jsonToQString(title).trimmed();
        } else {
            translationTitle = !translationTitle_.isEmpty() ? translationTitle_ : arguments_.translationTitle.trimmed();
        }

        if (consumePendingEpisodeSwitch(episode, seconds, season)) {
            // Still the previous episode: the marks stand.
            episode = episode_ ? episode_ : std::optional<qint64>(pendingSwitch_->episode.number);
            season = season_ ? season_ : std::optional<qint64>(pendingSwitch_->season);
            seconds = positionSeconds_;
            if (durationSeconds_ >= 1) duration = durationSeconds_;
        }

        const QString iframeUrl = urlRules().buildPlayerUrl(textOf(memberOf(state, "iframeUrl")), episode, season);
        const QString snapshot = normalizeStorageSnapshot(memberOf(state, "storageSnapshot"));

        if (arguments_.lockTranslation) {
            applyLockedTranslation(translationId, translationTitle);
            // An episode outside the locked voice-over's playlist is another
            // voice-over's: back to the playlist, nothing of it is kept.
            if (arguments_.translation && episode.value_or(0) > 0 && !playlistEntryFor(episode, season)) {
                if (const std::optional<KodikPlaylistItem> fallback = fallbackPlaylistEntry()) {
                    episode_ = fallback->episode.number;
                    season_ = fallback->season;
                }
                emit changed();
                co_return;
            }
        }

        const bool ended =
            trueOf(memberOf(state, "ended")) || (duration >= 30 && seconds >= 1 && seconds >= duration - 4);
        const bool playing = inferPlaying(ended, seconds, trueOf(memberOf(state, "playing")));
        noteReportedTime(seconds);
        if (!playing || ended) playIntent_ = false;

        double volume = volume_;
        if (trueOf(memberOf(state, "muted"))) {
            if (isWithinUnmuteWindow()) {
                volume = effectiveVolume();
                launch([self]() -> Task<void> {
                    if (self) co_await self->ensurePageAudio(2);
                });
            } else {
                volume = 0;
            }
        } else if (const std::optional<double> reported = numberOf(memberOf(state, "volume"));
                   reported && std::isfinite(*reported)) {
            volume = std::clamp(*reported, 0.0, 1.0);
        } else {
            volume = std::clamp(volume_, 0.0, 1.0);
        }

        // A reloading page reports a near-zero time before it seeks.
        const TimePoint now = clock::steadyNow();
        const bool positionHold = positionHoldEnd_ && now < *positionHoldEnd_ && seconds < 3 && positionSeconds_ > 2 &&
                                  sameOrNone(episode, episode_) && sameOrNone(season, season_);
        const bool switchHold = matchesPendingEpisodeSwitch(episode, season) && seconds < 3 && positionSeconds_ > 2;
        qint64 position = seconds;
        if (positionHold || switchHold) {
            position = positionSeconds_;
            if (duration < 1 && durationSeconds_ > 0) duration = durationSeconds_;
        }
        if (!positionHold && seconds > 3) positionHoldEnd_.reset();

        const bool moved = episode != episode_ || season != season_;
        const bool changedMarks = position != positionSeconds_ || duration != durationSeconds_ || moved ||
                                  translationId != translationId_ || translationTitle != translationTitle_ ||
                                  playing != playing_ || ended != ended_ || std::abs(volume - volume_) > 0.001;
        positionSeconds_ = position;
        durationSeconds_ = duration;
        episode_ = episode;
        season_ = season;
        translationId_ = translationId;
        translationTitle_ = translationTitle;
        playing_ = playing;
        ended_ = ended;
        volume_ = volume;
        if (volume > 0.001) lastAudibleVolume_ = volume;
        if (moved) {
            endedKey_.clear();
            scrollPlaylistToCurrent();
        }

        const bool nothingToSave = position < 3 && episode.value_or(0) < 1 &&
                                   translationId.value_or(0) < 1 && translationTitle.isEmpty() && snapshot.isEmpty();
        if (nothingToSave) {
            if (changedMarks) emit changed();
            co_return;
        }

        const SavedProgress values{position,
                                   duration,
                                   episode.value_or(-1),
                                   season.value_or(-1),
                                   translationId.value_or(-1),
                                   translationTitle,
                                   iframeUrl,
                                   snapshot,
                                   ended};
        if (query || values != lastSaved_) {
            lastSaved_ = values;
            const KodikWatchProgressStore::ProgressUpdate update = progressUpdateOf(values, episode, season, translationId);
            co_await KodikWatchProgressStore::instance().saveProgress(update);
            if (!self) co_return;
            mergeProgressEntry(listEntryOf(update));
        }
        if (changedMarks) emit changed();
        if (ended) onEpisodeEnded(episode, season);
    } catch (...) {
        // An unreadable report changes nothing more.
    }
}

KodikWatchProgressStore::ProgressUpdate KodikPlayerScreenState::progressUpdateOf(
    const SavedProgress& values, std::optional<qint64> episode, std::optional<qint64> season,
    std::optional<qint64> translationId) const {
    KodikWatchProgressStore::ProgressUpdate update;
    update.animeId = arguments_.animeId;
    update.title = arguments_.title;
    update.iframeUrl = values.iframeUrl;
    update.positionSeconds = double(values.position);
    update.durationSeconds = double(values.duration);
    update.episode = episode;
    update.season = season;
    update.translationId = translationId;
    update.translationTitle = values.translationTitle;
    update.episodeTitle = episodeTitleText();
    update.screenshotUrl = screenshotUrlText();
    update.posterUrl = arguments_.posterUrl;
    update.sourceKodikUrl = sourceLinkText();
    update.storageSnapshot = values.snapshot;
    return update;
}

void KodikPlayerScreenState::applyLockedTranslation(std::optional<qint64>& id, QString& title) const {
    std::optional<qint64> lockedId = arguments_.translationId;
    if (!lockedId && arguments_.translation) lockedId = arguments_.translation->numericId();
    if (lockedId.value_or(0) >= 1) id = lockedId;
    QString lockedTitle = arguments_.translationTitle.trimmed();
    if (lockedTitle.isEmpty() && arguments_.translation) lockedTitle = arguments_.translation->displayTitle().trimmed();
    if (!lockedTitle.isEmpty()) title = lockedTitle;
}

bool KodikPlayerScreenState::inferPlaying(bool ended, qint64 seconds, bool reportedPlaying) const {
    if (ended) return false;
    if (reportedPlaying) return true;
    const TimePoint now = clock::steadyNow();
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    if (lastReportedAt_ && duration_cast<milliseconds>(now - *lastReportedAt_) <= kGrowthWindow &&
        seconds > lastReportedSeconds_) {
        return true;
    }
    if (seconds > 2 && seconds > positionSeconds_) return true;
    return playIntent_ && playIntentAt_ && duration_cast<milliseconds>(now - *playIntentAt_) <= kPlayIntentWindow;
}

void KodikPlayerScreenState::noteReportedTime(qint64 seconds) {
    lastReportedSeconds_ = seconds;
    lastReportedAt_ = clock::steadyNow();
}

void KodikPlayerScreenState::markPlayIntent(bool flag) {
    playIntent_ = flag;
    playIntentAt_ = clock::steadyNow();
}

bool KodikPlayerScreenState::isWithinUnmuteWindow() const {
    return unmuteWindowEnd_ && clock::steadyNow() < *unmuteWindowEnd_;
}

Task<void> KodikPlayerScreenState::saveProgressNow(bool force) {
    if (arguments_.animeId <= 0 || pageFailed_) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    const std::optional<qint64> episode = effectiveEpisode();
    const std::optional<qint64> season = effectiveSeason();
    const std::optional<qint64> translationId = translationId_ ? translationId_ : arguments_.translationId;
    const QString translationTitle =
        !translationTitle_.isEmpty() ? translationTitle_ : arguments_.translationTitle.trimmed();
    const QString iframeUrl = urlRules().buildPlayerUrl(std::nullopt, episode, season);
    const SavedProgress values{positionSeconds_,
                               durationSeconds_,
                               episode.value_or(-1),
                               season.value_or(-1),
                               translationId.value_or(-1),
                               translationTitle,
                               iframeUrl,
                               QString(),
                               ended_};
    if (!force && values == lastSaved_) co_return;
    lastSaved_ = values;

    // No snapshot: the store keeps the one it has.
    const KodikWatchProgressStore::ProgressUpdate update = progressUpdateOf(values, episode, season, translationId);
    co_await KodikWatchProgressStore::instance().saveProgress(update);
    if (!self || !arguments_.translation || !episode) co_return;
    mergeProgressEntry(listEntryOf(update));
}

void KodikPlayerScreenState::mergeProgressEntry(const KodikWatchProgress& entry) {
    if (!arguments_.translation || !entry.episode) return;
    QList<KodikWatchProgress> list = titleProgress_;
    bool found = false;
    for (KodikWatchProgress& old : list) {
        if (old.season.value_or(0) != entry.season.value_or(0) || old.episode != entry.episode) continue;
        found = true;
        if (entry.positionSeconds >= 3 || old.positionSeconds < 3) {
            old = entry;
        } else {
            // A short report over a real position keeps the position.
            KodikWatchProgress merged = entry;
            merged.positionSeconds = old.positionSeconds;
            merged.durationSeconds = entry.durationSeconds >= 1 ? entry.durationSeconds : old.durationSeconds;
            const auto keep = [&](QString KodikWatchProgress::*field) {
                if ((merged.*field).isEmpty()) merged.*field = old.*field;
            };
            keep(&KodikWatchProgress::episodeTitle);
            keep(&KodikWatchProgress::screenshotUrl);
            keep(&KodikWatchProgress::posterUrl);
            keep(&KodikWatchProgress::sourceKodikUrl);
            old = merged;
        }
        break;
    }
    if (!found) list.append(entry);
    std::stable_sort(list.begin(), list.end(), [](const KodikWatchProgress& a, const KodikWatchProgress& b) {
        return a.updatedAt > b.updatedAt;
    });
    titleProgress_ = list;
}

std::optional<KodikWatchProgress> KodikPlayerScreenState::progressSnapshot(const KodikPlaylistItem& item) const {
    if (item.holds(episode_.value_or(0)) && season_.value_or(item.season) == item.season && positionSeconds_ > 2) {
        KodikWatchProgress live;
        live.animeId = arguments_.animeId;
        live.title = arguments_.title;
        live.iframeUrl = arguments_.playerUrl;
        live.positionSeconds = positionSeconds_;
        live.durationSeconds = durationSeconds_;
        live.episode = episode_ ? episode_ : std::optional<qint64>(item.episode.number);
        live.season = item.season;
        live.translationId = translationId_ ? translationId_ : arguments_.translationId;
        live.translationTitle = !translationTitle_.isEmpty() ? translationTitle_
                                : arguments_.translation ? arguments_.translation->displayTitle()
                                                         : QString();
        live.updatedAt = clock::nowMs() / 1000;
        return live;
    }
    if (!arguments_.translation) return std::nullopt;
    for (const KodikWatchProgress& entry : titleProgress_) {
        const qint64 episode = entry.episode.value_or(0);
        if (entry.season.value_or(1) == item.season && episode > 0 && item.holds(episode)) return entry;
    }
    return std::nullopt;
}

QString KodikPlayerScreenState::episodeTitleText() const {
    if (const std::optional<KodikPlaylistItem> current = currentPlaylistEntry()) {
        const QString label = current->episode.label().trimmed();
        if (!label.isEmpty()) return label;
    }
    return arguments_.episodeTitle.trimmed();
}

QString KodikPlayerScreenState::screenshotUrlText() const {
    if (const std::optional<KodikPlaylistItem> current = currentPlaylistEntry()) {
        for (const QString& shot : current->episode.screenshots) {
            if (!shot.trimmed().isEmpty()) return shot.trimmed();
        }
    }
    return arguments_.screenshotUrl.trimmed();
}

QString KodikPlayerScreenState::sourceLinkText() const {
    const QString source = arguments_.sourceLink.trimmed();
    return source.isEmpty() ? arguments_.playerUrl : source;
}

Task<void> KodikPlayerScreenState::flushProgress() {
    // One at a time.
    if (flushInFlight_ && !flushInFlight_->isReady()) return *flushInFlight_;
    flushInFlight_ = runFlush();
    return *flushInFlight_;
}

Task<void> KodikPlayerScreenState::runFlush() {
    if (arguments_.animeId <= 0 || pageFailed_ || !webHost_) co_return;
    try {
        co_await clock::withTimeout(pollProgress(true), kFlushTimeout, QStringLiteral("flush progress"));
    } catch (...) {
    }
}

Task<void> KodikPlayerScreenState::saveForcedQuietly() {
    try {
        co_await clock::withTimeout(saveProgressNow(true), kBusySaveTimeout, QStringLiteral("switch save"));
    } catch (...) {
    }
}

}  // namespace quorvinel
