// Moving between episodes: the playlist items, the pending switch that
// shields a switch from the page's stale reports, the switch itself with
// its checks, stepping, auto-next, the speed re-sends and scrolling the
// episode list to the current item.

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "player/kodik/screen/kodik_player_screen_state.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

const QString kAutoNextSettingKey = QStringLiteral("kodik_playlist_auto_next_v1");

constexpr std::chrono::milliseconds kSwitchSettle{700};
constexpr std::chrono::milliseconds kAutoNextSettle{820};
constexpr std::chrono::milliseconds kChangeEpisodeSettle{520};
constexpr std::chrono::milliseconds kSecondSeek{850};
constexpr std::chrono::milliseconds kNumberSettle{300};
constexpr std::chrono::milliseconds kCheckSettle{900};
constexpr std::chrono::milliseconds kSwitchChecks[] = {7000ms, 16000ms};
constexpr std::chrono::milliseconds kRateResends[] = {850ms, 1900ms};
constexpr std::chrono::milliseconds kForgetTimeout{1400};
constexpr double kScrollAlignment = 0.38;

bool seasonMatches(std::optional<qint64> wanted, qint64 season) { return wanted.value_or(0) < 1 || *wanted == season; }

Json changeEpisodeArguments(std::optional<qint64> season, qint64 episode) {
    Json arguments = Json::object();
    if (season) arguments["season"] = *season;
    arguments["episode"] = episode;
    arguments["without_reload"] = true;
    return arguments;
}

Json secondsArgument(qint64 seconds) {
    Json arguments = Json::object();
    arguments["seconds"] = seconds;
    return arguments;
}

}  // namespace

double kodikPlaylistScrollTarget(int index, bool tv, double viewportExtent, double maxExtent) {
    const double extent = tv ? 78 : 64;
    const double spacing = tv ? 9 : 7;
    const double viewport = std::isfinite(viewportExtent) ? viewportExtent : 0;
    double target = index * (extent + spacing) - (viewport - extent) * kScrollAlignment;
    if (!std::isfinite(target)) target = 0;
    target = std::max(target, 0.0);
    if (std::isfinite(maxExtent)) target = std::min(target, std::max(maxExtent, 0.0));
    return target;
}

// ---- items ---------------------------------------------------------------------

std::optional<KodikPlaylistItem> KodikPlayerScreenState::playlistEntryFor(std::optional<qint64> episode,
                                                                          std::optional<qint64> season) const {
    return urlRules().playlistEntryFor(episode, season);
}

std::optional<KodikPlaylistItem> KodikPlayerScreenState::currentPlaylistEntry() const {
    return playlistEntryFor(episode_, season_);
}

std::optional<KodikPlaylistItem> KodikPlayerScreenState::fallbackPlaylistEntry() const {
    if (std::optional<KodikPlaylistItem> item = currentPlaylistEntry()) return item;
    if (std::optional<KodikPlaylistItem> item = playlistEntryFor(arguments_.episode, arguments_.season)) return item;
    if (!playlist_.isEmpty()) return playlist_.first();
    return std::nullopt;
}

QString KodikPlayerScreenState::playlistItemKey(const KodikPlaylistItem& item) {
    return QString::number(item.season) + u':' + QString::number(item.episode.number);
}

std::optional<int> KodikPlayerScreenState::playlistIndexOf(std::optional<qint64> episode,
                                                           std::optional<qint64> season) const {
    if (episode.value_or(0) < 1) return std::nullopt;
    for (int i = 0; i < playlist_.size(); ++i) {
        if (playlist_[i].holds(*episode) && seasonMatches(season, playlist_[i].season)) return i;
    }
    return std::nullopt;
}

