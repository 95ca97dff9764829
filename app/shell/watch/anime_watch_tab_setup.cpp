// The watch tab's set-up and teardown: the registry of mounted tabs and the
// native player channel, the once-per-process automatic start, the start-up
// load, leaving the tab, the two listeners, and the ordered release of
// everything the tab holds.

#include "shell/watch/anime_watch_tab_state.h"

#include "desktop/desktop_window_service.h"

#include "core/async/async.h"
#include "core/boot/app_lifecycle.h"
#include "core/downloads/episode_download_queue.h"
#include "core/media/screen_wake_lock.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/session/stored_values.h"
#include "core/session/user_session.h"
#include "player/channel/native_player_channel.h"
#include "player/opening/controller_disposal.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/player_command_pacer.h"
#include "shell/watch/watch_presence.h"
#include "shell/watch/watch_progress_records.h"

#include <QQuickWindow>

#include <algorithm>
#include <limits>

namespace quorvinel::watch {

using namespace std::chrono_literals;

namespace {

const QString kWatchTabsOwner = QStringLiteral("watch_tabs");
const QString kNativeInterstitial = QStringLiteral("showEpisodeInterstitialBeforeNativeSwitch");

bool episodeHasLink(const AnimeEpisodeLink& episode) { return !episode.link.trimmed().isEmpty(); }

// What the last save of a closing tab writes; it runs after the tab is gone.
struct ClosingSave {
    AnimeDetails title;
    int index = -1;
    int number = 0;
    QString episodeTitle;
    QString positionKey;
    qint64 seconds = 0;
    qint64 durationSeconds = 0;
    bool offline = false;
};

Task<void> writeClosingSave(ClosingSave save) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    // Only ever raised, as every save of the tab.
    const qint64 seconds = std::max(save.seconds, stored::readInt(*store, save.positionKey).value_or(0));
    if (!co_await store->setInt(save.positionKey, seconds)) {
        qWarning("Progress write failed: %s", qPrintable(save.positionKey));
    }
    if (seconds < 1) co_return;
    // Offline, the downloads' own progress list is where the position
    // shows; a play shorter than the periodic save reaches it only here.
    if (save.offline) {
        co_await recordOfflineEpisodeProgress(save.title, save.durationSeconds, save.index, save.episodeTitle, seconds);
        co_return;
    }
    co_await RecentlyViewedStore::instance().recordEpisodePosition(save.title, save.index, save.number,
                                                                   save.episodeTitle, seconds);
}

}  // namespace

// ---------------------------------------------------------------- registry

QList<QPointer<AnimeWatchTabState>>& AnimeWatchTabState::mountedWatchTabs() {
    static QList<QPointer<AnimeWatchTabState>> tabs;
    return tabs;
}

QStringList& AnimeWatchTabState::claimedAutoStartTokens() {
    static QStringList tokens;
    return tokens;
}

void AnimeWatchTabState::_registerMounted() {
    QList<QPointer<AnimeWatchTabState>>& tabs = mountedWatchTabs();
    tabs.removeIf([this](const QPointer<AnimeWatchTabState>& tab) { return tab == this; });
    tabs.append(QPointer<AnimeWatchTabState>(this));
    registered_ = true;
    player::NativePlayerChannel& channel = player::NativePlayerChannel::instance();
    if (!channel.hasOwner(kWatchTabsOwner)) channel.addOwner(kWatchTabsOwner, &AnimeWatchTabState::nativePlayerCallHandler);
}

void AnimeWatchTabState::_unregisterMounted() {
    QList<QPointer<AnimeWatchTabState>>& tabs = mountedWatchTabs();
    tabs.removeIf([this](const QPointer<AnimeWatchTabState>& tab) { return !tab || tab == this || !tab->isMounted(); });
    if (!registered_) return;
    registered_ = false;
    // Only the watch tabs' own route goes; another owner keeps the channel.
    if (tabs.isEmpty()) player::NativePlayerChannel::instance().removeOwner(kWatchTabsOwner);
}

