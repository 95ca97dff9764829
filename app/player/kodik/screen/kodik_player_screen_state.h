#pragma once

// The state of the voice-over player screen: the screen's arguments and
// marks, its URL rules and playlist, the page it builds around the player
// frame and the calls into that page through the web host; the page's
// messages, the progress poll and saves, episode switches with auto-next,
// and the playback commands (each concern in its own source file).
//
// Calls into the page never fail: a missing web host, a time-out or a script
// error gives each call's fallback. After every wait the state checks that
// it still lives.
//
// UI thread only.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/json.h"
#include "player/kodik/kodik_player_screen_arguments.h"
#include "player/kodik/kodik_player_url_rules.h"
#include "player/kodik/kodik_playlist_item.h"
#include "player/kodik/screen/kodik_playlist_scroll_view.h"
#include "player/kodik/screen/kodik_screen_timer.h"
#include "player/kodik/web/kodik_web_host.h"
#include "player/kodik/web/kodik_web_view_platform.h"

#include "core/net/connectivity_monitor.h"
#include "core/progress/kodik_watch_progress_store.h"

#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QUrl>

#include <functional>
#include <memory>

#include <chrono>
#include <optional>

namespace quorvinel {

// The wrapper file and the address the page is loaded under.
struct KodikWrapperPage {
    QString hostName;
    QString folder;
    QUrl url;
};

class KodikPlayerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY changed)
    Q_PROPERTY(bool pageFailed READ pageFailed NOTIFY changed)
    Q_PROPERTY(QString pageError READ pageError NOTIFY changed)
    Q_PROPERTY(QString pageErrorText READ pageErrorText NOTIFY changed)
    Q_PROPERTY(bool pageReady READ pageReady NOTIFY changed)
    Q_PROPERTY(bool started READ started NOTIFY changed)
    Q_PROPERTY(bool tv READ isTv NOTIFY changed)
    Q_PROPERTY(bool iframeFocusMode READ iframeFocusMode NOTIFY changed)
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY changed)
    Q_PROPERTY(bool resizeDim READ resizeDim NOTIFY changed)
    Q_PROPERTY(bool windowFullScreen READ windowFullScreen NOTIFY changed)
    Q_PROPERTY(bool hasWebView READ hasWebView NOTIFY changed)
    Q_PROPERTY(int scaleMode READ scaleMode WRITE setScaleMode NOTIFY changed)
    Q_PROPERTY(bool closeButtonFocused READ closeButtonFocused WRITE setCloseButtonFocused NOTIFY changed)
    Q_PROPERTY(bool closeButtonFocusable READ closeButtonFocusable NOTIFY changed)
    Q_PROPERTY(bool overlayControlFocused MEMBER overlayControlFocused_)
    Q_PROPERTY(bool pointerOverEpisodePanel MEMBER pointerOverEpisodePanel_ NOTIFY changed)
    Q_PROPERTY(bool seekDragging MEMBER seekDragging_)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool playing READ playing NOTIFY changed)
    Q_PROPERTY(bool ended READ ended NOTIFY changed)
    Q_PROPERTY(qint64 positionSeconds READ positionSeconds NOTIFY changed)
    Q_PROPERTY(qint64 durationSeconds READ durationSeconds NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY changed)
    Q_PROPERTY(double playbackRate READ playbackRate NOTIFY changed)
    Q_PROPERTY(QString seekBadgeText READ seekBadgeText NOTIFY changed)
    Q_PROPERTY(bool seekBadgeForward READ seekBadgeForward NOTIFY changed)
    Q_PROPERTY(bool switching READ switching NOTIFY changed)
    // The controls, the pickers and the episode panel.
    Q_PROPERTY(bool hasTranslation READ hasTranslation NOTIFY changed)
    Q_PROPERTY(bool hasPlaylist READ hasPlaylist NOTIFY changed)
    Q_PROPERTY(bool episodeListOpen READ episodeListOpen NOTIFY changed)
    Q_PROPERTY(bool autoNext READ autoNext NOTIFY changed)
    Q_PROPERTY(QString qualityLabel READ currentQualityLabel NOTIFY changed)
    Q_PROPERTY(QString playbackRateLabel READ playbackRateLabel NOTIFY changed)
    Q_PROPERTY(QString scaleModeLabel READ scaleModeLabel NOTIFY changed)
    Q_PROPERTY(QString scaleModeIcon READ scaleModeIcon NOTIFY changed)
    Q_PROPERTY(QString tvHeadline READ tvHeadline NOTIFY changed)
    Q_PROPERTY(bool canStepPrevious READ canStepPrevious NOTIFY changed)
    Q_PROPERTY(bool canStepNext READ canStepNext NOTIFY changed)
    Q_PROPERTY(QVariantList tvFocusable READ tvFocusable NOTIFY changed)
    Q_PROPERTY(QVariantMap tvSlider READ tvSlider NOTIFY changed)
    Q_PROPERTY(QVariantMap barSlider READ barSlider NOTIFY changed)
    Q_PROPERTY(bool muted READ muted NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY changed)
    Q_PROPERTY(int filteredCount READ filteredCount NOTIFY changed)
    Q_PROPERTY(QString panelTitle READ panelTitle NOTIFY changed)
    Q_PROPERTY(bool panelSubtitles READ panelSubtitles NOTIFY changed)
    Q_PROPERTY(QString episodeCountText READ episodeCountText NOTIFY changed)
    Q_PROPERTY(QString sheet READ sheet NOTIFY changed)
    Q_PROPERTY(QString sheetQuality READ sheetQuality NOTIFY changed)
    Q_PROPERTY(QStringList qualityOptions READ qualityOptions NOTIFY changed)
    Q_PROPERTY(QVariantList speedChoices READ speedChoices NOTIFY changed)
    // The top bar, the navigator and the window modes.
    Q_PROPERTY(bool compactMode READ compactMode NOTIFY changed)
    Q_PROPERTY(QString episodeLabel READ episodeLabel NOTIFY changed)
    Q_PROPERTY(bool hasEpisodeNavigation READ hasEpisodeNavigation NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kPageCallTimeout{850};
    static constexpr std::chrono::milliseconds kStopTimeout{650};
    static constexpr std::chrono::seconds kPositionHold{24};
    static constexpr int kMaxSnapshotLength = 98'304;

    // The last host hotkey the screen itself handled.
    struct NativeHotkeyNote {
        QString action;
        QString valueText;
        std::optional<std::chrono::steady_clock::time_point> at;
    };

    // Timers the screen owns; other parts of the screen start them.
    struct Timers {
        KodikScreenTimer hide;       // 5 s overlay hide
        PeriodicTimer poll;          // 12 s position poll
        KodikScreenTimer autoNext;   // 650 ms
        KodikScreenTimer adEnd;
        KodikScreenTimer adTimeout;
        KodikScreenTimer resizeDim;    // 220 ms
        KodikScreenTimer relativeSeek;
        KodikScreenTimer seekBubble;
    };

    // The video scale modes, in this order.
    enum ScaleMode { ScaleNormal = 0, ScaleZoom = 1, ScaleStretch = 2 };
    Q_ENUM(ScaleMode)

    static constexpr std::chrono::seconds kOverlayHide{5};
    static constexpr std::chrono::milliseconds kResizeDim{220};
    static constexpr std::chrono::milliseconds kTeardownSave{700};
    static constexpr std::chrono::milliseconds kTeardownStop{900};
    static constexpr std::chrono::seconds kUnmuteWindow{8};
    static constexpr std::chrono::seconds kOutsideActivation{4};
    static constexpr int kMaxPageMessageLength = 256 * 1024;
    static constexpr std::chrono::seconds kPollInterval{12};
    static constexpr std::chrono::seconds kPageAlive{15};
    static constexpr std::chrono::milliseconds kFlushTimeout{2100};
    static constexpr std::chrono::milliseconds kBusySaveTimeout{700};
    static constexpr std::chrono::seconds kPendingSwitch{12};
    static constexpr std::chrono::milliseconds kAutoNextDelay{650};
    static constexpr std::chrono::seconds kQualityHold{12};
    static constexpr std::chrono::seconds kAdTimeout{45};
    static constexpr std::chrono::milliseconds kAdEndDelay{1200};
    static constexpr std::chrono::milliseconds kPlayIntentWindow{6500};
    static constexpr std::chrono::milliseconds kGrowthWindow{4200};
    static constexpr std::chrono::milliseconds kEventRebuildInterval{5000};
    // Page reports past these are not episodes or seasons of any catalog.
    static constexpr qint64 kMaxReportedEpisode = 10'000;
    static constexpr qint64 kMaxReportedSeason = 1'000;
    // A page hotkey sequence above this would shut out every later hotkey.
    static constexpr qint64 kMaxHotkeySequence = qint64(1) << 31;

    using TimePoint = std::chrono::steady_clock::time_point;

    // The values of the last progress save; numbers are -1 when none.
    struct SavedProgress {
        qint64 position = -1;
        qint64 duration = -1;
        qint64 episode = -1;
        qint64 season = -1;
        qint64 translationId = -1;
        QString translationTitle;
        QString iframeUrl;
        QString snapshot;
        bool ended = false;
        bool operator==(const SavedProgress&) const = default;
    };

    explicit KodikPlayerScreenState(KodikPlayerScreenArguments arguments, QObject* parent = nullptr);
    // For the view: the arguments come through configure() before mount().
    explicit KodikPlayerScreenState(QObject* parent = nullptr);
    // The screen's arguments from the view: playerUrl, title, animeId,
    // startFromBeginning, startPositionSeconds, episode, season,
    // translationId, translationTitle, storageSnapshot, lockTranslation,
    // episodeTitle, screenshotUrl, posterUrl, sourceLink; or all of them
    // whole under kKodikScreenArgumentsKey. Once mounted only a new
    // voice-over catalogue is taken (takeTranslation).
    Q_INVOKABLE void configure(const QVariantMap& arguments);
    // A catalogue other than the one held replaces it, and the flat playlist
    // is built again from it; the same one changes nothing.
    void takeTranslation(std::optional<KodikTranslation> translation);
    ~KodikPlayerScreenState() override;

    const KodikPlayerScreenArguments& arguments() const { return arguments_; }

    // ---- lifecycle ----------------------------------------------------------
    // The web view source; none: every preparation fails with a load error.
    void setPlatform(KodikWebViewPlatform* platform) { platform_ = platform; }
    // Where the view shows (a Qt Quick item of the screen).
    Q_INVOKABLE void setSurface(QObject* surface);
    // The screen is built: lifecycle observer, the start-up loads, the
    // media full-screen token, the orientation, then (its first
    // dependencies) the page.
    Q_INVOKABLE void mount(bool tv);
    // After the screen's first frame.
    Q_INVOKABLE void firstFrame();
    // The screen goes: timers stop, the page is paused and blanked by a
    // view that outlives the state briefly, every hold is given back.
    Q_INVOKABLE void dispose();
    bool mounted() const { return mounted_ && !disposed_; }
    // The window's size or state changed.
    Q_INVOKABLE void windowMetricsChanged();
    // The retry control.
    Q_INVOKABLE void retry() { buildKodikPlayerHtml(); }
    Q_INVOKABLE void applyOverlayMode();
    Q_INVOKABLE void armOverlayHideTimer();
    Q_INVOKABLE void searchFocusChanged(bool focused);
    // The iframe focus mode (the advertisement handling sets it).
    void setIframeFocusMode(bool on);
    void onAppLifecycle(int generation, AppLifecycleState state);
    void appLifecycleChanged(AppLifecycleState state);
    void scheduleStagedRelayout();
    Task<void> syncWindowFullScreen();
    void applyOrientationPolicy();
    void teardownPlayback();
    void releaseOrientation();
    Task<void> loadInitialState();
    // Opens a URL the page or the view led outside: http(s) only, one at a
    // time, and only for a real input event on the view.
    Task<void> openExternalUrl(QString url);
    // The page ready (the top document's navigation completed).
    void onLoadingState(KodikWebHost::LoadState state, const QString& errorName);
    Task<void> resumeThenStartPolling();
    // Writes the wrapper file and gives its address.
    KodikWrapperPage writeWrapperPage(const QString& pageHtml, const QString& playerUrl);
    static QString wrapperFolder();
    // https://<host>/kodik_player.html?v=<now in ms>
    static QUrl wrapperUrlFor(const QString& hostName);

    QString title() const { return arguments_.title; }
    // The error text as shown (translated).
    QString pageErrorText() const;
    // The zoom mode's factor for a box.
    Q_INVOKABLE static double zoomScale(double width, double height);
    bool started() const { return started_; }
    bool iframeFocusMode() const { return iframeFocusMode_; }
    int layoutRevision() const { return layoutRevision_; }
    bool resizeDim() const { return resizeDim_; }
    bool windowFullScreen() const { return windowFullScreen_; }
    bool hasWebView() const { return !webHost_.isNull(); }
    int scaleMode() const { return scaleMode_; }
    void setScaleMode(int mode);
    bool closeButtonFocused() const { return closeButtonFocused_; }
    void setCloseButtonFocused(bool focused);
    bool closeButtonFocusable() const { return closeButtonFocusable_; }
    bool autoNext() const { return autoNext_; }
    const QList<KodikWatchProgress>& titleProgress() const { return titleProgress_; }
    std::optional<std::chrono::steady_clock::time_point> unmuteWindowEnd() const { return unmuteWindowEnd_; }
    int lifecycleGeneration() const { return lifecycleGeneration_; }
    AppLifecycleState lifecycleState() const { return lifecycleState_; }
    std::optional<int> mediaFullscreenToken() const { return mediaFullscreenToken_; }
    bool holdsLandscapeScope() const { return landscapeScopeId_.has_value(); }
    bool orientationReleased() const { return orientationReleased_; }
    bool openingExternalUrl() const { return openingExternalUrl_; }
    const QString& restoreKey() const { return restoreKey_; }
    int pageMessages() const { return pageMessages_; }

    // ---- inputs and marks ---------------------------------------------------
    bool isTv() const { return isTv_; }
    void setTv(bool tv) { isTv_ = tv; }
    qint64 positionSeconds() const { return positionSeconds_; }
    qint64 durationSeconds() const { return durationSeconds_; }
    std::optional<qint64> episode() const { return episode_; }
    std::optional<qint64> season() const { return season_; }
    std::optional<qint64> translationId() const { return translationId_; }
    const QString& translationTitle() const { return translationTitle_; }
    double volume() const { return volume_; }
    double lastAudibleVolume() const { return lastAudibleVolume_; }
    // The volume to restore: the current one when audible, else the last
    // audible one (both 0.05..1), else 1.
    double effectiveVolume() const;
    std::optional<std::chrono::steady_clock::time_point> positionHoldEnd() const { return positionHoldEnd_; }
    bool playIntent() const { return playIntent_; }
    bool controlsVisible() const { return controlsVisible_; }

    // ---- URL rules and playlist ---------------------------------------------
    KodikPlayerUrlRules urlRules() const;
    const QList<KodikPlaylistItem>& playlistEpisodes() const { return playlist_; }
    // The URL the page frames first (of the screen's player link).
    QString initialPlayerUrl() const;

    // ---- page state ---------------------------------------------------------
    KodikWebHost* webHost() const { return webHost_; }
    void setWebHost(KodikWebHost* host) { webHost_ = host; }
    bool pageFailed() const { return pageFailed_; }
    const QString& pageError() const { return pageError_; }
    bool pageReady() const { return pageReady_; }
    bool tornDown() const { return tornDown_; }
    bool initialResumeApplied() const { return initialResumeApplied_; }
    bool audioBusy() const { return audioBusy_; }
    qint64 lastPageHotkeySequence() const { return lastPageHotkeySequence_; }
    const NativeHotkeyNote& nativeHotkey() const { return nativeHotkey_; }
    Timers& timers() { return timers_; }

    // ---- the page -----------------------------------------------------------
    // Resets the page-bound members, assembles the page and hands it to the
    // web view host. A player URL the page may not frame fails the
    // preparation with a load error instead.
    void buildKodikPlayerHtml();
    // Shows the load-error state: timers stop, the controls stay.
    void showLoadError(const QString& message);

    // Points the frame at `episode` of the item; none on a time-out, false
    // on a failure or without a web view.
    Task<std::optional<bool>> loadEpisodeInPage(KodikPlaylistItem item, qint64 episode, qint64 seconds,
                                                bool forceReload = false);
    // One player command; `extra` is an object whose members go first.
    Task<void> sendPageCommand(QString method, Json extra = Json::object(),
                               std::optional<double> volume = std::nullopt);
    // The page's progress record as JSON text, or none.
    Task<std::optional<QString>> readPageProgressState();
    Task<void> focusPlayerFrame();
    // Pauses the player; with `unload` empties it and leaves a black page.
    Task<void> stopPlayback(bool unload = false);
    // The page part of stopPlayback on `host` alone, so it can outlive the state.
    static Task<void> stopPlaybackOn(QPointer<KodikWebHost> host, bool unload, std::chrono::milliseconds timeout);
    // Tells the page where to resume, once per page.
    Task<void> applyInitialResume();
    // Re-sends unmute and volume; a call during a run asks for one more.
    Task<void> ensurePageAudio(int attempts = 4);
    // Re-applies the page's full-window layout (no time limit).
    Task<void> applyPageLayout();

    // The storage snapshot the frame restores.
    Task<QString> savedStorageSnapshot();

    // What a script gave, as text; none for nothing, "null" and "undefined".
    static std::optional<QString> unwrapScriptResult(const std::optional<QVariant>& result);
    // The canonical text of a storage snapshot: a JSON object of at most
    // kMaxSnapshotLength characters, re-encoded; else empty.
    static QString normalizeStorageSnapshot(const Json& value);

    // ---- page messages --------------------------------------------------------
    void onPlayerEvent(const QString& key, const Json& value);
    // Runs `handler`, inside a rebuild when forced or when `minInterval`
    // has passed since the last one; without one while not mounted.
    void rebuildThrottled(const std::function<void()>& handler, bool force, std::chrono::milliseconds minInterval);
    // Seconds of a time message, 0..86400; none without a number.
    static std::optional<qint64> reportedSeconds(const Json& value);
    void applyReportedTime(qint64 seconds, bool impliesPlaying);
    void onPageHotkeyMessage(const Json& value);
    void onAdState(bool started);
    std::optional<TimePoint> lastPageEventAt() const { return lastPageEventAt_; }
    std::optional<TimePoint> lastEventRebuildAt() const { return lastEventRebuildAt_; }
    std::optional<TimePoint> adStartedAt() const { return adStartedAt_; }

    // ---- progress ---------------------------------------------------------------
    Task<void> pollProgress(bool query = false);
    Task<void> applyProgressState(bool query);
    bool inferPlaying(bool ended, qint64 seconds, bool reportedPlaying) const;
    void noteReportedTime(qint64 seconds);
    void markPlayIntent(bool flag);
    bool isWithinUnmuteWindow() const;
    void mergeProgressEntry(const KodikWatchProgress& entry);
    std::optional<KodikWatchProgress> progressSnapshot(const KodikPlaylistItem& item) const;
    QString episodeTitleText() const;
    QString screenshotUrlText() const;
    QString sourceLinkText() const;
    const SavedProgress& lastSaved() const { return lastSaved_; }
    bool pollBusy() const { return pollBusy_; }
    bool pollTimerActive() const { return timers_.poll.isActive(); }

    // ---- playlist and switching -------------------------------------------------
    std::optional<KodikPlaylistItem> playlistEntryFor(std::optional<qint64> episode,
                                                      std::optional<qint64> season) const;
    std::optional<KodikPlaylistItem> currentPlaylistEntry() const;
    std::optional<KodikPlaylistItem> fallbackPlaylistEntry() const;
    static QString playlistItemKey(const KodikPlaylistItem& item);
    void setPendingEpisodeSwitch(const KodikPlaylistItem& item);
    bool hasPendingEpisodeSwitch();
    bool matchesPendingEpisodeSwitch(std::optional<qint64> episode, std::optional<qint64> season);
    // Whether a report of another episode than the pending switch's target
    // must be ignored.
    bool consumePendingEpisodeSwitch(std::optional<qint64> episode, qint64 seconds, std::optional<qint64> season);
    const std::optional<KodikPlaylistItem>& pendingSwitch() const { return pendingSwitch_; }
    Task<void> playPlaylistEpisode(KodikPlaylistItem item, bool fromAutoNext = false);
    Task<void> playEpisodeNumber(qint64 number);
    Task<void> playAdjacentEpisode(int step, std::optional<qint64> originEpisode = std::nullopt,
                                   std::optional<qint64> originSeason = std::nullopt);
    void onEpisodeEnded(std::optional<qint64> episode, std::optional<qint64> season);
    Task<void> setPlaylistAutoNext(bool on);
    void reapplyPlaybackRate();
    bool switching() const { return switching_; }
    const QString& endedKey() const { return endedKey_; }
    int switchGeneration() const { return switchGeneration_; }
    // The episode panel's list; the screen scrolls it to the current item.
    void setPlaylistScrollView(KodikPlaylistScrollView* view) { playlistScrollView_ = view; }

    // ---- playback commands ------------------------------------------------------
    Task<void> togglePlay();
    void seekBy(qint64 seconds);
    Task<void> commitRelativeSeek(int generation);
    Task<void> seekTo(qint64 second);
    Task<void> seekToPercent(double percent);
    // The near-end seek: the duration less 3 s when known, else where it is.
    Task<void> seekNearEnd();
    qint64 clampSeekTarget(qint64 second) const;
    void showSeekBadge(qint64 total);
    void cancelPendingRelativeSeek();
    Task<void> setPlaybackRate(double speed);
    Task<void> openSpeedSheet();
    Task<void> applyQuality(QString label);
    Task<void> openQualitySheet();
    Task<void> setVolume(double volume);
    Task<void> toggleMute();
    Task<void> toggleFullScreen();
    bool playing() const { return playing_; }
    bool ended() const { return ended_; }
    double playbackRate() const { return playbackRate_; }
    QString seekBadgeText() const { return seekBadgeText_.value_or(QString()); }
    bool seekBadgeForward() const { return seekBadgeForward_; }
    std::optional<qint64> pendingSeekTarget() const { return pendingSeekTarget_; }
    const QString& chosenQualityLabel() const { return chosenQualityLabel_; }

    // ---- controls, pickers and the episode panel ------------------------------------
    bool hasTranslation() const { return arguments_.translation.has_value(); }
    bool hasPlaylist() const { return hasTranslation() && !playlist_.isEmpty(); }
    bool episodeListOpen() const { return episodeListOpen_; }
    QString playbackRateLabel() const;
    QString scaleModeLabel() const;
    QString scaleModeIcon() const;
    // Next scale mode (normal, zoom, stretch, normal); only while mounted.
    Q_INVOKABLE void cycleScaleMode();
    // "5 серия • title", "5 серия", "Серия".
    QString currentEpisodeHeadline() const;
    // The TV panel's headline: with a playlist the episode's, else the
    // screen's episode title or "Текущая серия".
    QString tvHeadline() const;
    bool canStepInPlaylist(int step) const;
    bool canStepPrevious() const { return canStepInPlaylist(-1); }
    bool canStepNext() const { return canStepInPlaylist(1); }
    QVariantList tvFocusable() const;
    QVariantMap tvSlider() const;
    QVariantMap barSlider() const;
    bool muted() const { return volume_ <= 0.001; }
    // Where the tools sit and what the bottom bar holds at this size.
    Q_INVOKABLE int toolsPlacement(bool desktop, double width) const;
    Q_INVOKABLE QVariantMap bottomBarLayout(bool desktop, double width) const;
    Q_INVOKABLE static double episodePanelWidth(double width);
    // A playlist, room for the side episode panel at this size, no compact window.
    Q_INVOKABLE bool canShowEpisodePanel(double width, double height) const;
    // The panel is laid out: as above, off TV, outside the frame's focus
    // mode and not in the small-window form.
    Q_INVOKABLE bool hasSidePanel(double width, double height, double top = 0, double bottom = 0) const;
    Q_INVOKABLE void toggleEpisodeList();
    Q_INVOKABLE void hideEpisodeList();
    const QString& searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    // The playlist indexes the search keeps, in order.
    QList<int> filteredPlaylistIndexes() const;
    QList<KodikPlaylistItem> filteredPlaylist() const;
    int filteredCount() const { return int(filteredPlaylistIndexes().size()); }
    // One row of the filtered list: index, key, title, subtitle, icon, flags.
    Q_INVOKABLE QVariantMap episodeRow(int filteredIndex) const;
    QString panelTitle() const;
    bool panelSubtitles() const;
    QString episodeCountText() const;
    Q_INVOKABLE void pointerEnteredPanel();
    Q_INVOKABLE void pointerLeftPanel();
    // The view's list of episodes, scrolled to the current row.
    Q_INVOKABLE void setPlaylistList(QObject* list);
    // The open picker: "", "speed", "quality" or "tvQuality".
    const QString& sheet() const { return sheet_; }
    const QString& sheetQuality() const { return sheetQuality_; }
    QStringList qualityOptions() const;
    // Whether two quality texts name the same quality once normalised.
    Q_INVOKABLE static bool sameQuality(const QString& a, const QString& b);
    QVariantList speedChoices() const;
    // Closes the picker with a choice; an undefined value dismisses it.
    Q_INVOKABLE void closeSheet(const QVariant& value);
    // Control actions of the views.
    Q_INVOKABLE void pressTogglePlay();
    Q_INVOKABLE void pressSeekBy(int seconds);
    Q_INVOKABLE void pressStep(int step);
    Q_INVOKABLE void pressQuality();
    Q_INVOKABLE void pressSpeed();
    Q_INVOKABLE void pressScale();
    Q_INVOKABLE void pressMute();
    Q_INVOKABLE void pressVolume(double volume);
    Q_INVOKABLE void pressFullScreen();
    Q_INVOKABLE void pressFocusFrame();
    Q_INVOKABLE void pressRow(int playlistIndex);
    Q_INVOKABLE void pressAutoNext();
    Q_INVOKABLE void seekDragStarted(double value);
    Q_INVOKABLE void seekDragMoved(double value);
    Q_INVOKABLE void seekDragEnded(double value);
    std::optional<double> seekDragValue() const { return seekDragValue_; }

    // ---- keys ---------------------------------------------------------------------
    // A press echoed by the page within these windows is the same press.
    static constexpr std::chrono::milliseconds kToggleEchoWindow{1400};
    static constexpr std::chrono::milliseconds kHotkeyEchoWindow{520};
    // The screen's key handler: a key-down with its text, whether it
    // repeats, and the debug label of the focused node ("" for none).
    // Returns whether the key was handled; an ignored key goes on to the app.
    Q_INVOKABLE bool handleKey(int key, const QString& text, bool autoRepeat, const QString& focusedLabel);
    // Select, Enter (either), Space.
    static bool isActivateKey(int key);
    // Shows the hidden overlay, or starts the shown one's hide timer again.
    Q_INVOKABLE void wakeOverlay();
    void noteNativeHotkey(const QString& action, std::optional<double> value);
    bool isRepeatedHostHotkey(const QString& action, const Json& value) const;
    // The TV controls that can take focus now, in their order.
    QStringList focusableControlNodes() const;
    void moveControlFocus(int step, const QString& focusedLabel);
    void focusDefaultControl();
    void activateFocusedControl(const QString& focusedLabel);
    // The key object the page's frame expects for a remote key, or none.
    static std::optional<Json> pageKeyFor(int key);
    Task<void> sendTvRemoteKey(int key);
    // The episode list keys: only with a voice-over whose panel fits.
    void togglePanel();
    void openPanelSearch();
    // Closes the screen once; a pop that did not happen lets a later key try again.
    Q_INVOKABLE void requestClose();
    // The navigator is about to take the screen off; always lets it.
    Q_INVOKABLE bool onWillPop();
    bool closing() const { return closing_; }
    bool popAllowed() const { return popAllowed_; }
    // Takes the screen's route off the navigator; whether it did.
    void setPopRoute(std::function<bool()> route) { popRoute_ = std::move(route); }
    Q_INVOKABLE void setPopRoute(const QJSValue& route);

    // ---- layout ---------------------------------------------------------------------
    // The screen's size, for the rules that depend on it outside a build.
    Q_INVOKABLE void setViewportSize(double width, double height);
    bool compactMode() const;
    // The playlist, or a known episode number, gives steps.
    bool hasEpisodeNavigation() const;
    // Where the video starts: right of the panel in a wide full-screen window.
    Q_INVOKABLE double playerLeftInset(double width, double leftInset, bool panelVisible) const;
    // The floating navigator is shown (compact window, or no side panel).
    Q_INVOKABLE bool showsNavigator(double width, double height, double top = 0, double bottom = 0) const;
    // The index of the item holding the episode (of the season, when
    // given), or none.
    std::optional<int> playlistIndexOf(std::optional<qint64> episode, std::optional<qint64> season) const;
    std::optional<qint64> knownEpisodeNumber(std::optional<qint64> episode = std::nullopt) const;
    Q_INVOKABLE bool canStepEpisode(int step) const;
    // "{episode} серия", else "Серия".
    QString episodeLabel() const;
    // False on TV; else the short-viewport rule.
    Q_INVOKABLE bool shortViewport(double width, double height, double top = 0, double bottom = 0) const;
    Q_INVOKABLE static bool narrowPortrait(double width, double height);
    // The back button's width: with its text, or the icon alone.
    Q_INVOKABLE static double backButtonWidth(bool iconOnly, bool tv, bool desktop, bool tablet);
    // Picture-in-picture on, off; the button wakes the overlay first.
    Q_INVOKABLE void pressCompactMode();

signals:
    // The view rebuilds.
    void changed();
    // The view moves focus to the node with this debug label.
    void focusRequested(const QString& label);
    // A message of the page reached the screen.
    void pageMessage(const QString& text);

protected:
    // Prepares a new web view and loads the page into it under the wrapper
    // address.
    virtual Task<void> prepareWindowsWebView(QString pageHtml, QString playerUrl);

    // Seams of the screen's later parts (progress, switching, messages).
    virtual void onPageMessage(const QString& text);
    virtual Task<void> saveProgressNow(bool force);
    virtual Task<void> flushProgress();
    virtual void startTimePolling();
    virtual void scrollPlaylistToCurrent(int attempts = 8, bool animate = true);
    // A host hotkey of the page; the keys of the screen handle it.
    virtual void onPageHotkey(const QString& action, const Json& value, std::optional<qint64> originEpisode,
                              std::optional<qint64> originSeason);
    // The sheets of speed and quality: the chosen value, none when dismissed.
    virtual Task<std::optional<double>> chooseSpeed();
    virtual Task<std::optional<QString>> chooseQuality(QString current);
    virtual QString normalizeQualityLabel(const QString& label) const;

public:
    // The chosen label, else the player link's; never empty.
    virtual QString currentQualityLabel() const;

protected:
    virtual Task<bool> mayPlayInBackground();
    // The title's stored progress entries, newest first.
    virtual Task<QList<KodikWatchProgress>> loadTitleProgressEntries(qint64 animeId);
    // Work for the next frame (a zero-delay shot on the app clock).
    virtual void afterNextFrame(std::function<void()> work);
    // The frame bridge script the page's frame runs.
    virtual QString buildKodikFrameBridgeScript(const QString& snapshot, bool tv, const QString& restoreKey,
                                                std::optional<qint64> translationId,
                                                const QString& translationTitle) const;

private:
    void applyArguments();
    static KodikPlayerScreenArguments argumentsOf(const QVariantMap& map);
    void handleRemoteKey(int key, const QString& focusedLabel);
    bool handleKeyboardKey(int key, const QString& text, const QString& focusedLabel);
    void runHotkeyAction(const QString& action, double n, std::optional<qint64> originEpisode,
                         std::optional<qint64> originSeason);
    bool episodePanelKeysApply() const;
    Task<void> runFlush();
    Task<void> saveForcedQuietly();
    Task<void> resendPlaybackRate(std::chrono::milliseconds after, double rate);
    Task<void> verifyEpisodeSwitch(KodikPlaylistItem item, qint64 episode, int generation, qint64 startSeconds,
                                   TimePoint started);
    Task<void> pollAfter(std::chrono::milliseconds after);
    void scrollPlaylistStep(int attempts, bool animate);
    void retryPlaylistScroll(std::chrono::milliseconds after, int attempts, bool animate);
    void onAdTimeout();
    // The screen's own voice-over in place of a reported one, where it has one.
    void applyLockedTranslation(std::optional<qint64>& id, QString& title) const;
    KodikWatchProgressStore::ProgressUpdate progressUpdateOf(const SavedProgress& values,
                                                             std::optional<qint64> episode,
                                                             std::optional<qint64> season,
                                                             std::optional<qint64> translationId) const;
    // The episode and season to act on: the marks, else the arguments.
    std::optional<qint64> effectiveEpisode() const { return episode_ ? episode_ : arguments_.episode; }
    std::optional<qint64> effectiveSeason() const { return season_ ? season_ : arguments_.season; }
    // The index of the current item for stepping, of the origin values first.
    std::optional<int> currentPlaylistIndex(std::optional<qint64> originEpisode,
                                            std::optional<qint64> originSeason) const;
    // Runs a script when a web host exists. None without one or on a
    // time-out; a script error is thrown.
    Task<std::optional<QVariant>> runPageScript(const QString& script,
                                                std::optional<std::chrono::milliseconds> timeout);
    // Runs a script, ignoring its outcome.
    Task<void> runIgnoringErrors(QString script, std::optional<std::chrono::milliseconds> timeout);

protected:
    KodikPlayerScreenArguments arguments_;
    QList<KodikPlaylistItem> playlist_;
    bool isTv_ = false;

    qint64 positionSeconds_ = 0;
    qint64 durationSeconds_ = 0;
    std::optional<qint64> episode_;
    std::optional<qint64> season_;
    std::optional<qint64> translationId_;
    QString translationTitle_;
    double volume_ = 1.0;
    double lastAudibleVolume_ = 1.0;
    std::optional<std::chrono::steady_clock::time_point> positionHoldEnd_;
    bool playIntent_ = false;
    std::optional<TimePoint> playIntentAt_;
    bool controlsVisible_ = true;
    bool playing_ = false;
    bool ended_ = false;
    double playbackRate_ = 1.0;
    QString chosenQualityLabel_;

    // Page messages.
    std::optional<TimePoint> lastPageEventAt_;
    std::optional<TimePoint> lastEventRebuildAt_;
    std::optional<TimePoint> lastPageGestureAt_;
    std::optional<TimePoint> adStartedAt_;

    // Progress.
    bool pollBusy_ = false;
    qint64 lastReportedSeconds_ = 0;
    std::optional<TimePoint> lastReportedAt_;
    SavedProgress lastSaved_;

    // Switching.
    std::optional<KodikPlaylistItem> pendingSwitch_;
    TimePoint pendingSwitchExpiry_{};
    bool switching_ = false;
    QString endedKey_;
    KodikPlaylistScrollView* playlistScrollView_ = nullptr;

    // Relative seeks and their badge.
    std::optional<qint64> pendingSeekTarget_;
    qint64 pendingSeekDelta_ = 0;
    bool resumeAfterSeek_ = false;
    int seekGeneration_ = 0;
    std::optional<QString> seekBadgeText_;
    bool seekBadgeForward_ = false;

    KodikWebViewPlatform* platform_ = nullptr;
    QPointer<QObject> surface_;
    bool mounted_ = false;
    bool ownsHost_ = false;  // the host came from the platform
    bool disposed_ = false;
    bool started_ = false;
    bool iframeFocusMode_ = false;
    bool closeButtonFocused_ = false;
    bool closeButtonFocusable_ = true;
    bool overlayControlFocused_ = false;
    bool pointerOverEpisodePanel_ = false;
    bool searchFocused_ = false;
    bool seekDragging_ = false;
    int scaleMode_ = ScaleNormal;
    int relayoutGeneration_ = 0;
    int layoutRevision_ = 0;
    bool resizeDim_ = false;
    bool windowFullScreen_ = false;
    std::optional<int> landscapeScopeId_;
    bool orientationReleased_ = false;
    std::optional<int> mediaFullscreenToken_;
    AppLifecycleState lifecycleState_ = AppLifecycleState::Resumed;
    int lifecycleGeneration_ = 0;
    std::optional<Task<void>> flushInFlight_;
    bool closing_ = false;
    bool popAllowed_ = false;
    std::function<bool()> popRoute_;
    double viewportWidth_ = 0;
    double viewportHeight_ = 0;
    int switchGeneration_ = 0;
    bool autoNext_ = true;
    QList<KodikWatchProgress> titleProgress_;
    std::optional<std::chrono::steady_clock::time_point> unmuteWindowEnd_;
    bool openingExternalUrl_ = false;
    QString restoreKey_;
    int pageMessages_ = 0;
    QList<QMetaObject::Connection> hostConnections_;
    QMetaObject::Connection lifecycleConnection_;

    QPointer<KodikWebHost> webHost_;
    bool pageFailed_ = false;
    QString pageError_;
    bool pageReady_ = false;
    bool tornDown_ = false;
    bool initialResumeApplied_ = false;
    bool audioBusy_ = false;
    bool audioAgain_ = false;
    qint64 lastPageHotkeySequence_ = 0;
    NativeHotkeyNote nativeHotkey_;
    Timers timers_;

    // Controls, pickers and the episode panel.
    bool episodeListOpen_ = true;
    QString searchQuery_;
    std::optional<double> seekDragValue_;
    QString sheet_;
    QString sheetQuality_;
    std::optional<Completer<std::optional<QVariant>>> sheetAnswer_;
    std::unique_ptr<KodikPlaylistScrollView> playlistList_;
    Task<std::optional<QVariant>> openSheet(const QString& kind, const QString& quality);
};

}  // namespace quorvinel
