// The watch tab's progress keys and saves, the app lifecycle chain, the
// keep-awake state and the watch presence; the slots they fill.

#include "shell/watch/anime_watch_tab_state.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/media/screen_wake_lock.h"
#include "core/prefs/preferences_store.h"
#include "core/session/progress_scope.h"
#include "core/session/stored_values.h"
#include "core/session/user_session.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_command_pacer.h"
#include "shell/watch/watch_presence.h"

#include <QDateTime>

#include <cmath>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

const QString kOfflineLastEpisodePrefix = QStringLiteral("offline_last_episode_");
const QString kOfflineLastPositionPrefix = QStringLiteral("offline_last_position_");
const QString kOfflineCompletedPrefix = QStringLiteral("offline_episode_completed_");
const QString kLastEpisodeBase = QStringLiteral("last_episode_");
const QString kLastPositionBase = QStringLiteral("last_position_");
const QString kCompletedBase = QStringLiteral("episode_completed_");

QString episodeKeySuffix(qint64 animeId, int episodeIndex) {
    return QString::number(animeId) + u'_' + QString::number(episodeIndex);
}

// The scoped value, else the legacy one while the scope owns legacy progress.
std::optional<qint64> readIntWithLegacyFallback(const PreferencesStore& store, const QString& legacyKey,
                                                const QString& scope, const QString& scopedKey) {
    if (const std::optional<qint64> scoped = stored::readInt(store, scopedKey)) return scoped;
    if (ownsLegacyProgress(store, scope)) return stored::readInt(store, legacyKey);
    return std::nullopt;
}

bool readBoolWithLegacyFallback(const PreferencesStore& store, const QString& legacyKey, const QString& scope,
                                const QString& scopedKey) {
    if (const std::optional<bool> scoped = stored::readBool(store, scopedKey)) return *scoped;
    if (ownsLegacyProgress(store, scope)) return stored::readBool(store, legacyKey).value_or(false);
    return false;
}

}  // namespace

// ---------------------------------------------------------------- keys

QString AnimeWatchTabState::_lastEpisodePrefix() const {
    if (offlineMode_) return kOfflineLastEpisodePrefix;
    return kLastEpisodeBase + innerScopePart(currentProgressScope());
}

QString AnimeWatchTabState::_lastEpisodeKey(qint64 animeId) const {
    return _lastEpisodePrefix() + QString::number(animeId);
}

QString AnimeWatchTabState::_continueEpisodeKey(qint64 animeId) const {
    return _lastEpisodeKey(animeId) + QStringLiteral("_continue");
}

QString AnimeWatchTabState::_lastPositionKey(qint64 animeId, int episodeIndex) const {
    const QString prefix =
        offlineMode_ ? kOfflineLastPositionPrefix : kLastPositionBase + innerScopePart(currentProgressScope());
    return prefix + episodeKeySuffix(animeId, episodeIndex);
}

QString AnimeWatchTabState::_completedKey(qint64 animeId, int episodeIndex) const {
    const QString prefix =
        offlineMode_ ? kOfflineCompletedPrefix : kCompletedBase + innerScopePart(currentProgressScope());
    return prefix + episodeKeySuffix(animeId, episodeIndex);
}

std::optional<qint64> AnimeWatchTabState::_readLastPosition(const PreferencesStore& store, qint64 animeId,
                                                            int episodeIndex) const {
    if (offlineMode_) return stored::readInt(store, _lastPositionKey(animeId, episodeIndex));
    return readIntWithLegacyFallback(store, kLastPositionBase + episodeKeySuffix(animeId, episodeIndex),
                                     currentProgressScope(), _lastPositionKey(animeId, episodeIndex));
}

bool AnimeWatchTabState::_readCompleted(const PreferencesStore& store, qint64 animeId, int episodeIndex) const {
    if (offlineMode_) return stored::readBool(store, _completedKey(animeId, episodeIndex)).value_or(false);
    return readBoolWithLegacyFallback(store, kCompletedBase + episodeKeySuffix(animeId, episodeIndex),
                                      currentProgressScope(), _completedKey(animeId, episodeIndex));
}

Task<qint64> AnimeWatchTabState::_keepLargerIndex(QString key, qint64 index) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const std::optional<qint64> kept = stored::readInt(*store, key);
    if (kept && *kept >= index) co_return *kept;
    if (!co_await store->setInt(key, index)) qWarning("Episode index write failed: %s", qPrintable(key));
    co_return index;
}

// ---------------------------------------------------------------- saves