std::optional<int> AnimeWatchTabState::_readLastEpisodeIndex(const PreferencesStore& store, qint64 id,
                                                             bool continueIndex) const {
    const QString suffix = continueIndex ? QStringLiteral("_continue") : QString();
    const auto asIndex = [](std::optional<qint64> value) -> std::optional<int> {
        if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return int(*value);
    };
    const std::optional<int> stored = asIndex(stored::readInt(store, _lastEpisodeKey(id) + suffix));
    if (stored || offlineMode_) return stored;
    if (!ownsLegacyProgress(store, currentProgressScope())) return std::nullopt;
    return asIndex(stored::readInt(store, QStringLiteral("last_episode_") + QString::number(id) + suffix));
}

bool AnimeWatchTabState::_claimAutoStart() {
    if (!autoStartRequested_) return false;
    const QString token = autoStartRequestId_.trimmed();
    if (token.isEmpty()) return true;
    QStringList& tokens = claimedAutoStartTokens();
    if (tokens.contains(token)) return false;
    tokens.append(token);
    while (tokens.size() > kClaimedAutoStartTokenLimit) tokens.removeFirst();
    return true;
}

QString AnimeWatchTabState::playerLabelForCode(const QString& code) {
    return playerChoiceLabel(playerChoiceOfCode(code));
}

// ---------------------------------------------------------------- start-up load

Task<void> AnimeWatchTabState::_loadInitialState() {
    QPointer<AnimeWatchTabState> self(this);
    const qint64 userId = UserSession::instance().currentUserId();
    if (!offlineMode_ && userId > 0) {
        if (const auto migrate = AnimeWatchTabHooks::instance().scheduleLegacyProgressMigration) {
            // Its answer does not matter here, nor does its failure.
            try {
                (void)co_await migrate(userId);
            } catch (const std::exception& failure) {
                qWarning("Unable to schedule legacy progress migration: %s", failure.what());
            }
            if (!self) co_return;
        }
    }
    try {
        co_await _resolvePlayerChoice();
    } catch (const std::exception& failure) {
        qWarning("Player choice read failed: %s", failure.what());
    }
    if (!self) co_return;
    PlayerChoice choice = playerChoice_;
    const std::optional<PlayerChoice> picked = _pickUnderOwnToken();
    if (downloadsOnly_) {
        choice = PlayerChoice::Internal;
    } else if (playerPicked_) {
        // Picked on this tab while it loaded.
    } else if (picked && isPlayerPossible(*picked)) {
        // Picked on the tab this one replaces, in the same opening of the page.
        choice = *picked;
    } else if (autoStartInternal_ && autoStartRequested_) {
        const QList<AnimeEpisodeLink>& episodes = anime().episodes();
        const bool internalStart =
            initialEpisodeIndex_ && model_.isIndex(*initialEpisodeIndex_)
                ? episodeHasLink(episodes[*initialEpisodeIndex_])
                : std::any_of(episodes.begin(), episodes.end(), episodeHasLink);
        if (internalStart) choice = PlayerChoice::Internal;
    }
    if (choice != playerChoice_) {
        playerChoice_ = choice;
        if (isMounted()) emit changed();
    }
    co_await _loadEpisodeOrderPreference();
    if (!self) co_return;
    co_await _loadPlaybackPreferences();
    if (!self) co_return;
    try {
        co_await _reloadDownloadedEpisodes();
    } catch (const std::exception& failure) {
        qWarning("Downloaded episodes read failed: %s", failure.what());
    }
    if (!self) co_return;
    co_await _selectInitialEpisode();
    if (!self) co_return;
    co_await _loadContinueTarget();
    if (!self || !isMounted()) co_return;
    // As after a visit to the voice-over player.
    bumpPlayerViewRevision();
}

Task<void> AnimeWatchTabState::_loadEpisodeOrderPreference() {
    QPointer<AnimeWatchTabState> self(this);
    bool newestFirst = false;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        newestFirst = store->getBool(kNewestFirstKey).value_or(false);
    } catch (const std::exception& failure) {
        qWarning("Episode order read failed: %s", failure.what());
    }
    if (!self || !isMounted() || newestFirst == model_.newestFirst()) co_return;
    model_.setNewestFirst(newestFirst);
    emit changed();
}

Task<void> AnimeWatchTabState::_loadPlaybackPreferences() {
    QPointer<AnimeWatchTabState> self(this);
    try {
        co_await loadPlayerPreferences();
    } catch (const std::exception& failure) {
        qWarning("Player preferences read failed: %s", failure.what());
    }
    if (self && isMounted()) bumpPlayerViewRevision();
}