std::optional<int> KodikPlayerScreenState::currentPlaylistIndex(std::optional<qint64> originEpisode,
                                                                std::optional<qint64> originSeason) const {
    if (std::optional<int> i = playlistIndexOf(originEpisode, originSeason)) return i;
    if (std::optional<int> i = playlistIndexOf(episode_, season_)) return i;
    if (std::optional<int> i = playlistIndexOf(arguments_.episode, arguments_.season)) return i;
    if (arguments_.translation) {
        for (const KodikWatchProgress& entry : titleProgress_) {
            if (std::optional<int> i = playlistIndexOf(entry.episode, entry.season)) return i;
        }
    }
    return std::nullopt;
}

// ---- the pending switch ------------------------------------------------------------

void KodikPlayerScreenState::setPendingEpisodeSwitch(const KodikPlaylistItem& item) {
    pendingSwitch_ = item;
    pendingSwitchExpiry_ = clock::steadyNow() + kPendingSwitch;
}

bool KodikPlayerScreenState::hasPendingEpisodeSwitch() {
    if (!pendingSwitch_) return false;
    if (clock::steadyNow() > pendingSwitchExpiry_) {
        pendingSwitch_.reset();
        return false;
    }
    return true;
}

bool KodikPlayerScreenState::matchesPendingEpisodeSwitch(std::optional<qint64> episode, std::optional<qint64> season) {
    return hasPendingEpisodeSwitch() && pendingSwitch_->holds(episode.value_or(0)) &&
           seasonMatches(season, pendingSwitch_->season);
}

bool KodikPlayerScreenState::consumePendingEpisodeSwitch(std::optional<qint64> episode, qint64 seconds,
                                                         std::optional<qint64> season) {
    if (!hasPendingEpisodeSwitch() || episode.value_or(0) < 1) return false;
    if (!pendingSwitch_->holds(*episode) || !seasonMatches(season, pendingSwitch_->season)) return true;
    // The target itself: it has really begun, or there was nothing to guard.
    if (seconds > 2 || positionSeconds_ <= 2) pendingSwitch_.reset();
    return false;
}

// ---- switching -----------------------------------------------------------------

