#pragma once

// The TV built-in player: plays the episodes of one title with the remote.
// It keeps its rail of playable episodes, starts one episode at a time (ad
// break, mirror probe, quality options, start position) in the platform
// player, falls back to a lower quality and then to the other mirrors,
// saves the position every 15 s, counts down to the next episode, coalesces
// seek presses and answers the native player's calls on "anime_app/player".
// The members keep the screen's operation names; they are split over
// tv_player_*.cpp by concern.

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/net/connectivity_monitor.h"  // AppLifecycleState
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"
#include "player/engine/episode_video_controller.h"
#include "player/opening/platform_attempts.h"
#include "player/sources/playback_mirror_state.h"
#include "player/sources/source_cache.h"
#include "shell/watch/watch_timer.h"
#include "tv/player/tv_episode_rail.h"
#include "tv/player/tv_quality_options.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace quorvinel::tv {

// What the screen reaches outside itself; every member left empty is the
// app's own.
struct TvPlayerServices {
    using Controller = std::shared_ptr<player::EpisodeVideoController>;
    // The platform player's controller for a network URL, initialised within
    // 12 s; `check` throws once the start is stale.
    std::function<Task<Controller>(QString url, HttpHeaders headers, player::OpenCheck check)> openController;
    // The mirror probe, the quality options (as menu entries) and the warm-up.
    std::shared_ptr<player::SourceResolution> resolution;
    std::function<Task<bool>(QObject* screen)> showAdBreak;
    std::function<Task<std::vector<RecentlyViewedEntry>>()> recentEntries;
    std::function<Task<std::optional<qint64>>(AnimeDetails, RecentlyViewedEntry)> resumePosition;
    std::function<Task<std::optional<qint64>>(qint64 animeId, int sourceIndex)> storedProgress;
    std::function<Task<void>(AnimeDetails, qint64 sourceIndex, QString episodeTitle, qint64 seconds)> recordPosition;
    // The native TV player's launch hook; none on this platform.
    std::function<Task<void>(QString url, HttpHeaders headers, qint64 startMs)> openNativePlayer;
    // tv_player_mode; none: AppSettings.
    std::function<QString()> playerMode;
};

struct TvProgressSnapshot {
    int episodeIndex = 0;
    QString episodeTitle;
    qint64 positionSeconds = 0;
};

struct TvNextEpisodeCountdown {
    int finishedIndex = -1;
    int nextIndex = -1;
    std::chrono::steady_clock::time_point startedAt;
    int secondsLeft = 5;
    friend bool operator==(const TvNextEpisodeCountdown&, const TvNextEpisodeCountdown&) = default;
};

// The named values of a start.
struct TvStartOptions {
    // Reuse a running start's generation (the fallbacks).
    std::optional<int> generation;
    std::optional<TvQualityOption> preferredQuality;
    std::optional<int> preferredMirror;
    QSet<int> excludedMirrors;
    bool resetFallbacks = true;
    bool allowFallback = true;
};

class TvBuiltInPlayerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY changed)
    Q_PROPERTY(QVariant initialEpisodeIndex READ initialEpisodeIndexValue WRITE setInitialEpisodeIndexValue NOTIFY changed)
    Q_PROPERTY(QVariant startPositionSeconds READ startPositionSecondsValue WRITE setStartPositionSecondsValue NOTIFY changed)
    Q_PROPERTY(bool offlineMode READ offlineMode WRITE setOfflineMode NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)

    Q_PROPERTY(QString animeTitle READ animeTitle NOTIFY changed)
    Q_PROPERTY(QStringList episodeLabels READ episodeLabels NOTIFY changed)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY changed)
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY changed)
    Q_PROPERTY(QObject* controller READ controllerObject NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QStringList qualityLabels READ qualityLabels NOTIFY changed)
    Q_PROPERTY(QString selectedQualityLabel READ selectedQualityLabel NOTIFY changed)
    Q_PROPERTY(int selectedQualityIndex READ selectedQualityIndex NOTIFY changed)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY changed)
    Q_PROPERTY(int countdownSecondsLeft READ countdownSecondsLeft NOTIFY changed)
    Q_PROPERTY(QString seekBadgeText READ seekBadgeText NOTIFY changed)
    Q_PROPERTY(double positionMs READ positionMsValue NOTIFY changed)
    Q_PROPERTY(double durationMs READ durationMsValue NOTIFY changed)
    // The views' readings (tv_player_screen_view.cpp).
    Q_PROPERTY(QString posterUrl READ posterUrl NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QStringList episodeNumberLabels READ episodeNumberLabels NOTIFY changed)
    Q_PROPERTY(QStringList episodeTitles READ episodeTitles NOTIFY changed)
    Q_PROPERTY(int episodeCount READ episodeCount NOTIFY changed)
    Q_PROPERTY(bool controllerReady READ controllerReady NOTIFY changed)
    Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY changed)
    Q_PROPERTY(bool seekBadgeForward READ seekBadgeForward NOTIFY changed)
    Q_PROPERTY(QString qualityButtonLabel READ qualityButtonLabel NOTIFY changed)
    Q_PROPERTY(int qualityCount READ qualityCount NOTIFY changed)
    Q_PROPERTY(bool countdownActive READ countdownActive NOTIFY changed)
    Q_PROPERTY(int countdownFinishedIndex READ countdownFinishedIndex NOTIFY changed)
    Q_PROPERTY(int countdownNextIndex READ countdownNextIndex NOTIFY changed)
    Q_PROPERTY(double countdownStartedAtMs READ countdownStartedAtMs NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText NOTIFY changed)
    Q_PROPERTY(int searchResultIndex READ searchResultIndexValue NOTIFY changed)