Task<void> AnimeWatchTabState::_selectInitialEpisode() {
    QPointer<AnimeWatchTabState> self(this);
    if (model_.size() == 0) co_return;
    std::optional<int> stored;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!self) co_return;
        stored = _readLastEpisodeIndex(*store, animeId());
    } catch (const std::exception& failure) {
        qWarning("Last episode read failed: %s", failure.what());
    }
    if (!self || model_.size() == 0) co_return;
    _rebuildEpisodeLookup();
    int index = 0;
    if (initialEpisodeIndex_ && model_.isIndex(*initialEpisodeIndex_)) index = *initialEpisodeIndex_;
    else if (stored && model_.isIndex(*stored)) index = *stored;
    const AnimeEpisodeLink episode = anime().episodes()[index];
    const std::optional<int> number = model_.episodeNumberAt(index);
    f_.lastEpisodeIndex = index;
    f_.currentEpisode = episode;
    f_.currentEpisodeNumber = number;
    afterNextFrame([this, index] {
        if (isMounted()) emit scrollToEpisodeRequested(index, false);
    });
    if (!f_.downloadedIndices.contains(index)) supervisor().prefetchNeighbourSources(index);
    co_await _loadEpisodeResumeState(index);
    if (!self) co_return;
    const bool autoStart = isMounted() && isActiveTab_ && isInternalPlayerChosen() && _claimAutoStart();
    f_.pendingStartPosition =
        autoStart && f_.resumePosition ? std::optional(std::chrono::duration_cast<player::Micros>(*f_.resumePosition))
                                       : std::nullopt;
    if (!isMounted()) co_return;
    emit changed();
    if (!autoStart || autoStartRan_) co_return;
    autoStartRan_ = true;
    afterNextFrame([this, index, number] {
        if (!isMounted()) return;
        _applyListLandscapeSetting();
        QPointer<AnimeWatchTabState> tab(this);
        launch([tab, index, number, interstitial = !offlineMode_]() -> Task<void> {
            if (tab) co_await tab->_switchToEpisode(index, interstitial, number);
        });
    });
}

Task<void> AnimeWatchTabState::_loadContinueTarget() {
    QPointer<AnimeWatchTabState> self(this);
    const qint64 id = animeId();
    std::optional<int> index;
    try {
        const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        if (!self) co_return;
        index = _readLastEpisodeIndex(*store, id, /*continueIndex=*/true);
        if ((!index || !model_.isIndex(*index)) && !offlineMode_) {
            index.reset();
            const std::vector<RecentlyViewedEntry> entries = co_await RecentlyViewedStore::instance().loadEntries(0);
            if (!self) co_return;
            for (const RecentlyViewedEntry& entry : entries) {
                if (entry.postId != id) continue;
                const int found = anime().resolveEpisodeIndex(
                    entry.episodeArrayIndex ? std::optional<int>(int(*entry.episodeArrayIndex)) : std::nullopt,
                    entry.episodeTitle.toLower(), int(entry.episodeIndex));
                if (found >= 0) index = found;
                break;
            }
        }
    } catch (const std::exception& failure) {
        qWarning("Continue target read failed: %s", failure.what());
        index.reset();
    }
    if (!self) co_return;
    if (!index || !model_.isIndex(*index)) {
        f_.continueEpisodeIndex.reset();
        f_.continuePositionSeconds = 0;
        if (isMounted()) emit changed();
        co_return;
    }
    qint64 seconds = 0;
    try {
        seconds = (co_await _storedResumeSeconds(*index)).value_or(0);
    } catch (const std::exception& failure) {
        qWarning("Resume position read failed: %s", failure.what());
    }
    if (!self) co_return;
    f_.continueEpisodeIndex = *index;
    f_.continuePositionSeconds = seconds < 1 ? 0 : seconds;
    if (isMounted()) emit changed();
}

// ---------------------------------------------------------------- leaving the tab