Task<void> KodikPlayerScreenState::playPlaylistEpisode(KodikPlaylistItem item, bool fromAutoNext) {
    if (switching_ || pageFailed_ || !arguments_.translation) co_return;
    if (item.holds(episode_.value_or(0)) && (!season_ || *season_ == item.season) && !fromAutoNext && !ended_) {
        applyOverlayMode();
        co_return;
    }
    QPointer<KodikPlayerScreenState> self(this);
    switching_ = true;
    timers_.autoNext.stop();
    setPendingEpisodeSwitch(item);
    markPlayIntent(true);
    applyOverlayMode();
    launch([self]() -> Task<void> {
        if (self) co_await self->saveForcedQuietly();
    });
    try {
        const std::optional<KodikWatchProgress> progress = progressSnapshot(item);
        const bool completed = progress && progress->isCompleted();
        if (completed) {
            if (arguments_.animeId > 0) {
                const qint64 episode = progress->episode.value_or(item.episode.number);
                launch([animeId = arguments_.animeId, episode, season = item.season]() -> Task<void> {
                    try {
                        co_await clock::withTimeout(
                            KodikWatchProgressStore::instance().forgetEpisodeProgress(animeId, episode, season),
                            kForgetTimeout, QStringLiteral("forget episode progress"));
                    } catch (...) {
                    }
                });
            }
            titleProgress_.removeIf([&item](const KodikWatchProgress& entry) {
                return entry.season.value_or(1) == item.season && item.holds(entry.episode.value_or(0));
            });
        }
        const qint64 start = progress && progress->positionSeconds >= 3 && !completed ? progress->positionSeconds : 0;
        const qint64 target =
            progress && progress->episode && item.holds(*progress->episode) ? *progress->episode : item.episode.number;

        const TimePoint started = clock::steadyNow();
        const int generation = ++switchGeneration_;
        unmuteWindowEnd_ = started + kUnmuteWindow;
        if (volume_ <= 0.001) volume_ = lastAudibleVolume_ > 0.001 ? lastAudibleVolume_ : 1.0;
        episode_ = target;
        season_ = item.season;
        positionSeconds_ = start;
        durationSeconds_ = progress ? progress->durationSeconds : 0;
        ended_ = false;
        playing_ = true;
        playIntent_ = true;
        endedKey_.clear();
        if (mounted()) emit changed();
        scrollPlaylistToCurrent(8, false);

        const std::optional<bool> loaded = co_await loadEpisodeInPage(item, target, start);
        if (!self) co_return;
        for (const std::chrono::milliseconds after : kSwitchChecks) {
            launch([self, after, item, target, generation, start, started]() -> Task<void> {
                co_await clock::delay(after);
                if (self) co_await self->verifyEpisodeSwitch(item, target, generation, start, started);
            });
        }
        co_await clock::delay(fromAutoNext ? kAutoNextSettle : kSwitchSettle);
        if (!self) co_return;
        if (loaded == false) {
            co_await sendPageCommand(QStringLiteral("change_episode"), changeEpisodeArguments(item.season, target));
            if (!self) co_return;
            co_await clock::delay(kChangeEpisodeSettle);
            if (!self) co_return;
        }
        if (start > 2) {
            co_await sendPageCommand(QStringLiteral("seek"), secondsArgument(start));
        } else if (!fromAutoNext) {
            co_await sendPageCommand(QStringLiteral("seek"), secondsArgument(0));
        }
        if (!self) co_return;
        markPlayIntent(true);
        launch([self]() -> Task<void> {
            if (self) co_await self->ensurePageAudio(2);
        });
        co_await sendPageCommand(QStringLiteral("play"));
        if (!self) co_return;
        reapplyPlaybackRate();
        if (start > 2) {
            // A reloading player may drop the first seek.
            co_await clock::delay(kSecondSeek);
            if (!self) co_return;
            co_await sendPageCommand(QStringLiteral("seek"), secondsArgument(start));
            if (!self) co_return;
            markPlayIntent(true);
            co_await sendPageCommand(QStringLiteral("play"));
            if (!self) co_return;
        }
        scrollPlaylistToCurrent();
        launch([self]() -> Task<void> {
            if (self) co_await self->pollProgress(true);
        });
        switching_ = false;
        if (mounted()) emit changed();
    } catch (...) {
        if (self) {
            switching_ = false;
            if (mounted()) emit changed();
        }
        throw;
    }
}

Task<void> KodikPlayerScreenState::verifyEpisodeSwitch(KodikPlaylistItem item, qint64 episode, int generation,
                                                       qint64 startSeconds, TimePoint started) {
    const auto current = [&] { return mounted() && !pageFailed_ && switchGeneration_ == generation; };
    if (!current()) co_return;
    if (!item.holds(episode_.value_or(0)) || season_.value_or(item.season) != item.season) co_return;
    const qint64 startPoint = startSeconds < 3 ? 1 : startSeconds + 1;
    const bool stuck = !lastPageEventAt_ || *lastPageEventAt_ < started + 2s || durationSeconds_ < 1 ||
                       positionSeconds_ <= startPoint;
    if (!stuck) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    const std::optional<bool> loaded = co_await loadEpisodeInPage(item, episode, startSeconds, true);
    if (!self || !current()) co_return;
    co_await clock::delay(kCheckSettle);
    if (!self || !current()) co_return;
    if (loaded == false) {
        co_await sendPageCommand(QStringLiteral("change_episode"), changeEpisodeArguments(item.season, episode));
        if (!self) co_return;
    }
    if (startSeconds > 2) {
        co_await sendPageCommand(QStringLiteral("seek"), secondsArgument(startSeconds));
        if (!self) co_return;
    }
    markPlayIntent(true);
    launch([self]() -> Task<void> {
        if (self) co_await self->ensurePageAudio(2);
    });
    co_await sendPageCommand(QStringLiteral("play"));
    if (!self) co_return;
    launch([self]() -> Task<void> {
        if (self) co_await self->pollProgress(true);
    });
}