public:
    using Controller = std::shared_ptr<player::EpisodeVideoController>;

    static constexpr std::chrono::milliseconds kControlsHide{6000};
    static constexpr std::chrono::milliseconds kWakeLockThrottle{2000};
    static constexpr std::chrono::milliseconds kPositionRefresh{260};
    static constexpr std::chrono::milliseconds kPlatformReady{12000};
    static constexpr std::chrono::milliseconds kProbeTimeout{5000};
    static constexpr std::chrono::milliseconds kProgressInterval{15000};
    static constexpr std::chrono::milliseconds kCountdownTick{200};
    static constexpr std::chrono::milliseconds kSeekApplyDelay{220};
    static constexpr std::chrono::milliseconds kSeekBadgeLife{850};
    static constexpr qint64 kMaxStoredSeconds = 86400;

    explicit TvBuiltInPlayerScreenState(QObject* parent = nullptr);
    ~TvBuiltInPlayerScreenState() override;

    void setServices(TvPlayerServices services);

    // What the screen is given.
    void setAnime(AnimeDetails anime);
    void setInitialEpisodeIndex(std::optional<int> index);
    void setStartPositionSeconds(std::optional<int> seconds);
    void setOfflineMode(bool offline);
    const AnimeDetails& anime() const { return anime_; }

    // Initialisation and disposal in the screen's order; the first-frame
    // start runs after the view's next frame (a zero delay without a view).
    Q_INVOKABLE void initialize();
    Q_INVOKABLE void dispose();
    bool isMounted() const { return mounted_; }

    // State.
    const TvEpisodeRail& rail() const { return rail_; }
    int currentIndex() const { return currentIndex_; }
    int focusedIndex() const { return focusedIndex_; }
    std::optional<int> initialStartSeconds() const { return initialStartSeconds_; }
    const Controller& controller() const { return controller_; }
    bool loading() const { return loading_; }
    bool playing() const { return playing_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    bool hasError() const { return errorText_.has_value(); }
    const QList<TvQualityOption>& qualities() const { return qualities_; }
    const std::optional<TvQualityOption>& selectedQuality() const { return selectedQuality_; }
    const std::optional<QString>& currentMediaUrl() const { return mirrors_.currentSourceUrl; }
    const QSet<int>& triedMirrors() const { return mirrors_.triedMirrors; }
    bool controlsVisible() const { return controlsVisible_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    bool wakeLockHeld() const { return wakeLockHeld_; }
    const std::optional<TvNextEpisodeCountdown>& nextEpisodeCountdown() const { return countdown_; }
    const std::optional<QString>& seekBadge() const { return seekBadgeText_; }
    bool seekBadgeForward() const { return seekBadgeForward_; }
    int startGeneration() const { return startGeneration_; }
    player::PlayerSourceCache& sourceCache() { return *sourceCache_; }
    // Every rebuild of the views, counted (a test reads how often one came).
    int rebuildCount() const { return rebuilds_; }

    // Lifecycle and screen.
    Task<void> _resolveInitialEpisode();
    Task<void> _startInitialEpisode();
    void _onAppLifecycleChanged(AppLifecycleState state);
    bool _wantsWakeLock() const;
    void _syncWakeLock(bool force = false);
    void _syncWakeLockThrottled(bool force = false);
    Q_INVOKABLE void _showControls();

    // Episode start.
    using StartOptions = TvStartOptions;
    Task<bool> _startEpisode(int index, bool autoplay, std::optional<int> startSeconds = std::nullopt,
                             StartOptions options = {});
    bool _isCurrentStart(int generation) const;
    Task<int> _resolveStartSeconds(int index, std::optional<int> explicitSeconds);
    static QString _startErrorText(std::exception_ptr failure);

    // Quality.
    std::optional<TvQualityOption> _chooseQuality(const QList<TvQualityOption>& options,
                                                  const std::optional<TvQualityOption>& preferred) const;
    // The views' quality dialog: given the options, answers the picked one.
    using QualityPicker = std::function<Task<std::optional<TvQualityOption>>(QList<TvQualityOption>,
                                                                             std::optional<TvQualityOption>)>;
    void setQualityPicker(QualityPicker picker) { qualityPicker_ = std::move(picker); }
    Task<void> _openQualityMenu();
    // The dialog's answer: plays the picked option from the current position.
    Task<void> applyPickedQuality(TvQualityOption picked);
    Q_INVOKABLE void chooseQuality(int optionIndex);

    // Progress and countdown.
    std::optional<TvProgressSnapshot> _takeProgressSnapshot() const;
    Task<void> _saveProgress(bool waitForRunning = true);
    void _startNextEpisodeCountdown(int finished, int next);
    void _cancelNextEpisodeCountdown(bool rebuild);
    Task<void> _finishNextEpisodeCountdown(int generation);
    Q_INVOKABLE void playNextNow();
    Q_INVOKABLE void replayCurrentEpisode();
    Q_INVOKABLE void playEpisodeBeforeFinished();
    Task<void> _playNextNow();
    Task<void> _replayCurrentEpisode();
    Task<void> _playEpisodeBeforeFinished();

    // Transport.
    Task<void> _togglePlayPause();
    Task<void> _seekBy(int seconds);
    void _resetSeekState();
    Task<void> _playNextEpisode();
    Task<void> _playPreviousEpisode();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void seekBy(int seconds);
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void playPreviousEpisode();
    Q_INVOKABLE void playEpisode(int railIndex);

    // The native player channel.
    Task<QVariant> _onNativeCall(QString method, QVariant arguments);
    bool _useNativePlayer() const;
    QString channelOwnerKey() const;

    // Views, number search and full screen (tv_player_screen_view.cpp).
    Q_INVOKABLE QString episodeTitleAt(int railIndex) const;
    Q_INVOKABLE void setFocusedIndex(int railIndex);
    Q_INVOKABLE void _onSearchChanged(const QString& text);
    Q_INVOKABLE void _clearSearch() { _onSearchChanged(QString()); }
    std::optional<int> _findEpisodeBySearch(const QString& text) const;
    const std::optional<int>& searchResultIndex() const { return searchResultIndex_; }
    // The state's half of submitting: plays the found episode from its
    // stored progress (true), else tells that none matched.
    bool submitSearchResult();
    // Switches the mode; true when it entered full screen. Nothing unmounted.
    bool _toggleFullscreen();
    void _acquireFullscreenToken();
    void _releaseFullscreenToken();
    std::optional<int> fullscreenToken() const { return fullscreenToken_; }
    // The back key in full screen: windowed again, focus left alone.
    void leaveFullscreenByBack();
    int _currentPositionSeconds() const;
    // The error view's retry: the current episode again at the same place.
    Q_INVOKABLE void retry();
    void runAfterNextFrame(std::function<void()> fn) { afterNextFrame(std::move(fn)); }

    // QML.
    QVariant animeValue() const;
    void setAnimeValue(const QVariant& value);
    QVariant initialEpisodeIndexValue() const;
    void setInitialEpisodeIndexValue(const QVariant& value);
    QVariant startPositionSecondsValue() const;
    void setStartPositionSecondsValue(const QVariant& value);
    bool offlineMode() const { return offlineMode_; }
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QString animeTitle() const { return anime_.title(); }
    QStringList episodeLabels() const;
    QObject* controllerObject() const { return controller_.get(); }
    QStringList qualityLabels() const;
    QString selectedQualityLabel() const { return selectedQuality_ ? selectedQuality_->label : QString(); }
    // The option playing now, found by its address; -1 for none.
    int selectedQualityIndex() const;
    int countdownSecondsLeft() const { return countdown_ ? countdown_->secondsLeft : 0; }
    QString seekBadgeText() const { return seekBadgeText_.value_or(QString()); }
    qint64 positionMs() const;
    qint64 durationMs() const;
    double positionMsValue() const { return double(positionMs()); }
    double durationMsValue() const { return double(durationMs()); }
    QString posterUrl() const { return anime_.poster().value_or(QString()); }
    QString subtitle() const;
    QStringList episodeNumberLabels() const;
    QStringList episodeTitles() const;
    int episodeCount() const { return rail_.count(); }
    bool controllerReady() const { return controller_ && controller_->value().isInitialized; }
    QString qualityButtonLabel() const;
    int qualityCount() const { return int(qualities_.size()); }
    bool countdownActive() const { return countdown_.has_value(); }
    int countdownFinishedIndex() const { return countdown_ ? countdown_->finishedIndex : -1; }
    int countdownNextIndex() const { return countdown_ ? countdown_->nextIndex : -1; }
    double countdownStartedAtMs() const;
    QString searchText() const { return searchText_; }
    int searchResultIndexValue() const { return searchResultIndex_.value_or(-1); }

signals:
    void changed();
    // A toast for the view ("Серия завершена.").
    void toastShown(const QString& text);
    // The typed number found this rail index: the rail scrolls to it.
    void railScrollRequested(int index);
    // The first episode is about to start: its card takes the focus.
    void episodeFocusRequested(int index);

private:
    struct Fallback {
        bool autoplay = true;
        std::optional<TvQualityOption> failedOption;
        QString text;
        int index = 0;
        std::optional<int> start;
        int generation = 0;
        std::optional<TvQualityOption> preferredOption;
        QList<TvQualityOption> options;
        QString link;
    };

    void rebuild();
    void showToast(const QString& text);
    void afterNextFrame(std::function<void()> fn);
    void holdWakeLock(bool keepOn);
    TvPlayerServices& services() { return services_; }

    // Start.
    Task<void> _disposeController(Controller controller);
    QString _mediaUrlFor(const QString& link, std::optional<int> preferredMirror) const;
    void _rememberMediaUrl(const QString& url);
    void _revealStartedEpisode(int index, int generation);
    void _resetFallbackState();
    void _onControllerChanged(int generation, std::weak_ptr<player::EpisodeVideoController> source,
                              std::optional<TvQualityOption> chosen, QList<TvQualityOption> options,
                              QString playUrl, QString link, int index);
    void _refreshPositionThrottled();
    Task<bool> _tryFallbacks(Fallback fallback);
    Task<bool> _tryLowerQuality(Fallback fallback);
    Task<bool> _tryOtherMirrors(Fallback fallback);
    Task<QList<TvQualityOption>> loadOptions(QString media);
    Task<Controller> openController(QString url, HttpHeaders headers, int generation);

    // Progress.
    void _startProgressTimer();
    Task<void> _flushProgressSnapshots();
    Task<void> _onEpisodeCompleted();
    void _onCountdownTick(int finished, int generation, int next, std::chrono::steady_clock::time_point startedAt);

    // Transport.
    Task<void> _runSeekWorker(Controller controller, int generation);
    void _showSeekBadge(int seconds);

    TvPlayerServices services_;
    std::unique_ptr<player::PlayerSourceCache> sourceCache_;
    QualityPicker qualityPicker_;
    QPointer<QQuickItem> view_;

    AnimeDetails anime_;
    std::optional<int> initialEpisodeIndex_;
    std::optional<int> startPositionSeconds_;
    bool offlineMode_ = false;
    bool initialized_ = false;
    bool mounted_ = false;
    int rebuilds_ = 0;

    TvEpisodeRail rail_;
    int currentIndex_ = 0;
    int focusedIndex_ = 0;
    std::optional<int> initialStartSeconds_;

    Controller controller_;
    bool loading_ = false;
    bool playing_ = false;
    std::optional<QString> errorText_;
    QList<TvQualityOption> qualities_;
    std::optional<TvQualityOption> selectedQuality_;
    // _currentMediaUrl, _triedMirrors and _mirrorFallbackRunning.
    player::PlaybackMirrorState mirrors_;
    bool qualityFallbackRunning_ = false;
    bool completionHandled_ = false;

    int startGeneration_ = 0;
    int countdownGeneration_ = 0;
    int seekGeneration_ = 0;

    std::optional<TvProgressSnapshot> pendingSnapshot_;
    std::optional<Task<void>> runningSave_;
    int saveSerial_ = 0;
    PeriodicTimer progressTimer_;
    std::optional<TvNextEpisodeCountdown> countdown_;
    PeriodicTimer countdownTimer_;

    std::optional<player::Micros> pendingSeekTarget_;
    std::optional<player::Micros> activeSeekTarget_;
    watch::WatchTimer seekDebounceTimer_;
    watch::WatchTimer seekBadgeTimer_;
    bool seekWorkerRunning_ = false;
    bool resumeAfterSeek_ = false;
    int accumulatedSeekSeconds_ = 0;
    std::optional<QString> seekBadgeText_;
    bool seekBadgeForward_ = false;

    bool controlsVisible_ = true;
    watch::WatchTimer controlsHideTimer_;
    bool fullscreen_ = false;
    std::optional<int> fullscreenToken_;
    QString searchText_;
    std::optional<int> searchResultIndex_;
    bool wakeLockHeld_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastWakeLockSyncAt_;
    std::optional<std::chrono::steady_clock::time_point> lastPositionRefreshAt_;
};

}  // namespace quorvinel::tv