Task<void> AnimeWatchTabState::_onTabDeactivated() {
    if (!isMounted()) co_return;
    QPointer<AnimeWatchTabState> self(this);
    pacer().clearPendingSeek();
    _stopWatchPresence();
    const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
    if (!isInternalPlayerChosen() || !controller || !controller->value().isInitialized) {
        co_await _syncKeepScreenOn();
        co_return;
    }
    try {
        co_await _saveProgressOnce(/*notify=*/false, /*force=*/true);
    } catch (const std::exception& failure) {
        qWarning("Progress save on leaving the tab failed: %s", failure.what());
    }
    if (!self) co_return;
    const player::PlayerValue value = controller->value();
    if (value.isPlaying || value.isBuffering) {
        try {
            co_await controller->pause();
        } catch (const std::exception& failure) {
            qInfo("Pausing the internal player failed: %s", failure.what());
        }
        if (!self) co_return;
    }
    co_await _syncKeepScreenOn();
    if (!self || !isMounted()) co_return;
    bumpPlayerViewRevision();
}

// ---------------------------------------------------------------- listeners

void AnimeWatchTabState::_onEpisodeListPositions(const QVariantList& positions) {
    if (!isMounted() || positions.isEmpty()) return;
    std::optional<int> first;
    double leading = 0;
    for (const QVariant& item : positions) {
        const QVariantMap map = item.toMap();
        if (map.value(QStringLiteral("trailing")).toDouble() <= 0) continue;
        const int index = map.value(QStringLiteral("index")).toInt();
        if (!first || index < *first) {
            first = index;
            leading = map.value(QStringLiteral("leading")).toDouble();
        }
    }
    if (!first) return;
    const bool away = *first >= 2 || leading < -0.35;
    if (!listScrollActive_ && away == listScrolledAway_) return;
    listScrollActive_ = false;
    listScrolledAway_ = away;
    // Positions arrive while the list lays out: the rebuild comes after.
    QMetaObject::invokeMethod(this, &AnimeWatchTabState::changed, Qt::QueuedConnection);
}

void AnimeWatchTabState::_onDownloadQueueChanged() {
    if (!isMounted()) return;
    const EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    for (int j = 0; j < model_.size(); ++j) {
        const std::optional<EpisodeDownloadProgress> progress = queue.progressOf(animeId(), j);
        if (progress && progress->done && !f_.downloadedIndices.contains(j)) {
            _scheduleDownloadedRefresh();
            break;
        }
    }
    // The rows' download marks follow the queue.
    emit changed();
}

void AnimeWatchTabState::_scheduleDownloadedRefresh() {
    if (downloadedRefreshTimer_.isActive()) return;
    downloadedRefreshTimer_.start(kDownloadedRefreshDelay, [this] {
        QPointer<AnimeWatchTabState> self(this);
        launch([self]() -> Task<void> {
            if (!self) co_return;
            try {
                co_await self->_reloadDownloadedEpisodes();
            } catch (const std::exception& failure) {
                qWarning("Downloaded episodes read failed: %s", failure.what());
            }
        });
    });
}

// ---------------------------------------------------------------- native player channel

Task<QVariant> AnimeWatchTabState::nativePlayerCallHandler(QString method, QVariant arguments) {
    QList<QPointer<AnimeWatchTabState>>& tabs = mountedWatchTabs();
    tabs.removeIf([](const QPointer<AnimeWatchTabState>& tab) { return !tab || !tab->isMounted(); });
    if (method == player::NativePlayerChannel::kPipSplitCommitted) {
        // No tab holds a picture-in-picture hand-over here, whatever the id.
        (void)player::NativePlayerChannel::handoffIdOf(arguments);
        co_return QVariant(false);
    }
    QPointer<AnimeWatchTabState> owner;
    for (auto it = tabs.crbegin(); it != tabs.crend(); ++it) {
        if ((*it)->isActiveTab()) {
            owner = *it;
            break;
        }
    }
    if (!owner && !tabs.isEmpty()) owner = tabs.last();
    if (!owner) throw player::NativePlayerChannel::noOwner(method);
    co_return co_await owner->_handleNativeCall(std::move(method), std::move(arguments));
}

Task<QVariant> AnimeWatchTabState::_handleNativeCall(QString method, QVariant arguments) {
    (void)arguments;
    if (method == kNativeInterstitial) {
        if (!isMounted() || offlineMode_) co_return QVariant(false);
        try {
            co_await _showInterstitialBeforeEpisode();
        } catch (const std::exception& failure) {
            qInfo("Episode interstitial failed: %s", failure.what());
            co_return QVariant(false);
        }
        co_return QVariant(true);
    }
    if (method == player::NativePlayerChannel::kPipSplitCommitted) co_return QVariant(false);
    throw player::NativePlayerChannel::notImplemented(method);
}