Task<void> KodikPlayerScreenState::playEpisodeNumber(qint64 number) {
    if (switching_ || pageFailed_ || number <= 0) co_return;
    QPointer<KodikPlayerScreenState> self(this);
    switching_ = true;
    timers_.autoNext.stop();
    markPlayIntent(true);
    applyOverlayMode();
    launch([self]() -> Task<void> {
        if (self) co_await self->saveForcedQuietly();
    });
    try {
        const std::optional<qint64> season = effectiveSeason();
        if (mounted()) {
            episode_ = number;
            season_ = season;
            positionSeconds_ = 0;
            durationSeconds_ = 0;
            ended_ = false;
            playing_ = true;
            playIntent_ = true;
            endedKey_.clear();
            emit changed();
        }
        co_await sendPageCommand(QStringLiteral("change_episode"),
                                 changeEpisodeArguments(season.value_or(0) > 0 ? season : std::nullopt, number));
        if (!self) co_return;
        co_await clock::delay(kNumberSettle);
        if (!self) co_return;
        markPlayIntent(true);
        co_await sendPageCommand(QStringLiteral("play"));
        if (!self) co_return;
        reapplyPlaybackRate();
        launch([self]() -> Task<void> {
            if (self) co_await self->pollProgress(true);
        });
    } catch (...) {
        if (self) {
            switching_ = false;
            if (mounted()) emit changed();
        }
        throw;
    }
    switching_ = false;
    if (mounted()) emit changed();
}

Task<void> KodikPlayerScreenState::playAdjacentEpisode(int step, std::optional<qint64> originEpisode,
                                                       std::optional<qint64> originSeason) {
    if (step == 0) co_return;
    if (!playlist_.isEmpty()) {
        launch([self = QPointer<KodikPlayerScreenState>(this)]() -> Task<void> {
            if (self) co_await self->saveForcedQuietly();
        });
        const std::optional<int> index = currentPlaylistIndex(originEpisode, originSeason);
        if (!index || *index + step < 0 || *index + step >= playlist_.size()) {
            applyOverlayMode();
            co_return;
        }
        co_await playPlaylistEpisode(playlist_[*index + step], false);
        co_return;
    }
    const qint64 number = knownEpisodeNumber(originEpisode).value_or(0);
    if (number <= 0 || number + step < 1) {
        applyOverlayMode();
        co_return;
    }
    co_await playEpisodeNumber(number + step);
}

// ---- auto-next -------------------------------------------------------------------

void KodikPlayerScreenState::onEpisodeEnded(std::optional<qint64> episode, std::optional<qint64> season) {
    if (!autoNext_ || !arguments_.translation || episode.value_or(0) < 1 || switching_) return;
    std::optional<int> index;
    for (int i = 0; i < playlist_.size(); ++i) {
        if (playlist_[i].holds(*episode) && seasonMatches(season, playlist_[i].season)) {
            index = i;
            break;
        }
    }
    const QString key = QString::number(season.value_or(0)) + u':' + QString::number(*episode);
    if (!index || *index == playlist_.size() - 1) {
        endedKey_ = key;
        timers_.autoNext.stop();
        return;
    }
    if (key == endedKey_) return;
    timers_.autoNext.stop();
    endedKey_ = key;
    const int i = *index;
    timers_.autoNext.start(kAutoNextDelay, [this, i, episode, season] {
        if (!mounted() || !autoNext_ || switching_ || i + 1 >= playlist_.size()) return;
        const bool sameEpisode = !episode_ || playlist_[i].holds(*episode_) || *episode_ == *episode;
        const bool sameSeason = !season_ || !season || *season_ == *season;
        if (!(sameEpisode && sameSeason) && !ended_) return;
        const KodikPlaylistItem next = playlist_[i + 1];
        launch([self = QPointer<KodikPlayerScreenState>(this), next]() -> Task<void> {
            if (self) co_await self->playPlaylistEpisode(next, true);
        });
    });
}