Task<void> AnimeWatchTabState::_saveProgressOnce(bool notify, bool force, bool onlyIfChanged) {
    QPointer<AnimeWatchTabState> self(this);
    if (pendingSave_) {
        if (onlyIfChanged) co_return;
        const Task<void> pending = *pendingSave_;
        std::exception_ptr earlier;
        try {
            co_await pending;
        } catch (...) {
            earlier = std::current_exception();
        }
        // The run after a failed save writes the newer position; with none
        // left to write (the player or the tab gone), what this caller waited
        // for was never written, and it hears so.
        const bool nothingToWrite = !self || !self->f_.controller || !self->f_.controller->value().isInitialized;
        if (earlier && nothingToWrite) std::rethrow_exception(earlier);
        if (!self) co_return;
        co_await _saveProgressOnce(notify, force, onlyIfChanged);
        co_return;
    }
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!controller || !controller->value().isInitialized) co_return;
    const player::Micros position = controller->value().position;
    const qint64 second = std::chrono::duration_cast<std::chrono::seconds>(position).count();
    if (onlyIfChanged && !force && lastWrittenSecond_ == second) co_return;
    const AnimeWatchTabHooks::WriteProgress write = AnimeWatchTabHooks::instance().writeProgress;
    const Task<void> save = [](QPointer<AnimeWatchTabState> tab, AnimeWatchTabHooks::WriteProgress write,
                               std::shared_ptr<player::EpisodeVideoController> controller, player::Micros position,
                               qint64 second, bool force, bool notify) -> Task<void> {
        if (write) co_await write(*tab, controller, position, force, notify);
        else co_await tab->_writeProgress(position, force, notify);
        if (tab) tab->lastWrittenSecond_ = std::max(second, tab->lastWrittenSecond_.value_or(second));
    }(self, write, controller, position, second, force, notify);
    pendingSave_ = save;
    const int serial = ++saveSerial_;
    std::exception_ptr failure;
    try {
        co_await save;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (serial == saveSerial_) pendingSave_.reset();
    if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------- lifecycle

void AnimeWatchTabState::_onAppLifecycleChanged(AppLifecycleState state) {
    f_.lifecycleState = state;
    const int generation = ++f_.lifecycleGeneration;
    _onAppLifecycle(lifecycleTask_, generation, state);
}

void AnimeWatchTabState::_onAppLifecycle(Task<void> previous, int generation, AppLifecycleState state) {
    QPointer<AnimeWatchTabState> self(this);
    lifecycleTask_ = [](Task<void> before, QPointer<AnimeWatchTabState> self, int generation,
                        bool resumed) -> Task<void> {
        // Reactions never overlap; a newer report makes this one stand down.
        co_await async::ignoringFailure(before);
        if (!self || !self->isMounted() || generation != self->f_.lifecycleGeneration) co_return;
        if (resumed) co_await self->_onAppResumed(generation);
        else co_await self->_onAppBackgrounded(generation);
    }(std::move(previous), self, generation, state == AppLifecycleState::Resumed);
}

Task<void> AnimeWatchTabState::_onAppBackgrounded(int generation) {
    QPointer<AnimeWatchTabState> self(this);
    if (!_isInternalPlayerReady()) {
        _stopWatchPresence();
        co_await _applyKeepAwake(false, /*force=*/true, /*resyncAfter=*/false);
        co_return;
    }
    try {
        co_await _saveProgressOnce(/*notify=*/false);
    } catch (const std::exception& failure) {
        qWarning("Progress save on leaving the app failed: %s", failure.what());
    }
    if (!self || !_isCurrentLoad(generation, false)) co_return;
    // The player goes on: only presence and the wake lock follow it.
    _updateWatchPresence();
    co_await _syncKeepScreenOn();
}

Task<void> AnimeWatchTabState::_onAppResumed(int generation) {
    QPointer<AnimeWatchTabState> self(this);
    const auto current = [&] { return self && self->_isCurrentLoad(generation, true); };
    if (!current()) co_return;
    _checkSleepTimer();
    if (!current()) co_return;
    co_await _syncKeepScreenOn(/*force=*/true);
    if (!current()) co_return;
    _updateWatchPresence();
    // The platform may report the window before it really shows: once more.
    co_await clock::delay(250ms);
    if (!current()) co_return;
    co_await _syncKeepScreenOn(/*force=*/true);
    if (!current()) co_return;
    _updateWatchPresence();
}

bool AnimeWatchTabState::_isCurrentLoad(int lifecycleGeneration, bool resumed) const {
    return isMounted() && lifecycleGeneration == f_.lifecycleGeneration &&
           resumed == (f_.lifecycleState == AppLifecycleState::Resumed);
}

// ---------------------------------------------------------------- keep-awake

bool AnimeWatchTabState::_wantsKeepScreenOn() const {
    if (!isInternalPlayerChosen() || f_.pipActive || f_.pipPending) return false;
    if (f_.isPlayerLoading) return true;
    const std::shared_ptr<player::EpisodeVideoController>& controller = f_.controller;
    if (!controller) return false;
    const player::PlayerValue value = controller->value();
    if (!value.isInitialized) return false;
    if (value.duration > player::Micros{0} && value.position >= value.duration) return false;
    return value.isPlaying || value.isBuffering;
}

Task<void> AnimeWatchTabState::_syncKeepScreenOn(bool force) {
    return _applyKeepAwake(_wantsKeepScreenOn(), force);
}

Task<void> AnimeWatchTabState::_applyKeepAwake(bool wanted, bool force, bool resyncAfter) {
    if (!force && (keepAwakeApplied_.value_or(false) == wanted || keepAwakePending_ == wanted)) co_return;
    QPointer<AnimeWatchTabState> self(this);
    keepAwakePending_ = wanted;
    try {
        co_await ScreenWakeLock::instance().holdFor(this, wanted);
        if (self) self->keepAwakeApplied_ = wanted;
    } catch (const std::exception& failure) {
        // Playback goes on; the next sync tries again. Said once: without
        // a session bus every sync fails the same way.
        static bool told = false;
        if (!told) qInfo("Keep-awake not applied: %s", failure.what());
        told = true;
    } catch (...) {
    }
    if (!self) co_return;
    if (keepAwakePending_ == wanted) keepAwakePending_.reset();
    // The wish flipped while switching: switch again. (Not after a failure
    // alone, which would retry in a loop on a platform that refuses.)
    if (resyncAfter && isMounted()) {
        const bool now = _wantsKeepScreenOn();
        if (now != wanted && now != keepAwakeApplied_.value_or(false) && keepAwakePending_ != now) {
            launch([self]() -> Task<void> {
                if (self) co_await self->_syncKeepScreenOn();
            });
        }
    }
}

// ---------------------------------------------------------------- presence

WatchPresence& AnimeWatchTabState::watchPresence() {
    if (!presence_) {
        WatchPresence::Host host;
        host.animeId = [this] { return animeId(); };
        host.userId = [] { return UserSession::instance().currentUserId(); };
        host.isMounted = [this] { return isMounted(); };
        host.playbackActive = [this] { return supervisor().isInternalPlaybackActive(); };
        presence_ = std::make_unique<WatchPresence>(std::move(host));
    }
    if (presence_->token().isEmpty()) {
        presence_->setToken(WatchPresence::makeToken(animeId(), UserSession::instance().currentUserId(),
                                                     clock::localNow().toString(Qt::ISODateWithMs),
                                                     reinterpret_cast<quintptr>(this)));
    }
    return *presence_;
}

void AnimeWatchTabState::_updateWatchPresence() { watchPresence().update(); }

void AnimeWatchTabState::_startWatchPresence(bool keepWanted) { watchPresence().start(keepWanted); }

void AnimeWatchTabState::_stopWatchPresence() {
    if (presence_) presence_->stop();
}

void AnimeWatchTabState::_markClosing() {
    f_.fullscreenClosing = true;
    f_.startedFromEpisodeList = false;
}

// ---------------------------------------------------------------- slots

void AnimeWatchTabState::installPlaybackSteps() {
    WatchSupervisionHooks& hooks = supervisionHooks();
    hooks.saveProgressOnce = [](AnimeWatchTabState& tab, const WatchSupervisionHooks::Controller&,
                                int) -> Task<void> {
        return tab._saveProgressOnce(/*notify=*/false, /*force=*/false, /*onlyIfChanged=*/true);
    };
    hooks.writeProgress = [](AnimeWatchTabState& tab, const WatchSupervisionHooks::Controller& controller,
                             player::Micros position) -> Task<void> {
        QPointer<AnimeWatchTabState> self(&tab);
        const auto& write = AnimeWatchTabHooks::instance().writeProgress;
        if (!write) {
            co_await tab._writeProgressAfterPendingSave(position, /*force=*/false, /*updateResumeState=*/false);
            co_return;
        }
        if (tab.pendingSave_) {
            co_await async::ignoringFailure(*tab.pendingSave_);
            if (!self) co_return;
        }
        co_await write(*self, controller, position, /*force=*/false, /*notify=*/false);
    };
    hooks.applyKeepAwake = [](AnimeWatchTabState& tab) { (void)tab._syncKeepScreenOn(); };
    hooks.handleEpisodeEnd = [](AnimeWatchTabState& tab, const WatchSupervisionHooks::Controller&, int) {
        QPointer<AnimeWatchTabState> self(&tab);
        launch([self]() -> Task<void> {
            if (self) co_await self->_handleEpisodeEnd();
        });
    };
    hooks.audioBoost = [&tab = *this] { return tab.f_.audioBoost; };
    hooks.updateWatchPresence = [](AnimeWatchTabState& tab) { tab._updateWatchPresence(); };
    hooks.showControls = [](AnimeWatchTabState& tab) { tab._scheduleControlsAutoHide(); };
    hooks.focusPlayer = [](AnimeWatchTabState& tab) { tab._refocusPlayer(); };
}

}  // namespace quorvinel::watch