// ---------------------------------------------------------------- teardown

void AnimeWatchTabState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Its view is being torn down: what the tab still has running (loads,
    // a switch, frame callbacks) notifies nobody.
    blockSignals(true);
    // 1. A pending lifecycle reaction finds itself overtaken.
    ++f_.lifecycleGeneration;
    // 2. Out of the registry (and no longer mounted for what follows).
    f_.isClosing = true;
    _unregisterMounted();
    // 3, 4. The list positions arrive through the view, which checks the
    // mount; the lifecycle is no longer followed.
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    // 5, 6. The overlay's timers, the paced workers and the pending seek.
    controlsHideTimer_.stop();
    if (pacer_) {
        pacer_->cancelTimers();
        pacer_->clearPendingValues();
        pacer_->clearPendingSeek();
    }
    // 7. The last save: only the stores, from values, after the tab is gone.
    if (const std::shared_ptr<player::EpisodeVideoController> controller = f_.controller;
        controller && controller->value().isInitialized && !f_.progressCleared && f_.currentEpisode) {
        const int index = currentEpisodeIndex();
        if (index >= 0) {
            ClosingSave save;
            save.title = anime();
            save.index = index;
            save.number = (f_.currentEpisodeNumber ? f_.currentEpisodeNumber : model_.episodeNumberAt(index)).value_or(0);
            save.episodeTitle = f_.currentEpisode->title;
            save.positionKey = _lastPositionKey(animeId(), index);
            save.seconds = std::max<qint64>(
                0, std::chrono::duration_cast<std::chrono::seconds>(controller->value().position).count());
            save.durationSeconds = std::max<qint64>(
                0, std::chrono::duration_cast<std::chrono::seconds>(controller->value().duration).count());
            save.offline = offlineMode_;
            launch([save]() -> Task<void> { co_await async::ignoringFailure(writeClosingSave(save)); });
        }
    }
    // 8, 9, 11. The progress, sleep, countdown, watchdog and pointer timers
    // (the sleep timer without its notice).
    _cancelSleepTimer();
    if (supervision_) supervisor().stopAll();
    // 10. Presence: the server hears once that the viewer left.
    _stopWatchPresence();
    pointerSettleTimer_.stop();
    downloadedRefreshTimer_.stop();
    // 12. The media full-screen token.
    _releaseMediaFullscreen();
    // 13. The desktop leaves the compact player mode the tab asked for, or
    // that the window is in: a compact window without its player stays empty.
    if (const auto& leave = AnimeWatchTabHooks::instance().leaveCompactPlayerMode) {
        leave(*this);
    } else if (std::exchange(compactPlayerRequested_, false) || DesktopWindowService::instance().isCompactPlayerMode()) {
        // The window outlives the tab; nothing of the tab is touched after.
        if (const auto& exit = AnimeWatchTabHooks::instance().exitCompactPlayerMode) (void)exit(*this);
        else (void)DesktopWindowService::instance().exitCompactPlayerMode();
    }
    // 15. The download queue's notices.
    disconnect(&EpisodeDownloadQueue::instance(), nullptr, this, nullptr);
    // 16, 17. The controller: detached first, then disposed on its own.
    if (supervision_) supervisor().detachControllerListener();
    QObject::disconnect(f_.offlineControllerListener);
    if (std::shared_ptr<player::EpisodeVideoController> controller = std::exchange(f_.controller, nullptr)) {
        // Its surface may still be on screen: gone a frame later, errors ignored.
        QPointer<QQuickWindow> window = view_ ? view_->window() : nullptr;
        launch([controller, window]() -> Task<void> {
            co_await async::ignoringFailure(player::disposeController(
                controller, /*installed=*/true, [window] { return player::untilFrameEnd(window); }));
        });
    }
    // 18. Only this tab's hold of the wake lock goes.
    if (keepAwakeApplied_.value_or(false) || keepAwakePending_.value_or(false)) {
        const void* owner = this;
        launch([owner]() -> Task<void> {
            co_await async::ignoringFailure(ScreenWakeLock::instance().holdFor(owner, false));
        });
    }
}

}  // namespace quorvinel::watch