Task<void> KodikPlayerScreenState::setPlaylistAutoNext(bool on) {
    QPointer<KodikPlayerScreenState> self(this);
    if (on) endedKey_.clear();
    autoNext_ = on;
    if (mounted()) emit changed();
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!self) co_return;
        co_await store->setBool(kAutoNextSettingKey, on);
        if (!self) co_return;
    } catch (...) {
        if (!self) co_return;
    }
    applyOverlayMode();
    if (on && ended_) onEpisodeEnded(episode_, season_);
}

void KodikPlayerScreenState::reapplyPlaybackRate() {
    if (std::abs(playbackRate_ - 1.0) < 0.001) return;
    // A player that loaded again starts at normal speed.
    for (const std::chrono::milliseconds after : kRateResends) {
        launch([self = QPointer<KodikPlayerScreenState>(this), after, rate = playbackRate_]() -> Task<void> {
            if (self) co_await self->resendPlaybackRate(after, rate);
        });
    }
}

Task<void> KodikPlayerScreenState::resendPlaybackRate(std::chrono::milliseconds after, double rate) {
    QPointer<KodikPlayerScreenState> self(this);
    co_await clock::delay(after);
    if (!self || !mounted() || pageFailed_ || tornDown_) co_return;
    Json arguments = Json::object();
    arguments["speed"] = rate;
    co_await sendPageCommand(QStringLiteral("speed"), arguments);
}

// ---- scrolling the episode list ----------------------------------------------------

void KodikPlayerScreenState::scrollPlaylistToCurrent(int attempts, bool animate) {
    QPointer<KodikPlayerScreenState> self(this);
    afterNextFrame([self, attempts, animate] {
        if (self) self->scrollPlaylistStep(attempts, animate);
    });
}

void KodikPlayerScreenState::retryPlaylistScroll(std::chrono::milliseconds after, int attempts, bool animate) {
    QPointer<KodikPlayerScreenState> self(this);
    clock::singleShot(after, this, [self, attempts, animate] {
        if (self) self->scrollPlaylistStep(attempts, animate);
    });
}

void KodikPlayerScreenState::scrollPlaylistStep(int attempts, bool animate) {
    // Within the list as the search shows it.
    const QList<KodikPlaylistItem> visible = filteredPlaylist();
    if (!mounted() || visible.isEmpty()) return;
    const qint64 episode = effectiveEpisode().value_or(0);
    const std::optional<qint64> season = effectiveSeason();
    int index = -1;
    for (int i = 0; i < visible.size(); ++i) {
        if (visible[i].holds(episode) && seasonMatches(season, visible[i].season)) {
            index = i;
            break;
        }
    }
    if (index < 0) return;
    KodikPlaylistScrollView* view = playlistScrollView_;
    if (view && view->ensureRowVisible(playlistItemKey(visible[index]), kScrollAlignment, animate ? 280ms : 0ms)) {
        return;
    }
    if (!view || !view->attached()) {
        if (attempts > 0) retryPlaylistScroll(95ms, attempts - 1, animate);
        return;
    }
    const double maxExtent = view->maxScrollExtent();
    if (maxExtent > 0 || std::isnan(maxExtent) || attempts < 1 || visible.size() < 12) {
        const double target = kodikPlaylistScrollTarget(index, isTv_, view->viewportExtent(), maxExtent);
        if (std::abs(target - view->offset()) < 2) return;
        if (animate) {
            QPointer<KodikPlayerScreenState> self(this);
            view->animateTo(target, 300ms, [self, attempts] {
                if (self && attempts > 0) self->retryPlaylistScroll(90ms, attempts - 1, false);
            });
        } else {
            view->jumpTo(target);
            if (attempts > 0) retryPlaylistScroll(90ms, attempts - 1, false);
        }
        return;
    }
    if (attempts > 0) retryPlaylistScroll(95ms, attempts - 1, animate);
}

}  // namespace quorvinel
