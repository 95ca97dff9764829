#pragma once

// The watch tab's state: the title page's inputs, the player choice, the
// current episode, the episode list with its order, search and revision,
// the layout and its orientation tracker, and the scroll requests the view
// carries out. The list itself is an EpisodeListModel.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "player/engine/episode_video_controller.h"
#include "player/sources/playback_mirror_state.h"
#include "player/sources/prepared_source.h"
#include "player/sources/voice_player_args.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/episode_list_model.h"
#include "shell/watch/watch_tab_layout.h"

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "shell/watch/anime_watch_tab_supervision.h"  // playback supervision

#include "player/opening/internal_player_opener.h"  // episode loading

#include "core/net/connectivity_monitor.h"  // AppLifecycleState
#include "shell/watch/episode_switch_queue.h"
#include "shell/watch/watch_timer.h"
#include "core/async/one_shot_timer.h"

#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QVariantMap>

namespace quorvinel {
struct DownloadedEpisodeEntry;
struct OfflineFallback;
class PreferencesStore;
}

namespace quorvinel::player {
class PlayerSourceCache;
}

namespace quorvinel::watch {

class PlayerCommandPacer;
class WatchPresence;

// The named options of one episode load.
struct EpisodeLoadOptions {
    bool resetRecovery = true;
    bool allowMirrorFallback = true;
    QList<int> excludedMirrors;
    std::optional<int> mirrorIndex;
    // None: true.
    std::optional<bool> autoplay;
    // None: the pending start position.
    std::optional<std::chrono::microseconds> startAt;
    QString qualityLabel;
    std::optional<player::QualityVariant> qualityVariant;
};

// The state fields the tab's other members share, with their start values.
struct AnimeWatchTabFields {
    // Internal player.
    std::shared_ptr<player::EpisodeVideoController> controller;
    bool isPlayerLoading = false;
    std::optional<QString> playerError;
    bool completionHandled = false;
    int loadGeneration = 0;
    // What every new controller gets.
    double playbackRate = 1.0;
    double volume = 1.0;  // 0..1
    // Where the next start begins; cleared once a start used it.
    std::optional<std::chrono::microseconds> pendingStartPosition;
    // The quality menu of the current source and the chosen entry's label.
    QList<player::QualityVariant> qualityVariants;
    std::optional<QString> selectedQuality;
    // Current episode.
    std::optional<AnimeEpisodeLink> currentEpisode;
    std::optional<int> currentEpisodeNumber;
    bool episodeSelected = false;
    std::optional<std::chrono::milliseconds> episodeStartPosition;
    std::optional<int> resumeEpisodeIndex;
    std::optional<std::chrono::milliseconds> resumePosition;
    std::optional<int> lastEpisodeIndex;
    bool progressCleared = false;
    // Episode list.
    QString searchQuery;
    QSet<int> downloadedIndices;
    // The downloaded copies' files as file URLs, by episode index.
    QHash<int, QString> downloadedEpisodeFiles;
    int listRevision = 0;
    bool initialScrollScheduled = false;
    bool showScrollToTop = false;
    std::optional<bool> lastScreenLandscape;
    std::optional<bool> lastPhoneLandscape;
    // Overlay and presentation.
    bool controlsVisible = true;
    // A control of the overlay has the keys: hiding would take them away.
    bool controlsHaveKeys = false;
    bool episodeEnded = false;
    bool isAdInterstitialShown = false;
    bool isClosing = false;
    bool startedFromEpisodeList = false;
    int playerViewRevision = 0;
    // App lifecycle.
    int lifecycleGeneration = 0;
    // Offline playback: the episodes this tab plays from a downloaded copy
    // with the copy's file URL, and the player's own generation, raised with
    // loadGeneration by every offline open, that its value listener checks.
    QSet<int> offlineEpisodeIndices;
    QHash<int, QString> offlineEpisodeUris;
    int playerGeneration = 0;
    // The listener on `controller` that the last offline open attached.
    QMetaObject::Connection offlineControllerListener;

    // ---- Start states of the internal player ----
    // A start offers skipping the opening again.
    bool skipOpeningOffered = false;

    // ---- Episode switch ----
    bool maskSurfaceWhileSwitching = false;
    bool titleFinishedNoticeShown = false;
    bool showContinuePrompt = true;
    // ---- Presentation ----
    // On the full-screen page the picture covers the screen.
    bool fillScreen = false;
    // Raised each time pointer activity over the player settles.
    int surfaceGeneration = 0;
    // The full-screen player page is being opened or shown / is on screen.
    bool fullscreenRouteOpen = false;
    bool fullscreenRouteShown = false;
    // The page was asked to close (kept until a page opens again), so the
    // automatic landscape start does not bring it straight back.
    bool fullscreenClosing = false;
    // How the page was last asked to open: toggling the compact window after
    // its first frame, resuming a paused player.
    bool playerPageCompactOnOpen = false;
    bool playerPageResumeOnOpen = false;
    // The window's size is settling while the page is up.
    bool playerResizing = false;
    // Picture-in-picture (other platforms only): active and being entered.
    bool pipActive = false;
    bool pipPending = false;
    AppLifecycleState lifecycleState = AppLifecycleState::Resumed;

    // ---- Progress (the viewer's clearing of the title's progress is
    // `progressCleared`: no position is written until an episode is chosen) ----
    // Seconds and time of the last write, used by the listener's own saves.
    std::optional<qint64> lastListenerSaveSeconds;
    std::optional<std::chrono::steady_clock::time_point> lastSavedAt;
    // The last recently viewed record (rewritten at most every 45 s unless forced).
    std::optional<std::chrono::steady_clock::time_point> lastRecentRecordAt;
    // What the continue-watching card offers.
    std::optional<int> continueEpisodeIndex;
    qint64 continuePositionSeconds = 0;
    // The route's start position was used once.
    bool routeStartConsumed = false;

    // ---- Sleep timer ----
    std::optional<std::chrono::system_clock::time_point> sleepDeadline;
    bool sleepAtEpisodeEnd = false;

    // ---- Player preferences (filled by the start-up load) ----
    bool audioBoost = false;
    bool repeatEpisode = false;
};

// The player a title plays in; shown as its translated label only.
enum class PlayerChoice { Internal, Voice };

// One row of the sleep-timer picker: "minutes" 0 for "Выкл.", -1 for the
// end of the video.
struct SleepTimerChoice {
    QString label;
    int minutes = 0;
    bool selected = false;
};

class AnimeWatchTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs of the title page.
    Q_PROPERTY(QVariant anime READ animeValue WRITE setAnimeValue NOTIFY changed)
    Q_PROPERTY(QVariant initialEpisodeIndex READ initialEpisodeIndexValue WRITE setInitialEpisodeIndexValue NOTIFY changed)
    Q_PROPERTY(QVariant startPositionSeconds READ startPositionSecondsValue WRITE setStartPositionSecondsValue NOTIFY changed)
    Q_PROPERTY(bool autoStartRequested MEMBER autoStartRequested_ NOTIFY changed)
    Q_PROPERTY(QString autoStartRequestId MEMBER autoStartRequestId_ NOTIFY changed)
    Q_PROPERTY(bool autoStartInternal MEMBER autoStartInternal_ NOTIFY changed)
    Q_PROPERTY(bool offlineMode MEMBER offlineMode_ NOTIFY changed)
    Q_PROPERTY(bool liteMode MEMBER liteMode_ NOTIFY changed)
    Q_PROPERTY(bool isActiveTab READ isActiveTab WRITE setActiveTab NOTIFY changed)
    // The tab's view: its window gives the frames and the screen size.
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)

    Q_PROPERTY(double animeId READ animeIdNumber NOTIFY changed)
    Q_PROPERTY(int episodeCount READ episodeCount NOTIFY changed)
    Q_PROPERTY(bool hasVoicePlayerLink READ hasVoicePlayerLink NOTIFY changed)
    Q_PROPERTY(QString kodikUrl READ kodikUrl NOTIFY changed)
    Q_PROPERTY(QString animeTitle READ animeTitle NOTIFY changed)
    Q_PROPERTY(QStringList playerOptions READ playerOptions NOTIFY changed)
    Q_PROPERTY(QString chosenPlayer READ chosenPlayer WRITE setChosenPlayer NOTIFY changed)
    Q_PROPERTY(bool isVoicePlayerChosen READ isVoicePlayerChosen NOTIFY changed)
    Q_PROPERTY(bool isInternalPlayerChosen READ isInternalPlayerChosen NOTIFY changed)

    Q_PROPERTY(QString layout READ layoutName NOTIFY changed)
    Q_PROPERTY(bool compactPhonePortrait READ compactPhonePortrait NOTIFY changed)
    Q_PROPERTY(bool screenLandscape READ screenLandscape NOTIFY changed)
    Q_PROPERTY(double screenHeight READ screenHeight NOTIFY changed)

    Q_PROPERTY(int listRevision READ listRevision NOTIFY changed)
    Q_PROPERTY(bool showScrollToTop READ showScrollToTop WRITE setShowScrollToTop NOTIFY changed)
    Q_PROPERTY(bool newestFirst READ newestFirst NOTIFY changed)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY changed)
    Q_PROPERTY(bool isSearchActive READ isSearchActive NOTIFY changed)
    Q_PROPERTY(QVariantList visibleOrder READ visibleOrderValue NOTIFY changed)
    Q_PROPERTY(QString listKey READ listKey NOTIFY changed)
    Q_PROPERTY(int initialListPosition READ initialListPosition NOTIFY changed)

    Q_PROPERTY(int currentEpisodeIndex READ currentEpisodeIndex NOTIFY changed)
    Q_PROPERTY(QVariant currentEpisodeNumber READ currentEpisodeNumberValue NOTIFY changed)
    Q_PROPERTY(bool episodeSelected READ episodeSelected NOTIFY changed)
    Q_PROPERTY(int playerViewRevision READ playerViewRevision NOTIFY changed)
    // A drag on a seek bar is under way: the player area's hosts wait for its
    // end before they make the area afresh, which would drop the drag.
    Q_PROPERTY(bool seekDragging READ seekDragging NOTIFY seekDraggingChanged)
    Q_PROPERTY(int watchedEpisodeCount READ watchedEpisodeCount NOTIFY changed)
    Q_PROPERTY(int totalEpisodeCount READ totalEpisodeCount NOTIFY changed)
    Q_PROPERTY(QUrl voiceOverPanelSource READ voiceOverPanelSource CONSTANT)
    // Offline playback: opened for downloaded episodes only, no online fallback.
    Q_PROPERTY(bool downloadsOnly READ downloadsOnly WRITE setDownloadsOnly NOTIFY changed)
    // The internal player as the player card shows it.
    Q_PROPERTY(QObject* playerController READ playerController NOTIFY changed)
    Q_PROPERTY(bool playerLoading READ playerLoading NOTIFY changed)
    Q_PROPERTY(QString playerErrorText READ playerErrorText NOTIFY changed)
    Q_PROPERTY(bool initialStateLoaded READ initialStateLoaded NOTIFY changed)
    // The overlay.
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY changed)
    Q_PROPERTY(bool skipOpeningOffered READ skipOpeningOffered NOTIFY changed)
    Q_PROPERTY(double volume READ volumeValue NOTIFY changed)
    Q_PROPERTY(bool hasPreviousEpisode READ hasPreviousEpisode NOTIFY changed)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY changed)
    Q_PROPERTY(bool isWindowsHlsController READ isWindowsHlsController NOTIFY changed)
    Q_PROPERTY(bool fillScreen READ fillScreen NOTIFY changed)
    Q_PROPERTY(bool fullscreenRouteOpen READ fullscreenRouteOpen NOTIFY changed)
    // An ad break covers the player (its page is on the app's navigator).
    Q_PROPERTY(bool adInterstitialShown READ adInterstitialShown NOTIFY changed)
    Q_PROPERTY(bool playerResizing READ playerResizing NOTIFY changed)
    // The continue area and the "Плеер" selectors.
    Q_PROPERTY(bool playerSelectorShown READ _isPlayerSelectorShown NOTIFY changed)
    Q_PROPERTY(bool continueCardOffered READ continueCardOffered NOTIFY changed)
    Q_PROPERTY(bool listScrollActive READ listScrollActive NOTIFY changed)
    Q_PROPERTY(int chosenPlayerIndex READ chosenPlayerIndex NOTIFY changed)

public:
    static inline const QString kNewestFirstKey = QStringLiteral("episodes_newest_first");

    explicit AnimeWatchTabState(QObject* parent = nullptr);
    ~AnimeWatchTabState() override;

    // Inputs.
    const AnimeDetails& anime() const { return model_.anime(); }
    void setAnime(const AnimeDetails& anime);
    QVariant animeValue() const { return QVariant::fromValue(model_.anime()); }
    void setAnimeValue(const QVariant& value);
    std::optional<int> initialEpisodeIndex() const { return initialEpisodeIndex_; }
    void setInitialEpisodeIndex(std::optional<int> index);
    QVariant initialEpisodeIndexValue() const;
    void setInitialEpisodeIndexValue(const QVariant& value);
    QVariant startPositionSecondsValue() const;
    void setStartPositionSecondsValue(const QVariant& value);
    bool isActiveTab() const { return isActiveTab_; }
    void setActiveTab(bool active);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);

    const EpisodeListModel& model() const { return model_; }
    const AnimeWatchTabFields& fields() const { return f_; }
    AnimeWatchTabFields& mutableFields() { return f_; }
    // The source and mirrors of the current episode's playback.
    player::PlaybackMirrorState& mirrorState() { return mirror_; }
    const player::PlaybackMirrorState& mirrorState() const { return mirror_; }
    // Prepared sources of this tab's episodes (current and neighbours).
    player::PlayerSourceCache& sourceCache() { return *sourceCache_; }
    // The tab is shown: not closing and not yet gone. Asynchronous steps
    // hold a QPointer to the state and ask this after every wait.
    bool isMounted() const { return !f_.isClosing; }

    qint64 animeId() const { return anime().id(); }
    double animeIdNumber() const { return double(anime().id()); }  // QML has no 64-bit integers
    int episodeCount() const { return model_.size(); }
    bool hasVoicePlayerLink() const { return !kodikUrl().isEmpty(); }
    QString kodikUrl() const { return anime().kodikUrl().value_or(QString()).trimmed(); }
    QString animeTitle() const { return anime().title(); }
    bool hasCategory6() const;

    // The player choice: kept as a value, shown as the label of the current
    // language; setChosenPlayer takes a label of the current language or a
    // stored code ("internal", "voice") and ignores anything else.
    QStringList playerOptions() const;
    QString chosenPlayer() const;
    void setChosenPlayer(const QString& player);
    PlayerChoice playerChoice() const { return playerChoice_; }
    void setPlayerChoice(PlayerChoice choice);

    // ---- Player choice per title (anime_watch_tab_player_choice.cpp) ----
    // The process's memory of picks: title id → stored code.
    static QHash<qint64, QString>& rememberedPlayerChoices();
    // Picks made on a tab of one opening of a title page (its auto-start
    // token, newest last): the page rebuilds its tab when the record
    // arrives, and the rebuilt tab keeps the pick over the start-up's own
    // switch to the internal player.
    static QList<QPair<QString, PlayerChoice>>& pickedUnderAutoStartToken();
    std::optional<PlayerChoice> _pickUnderOwnToken() const;
    static QString _playerCodeFor(PlayerChoice choice);
    static PlayerChoice playerChoiceOfCode(const QString& code);
    static QString playerChoiceLabel(PlayerChoice choice);
    static QString _playerChoiceKey(qint64 animeId);
    bool isPlayerPossible(PlayerChoice choice) const;
    QList<PlayerChoice> _availablePlayers() const;
    // The choice follows what the title offers when it offers one player.
    void _keepPlayerChoiceOffered();
    bool _isPlayerSelectorShown() const;
    bool _isOfferedPlayer(PlayerChoice choice) const;
    void _rememberPlayerChoice(PlayerChoice choice);
    Task<void> _savePlayerChoice(PlayerChoice choice);
    // Memory, else the stored key, else the settings default; corrected by
    // what the title offers. Corrections are never stored.
    Task<void> _resolvePlayerChoice();
    // A pick in the selector (none: ignored): stored when offered; the
    // voice-over player pauses the internal one, the internal player puts
    // the player area back to its placeholder.
    Task<void> _onPlayerChoiceChanged(std::optional<PlayerChoice> choice);
    Q_INVOKABLE void onPlayerPicked(const QString& label);
    bool isVoicePlayerChosen() const;
    bool isInternalPlayerChosen() const;

    // Layout.
    WatchTabLayout layout() const { return layout_; }
    QString layoutName() const { return watchTabLayoutName(layout_); }
    bool compactPhonePortrait() const { return compactPhonePortrait_; }
    bool screenLandscape() const { return f_.lastScreenLandscape.value_or(false); }
    double screenHeight() const { return screenSize_.height(); }
    // The layout choice for the tab's box, with the orientation tracker.
    void buildLayout(const WatchTabLayoutInput& input);
    // The same from the view's window, layout scope and form factor.
    Q_INVOKABLE void updateLayout(double boxWidth, double boxHeight);

    // The list.
    int listRevision() const { return f_.listRevision; }
    bool showScrollToTop() const { return f_.showScrollToTop; }
    void setShowScrollToTop(bool show);
    bool newestFirst() const { return model_.newestFirst(); }
    QString searchQuery() const { return f_.searchQuery; }
    bool isSearchActive() const { return !f_.searchQuery.trimmed().isEmpty(); }
    QList<int> visibleEpisodeOrder() const { return model_.visibleEpisodeOrder(f_.searchQuery); }
    QVariantList visibleOrderValue() const;
    // The same without a change signal: a list view takes it once when made.
    Q_INVOKABLE QVariantList visibleOrderSnapshot() const { return visibleOrderValue(); }
    QString listKey() const;
    int initialListPosition() const;
    Q_INVOKABLE int visiblePositionOf(int index) const;

    int currentEpisodeIndex() const { return model_.episodeIndexOf(f_.currentEpisode); }
    QVariant currentEpisodeNumberValue() const;
    bool episodeSelected() const { return f_.episodeSelected; }
    int playerViewRevision() const { return f_.playerViewRevision; }
    QObject* playerController() const { return f_.controller.get(); }
    bool playerLoading() const { return f_.isPlayerLoading; }
    QString playerErrorText() const { return f_.playerError.value_or(QString()); }
    int watchedEpisodeCount() const;
    int totalEpisodeCount() const { return anime().distinctEpisodeCount(); }
    QUrl voiceOverPanelSource() const;

    // Rows and labels.
    Q_INVOKABLE QString rowTitle(int index) const;
    Q_INVOKABLE QString shortLabel(int index) const { return model_.episodeShortLabelOf(index); }
    Q_INVOKABLE QString episodeLabelWithTitle(int index) const { return model_.episodeLabelWithTitle(index); }
    Q_INVOKABLE bool isDownloaded(int index) const { return f_.downloadedIndices.contains(index); }
    Q_INVOKABLE bool isEpisodeQueued(int index) const;
    Q_INVOKABLE bool isEpisodeWaitingForDownload(int index) const;

    // Search, order and the header's actions.
    Q_INVOKABLE void onEpisodeSearchChanged(const QString& text);
    Q_INVOKABLE void clearEpisodeSearch();
    Q_INVOKABLE int bestEpisodeSearchMatch(const QString& query) const;
    Q_INVOKABLE void toggleEpisodeOrder();
    Q_INVOKABLE void onEpisodesHeaderAction(const QString& action);

    // A tap on a row: selects the episode and opens it in the chosen player.
    Q_INVOKABLE void onEpisodeTappedInList(int index);
    // The voice-over panel's chosen entry.
    Q_INVOKABLE void onVoiceOverChoice(const QVariant& choice);
    Q_INVOKABLE void bumpPlayerViewRevision();

    // Registers the tab and starts its start-up load; the view calls it once when it is made.
    Q_INVOKABLE void start();
    void saveEpisodeOrder(bool value);

    // Scrolling: the view performs what these ask for.
    Q_INVOKABLE void scheduleInitialScroll(int delayMs);
    Q_INVOKABLE void callAfterNextFrame(const QJSValue& callback);
    // Runs `fn` after the next frame of the view's window (or a 0 ms timer
    // without one), never once this state is gone.
    void afterNextFrame(std::function<void()> fn);

    // Playback supervision (anime_watch_tab_supervision.cpp): the one
    // supervisor of this tab's internal playback and the slots it hands
    // over to.
    player::PlaybackSupervisor& supervisor();
    WatchSupervisionHooks& supervisionHooks();

    // Offline playback (anime_watch_tab_offline.cpp).
    using OfflineControllerOpen = std::function<Task<std::shared_ptr<player::EpisodeVideoController>>(
        QString path, std::optional<std::chrono::microseconds> start, std::function<bool()> isCurrent)>;
    bool downloadsOnly() const { return downloadsOnly_; }
    void setDownloadsOnly(bool only);
    // Plays a downloaded episode in the internal player; returns once its
    // controller is attached, or a fallback or the failure is shown. A newer
    // open (or a load that raised loadGeneration) makes it release what it made.
    Task<void> _openDownloadedEpisode(QString localPath, bool autoplay = true);
    // The current episode's download proved damaged: deleted, then online.
    Task<void> _onDamagedOfflineEpisode(bool autoplay);
    // The player saw only a fragment of the download: online, the download stays.
    Task<void> _onWindowsShortFragment(bool autoplay);
    // Replaces how offline controllers are opened (tests); none: the app's players.
    void setOfflineControllerOpen(OfflineControllerOpen open);
    // The downloaded set of the episode rows (episode_download_button.cpp):
    // one finished download added, the whole set read again from the
    // registry, or one episode kept in step with what its open found.
    void _markEpisodeDownloaded(const DownloadedEpisodeEntry& entry);
    Task<void> _reloadDownloadedEpisodes();
    void _keepDownloadedInStep(int index, const std::optional<DownloadedEpisodeEntry>& found);
    // ---- Start states of the internal player (anime_watch_tab_start_states.cpp) ----
    // Each step applies its state in one rebuild and does nothing once the
    // tab is gone or `generation` (and, where a step takes one, `controller`)
    // is no longer the current start's.
    bool isCurrentStart(int generation) const { return isMounted() && generation == f_.loadGeneration; }
    // A start begins: raises the load generation and returns it; an old
    // controller that never initialised goes, the loading state shows.
    int beginPlayerStart();
    // The start ends with `text` over the player (loading off).
    void showPlayerError(int generation, const QString& text);
    // The link does not parse as a URL.
    void onUnusableLink(int generation);
    // Before the open: the source and the quality URL become the current
    // source, their mirrors tried.
    void noteStartSources(int generation, const QString& sourceUrl, const QString& playUrl);
    // The controller opened on `playedUrl` with the resolved list and choice.
    void onControllerOpened(int generation, std::shared_ptr<player::EpisodeVideoController> controller,
                            QList<player::QualityVariant> variants, std::optional<player::QualityVariant> chosen,
                            const QString& playedUrl);
    // Opening `playedUrl` failed (before any mirror walk): its mirror rests.
    void noteOpenFailure(int generation, const QString& playedUrl);
    // The open failed and no retry took over.
    void onStartFailed(int generation, std::exception_ptr failure, QList<player::QualityVariant> variants,
                       std::optional<player::QualityVariant> chosen);
    // A later recovery gave up with `text`.
    void onRecoveryGaveUp(int generation, const QString& text);
    // The player was stopped: returns the released controller for disposal
    // (null when the step did nothing).
    std::shared_ptr<player::EpisodeVideoController> onPlayerStopped(
        int generation, const std::shared_ptr<player::EpisodeVideoController>& controller);
    // The quality list of `controller`'s source arrived after the start.
    void onQualityListResolved(int generation, const std::shared_ptr<player::EpisodeVideoController>& controller,
                               QList<player::QualityVariant> variants, std::optional<player::QualityVariant> chosen);
    // The downloaded episode's local playlist did not open in full
    // (`errorText`: the offline fallback's text).
    void onLocalPlaylistIncomplete(int generation, const QString& errorText);
    // Native inline surfaces and picture-in-picture exist on other platforms
    // only: these two have no caller here.
    void onSurfaceLostAfterPip(int generation);
    void onNativeSurfaceFirstFrame(int generation, const std::shared_ptr<player::EpisodeVideoController>& controller);

    // ---- The voice-over route (anime_watch_tab_start_states.cpp) ----
    // Opens the voice-over player for `selection` (its episode, season,
    // voice-over, links and flag; the title's fields are the tab's) and
    // completes when the screen has closed. The internal player is saved and
    // stopped first; a title without a voice-over link shows the
    // unavailable text instead.
    Task<void> openVoiceOverPlayer(player::VoicePlayerRequest selection);
    // The voice-over panel's choice as a selection: "playerUrl",
    // "sourceLink", "translation" (a KodikTranslation), "season",
    // "episode", "startOver".
    static player::VoicePlayerRequest voiceSelectionFrom(const QVariant& choice);

    // ---- Loading an episode's source (anime_watch_tab_loading.cpp) ----
    using SourceProbe =
        std::function<Task<QString>(QString source, QList<int> excludedMirrors, std::optional<int> mirror)>;
    using VariantReader = std::function<Task<QList<player::QualityVariant>>(QString url)>;
    // Opens `link` in the internal player and starts it; true once the new
    // controller plays (or waits paused). False when a newer load or the
    // tab's end overtook it, or the failure is shown.
    Task<bool> _loadEpisodeSource(QString link, EpisodeLoadOptions options = {});
    // Loads `link` from each mirror not yet tried until one plays.
    Task<bool> _retryOnOtherMirrors(bool autoplay, QString qualityLabel, QString link,
                                    std::optional<std::chrono::microseconds> start);
    // The recovery after a player error or a stall: the other mirrors, else `errorText`.
    Task<void> _failOverOrShowError(bool autoplay, QString errorText, QString qualityLabel, QString link,
                                    std::optional<std::chrono::microseconds> startAt);
    // A controller an overtaken load made: paused when the tab shows it, else disposed.
    // A controller of a start that went stale: paused while `tab` still
    // shows it, else disposed (also when the tab is gone). False, always.
    static Task<bool> _discardStaleController(QPointer<AnimeWatchTabState> tab,
                                              std::shared_ptr<player::EpisodeVideoController> controller);
    Task<void> _disposeController(std::shared_ptr<player::EpisodeVideoController> controller);
    // The one reopen after repeated stalls inside an HLS start's grace: the
    // Windows HLS controller seeks and plays in place, others reload `link`
    // 3 s before where playback was good. Does nothing for a controller or
    // generation that is no longer the tab's, while a reopen runs, or once
    // one was made since the count was last zeroed.
    Task<void> _recoverStalledPlayback(std::shared_ptr<player::EpisodeVideoController> controller, int generation,
                                       QString link);
    // Fills the quality menu of an episode opened without one, from the
    // (shared) preparation of its link, while it is still the current one.
    Task<void> _refreshQualityVariants(QString link, QString playUrl, AnimeEpisodeLink episode,
                                       QList<int> excludedMirrors, std::optional<int> mirror);
    // Pauses a playing or buffering installed controller (the voice-over
    // player takes over); a failing pause changes nothing.
    Task<void> _pauseInternalPlayer();
    // Replace the players and the source probe (tests); none: the app's.
    void setInternalPlayers(player::InternalPlayers players);
    void setSourceProbe(SourceProbe probe);
    void setVariantReader(VariantReader reader);

    // ---- Progress keys and saves (anime_watch_tab_progress.cpp) ----
    // The last-episode prefix: scoped online ("last_episode_scope_guest_"),
    // "offline_last_episode_" in offline mode.
    QString _lastEpisodePrefix() const;
    QString _lastEpisodeKey(qint64 animeId) const;
    QString _continueEpisodeKey(qint64 animeId) const;
    QString _lastPositionKey(qint64 animeId, int episodeIndex) const;
    QString _completedKey(qint64 animeId, int episodeIndex) const;
    std::optional<qint64> _readLastPosition(const PreferencesStore& store, qint64 animeId, int episodeIndex) const;
    bool _readCompleted(const PreferencesStore& store, qint64 animeId, int episodeIndex) const;
    // Stores `index` under `key` unless a larger one is stored; gives the kept one.
    static Task<qint64> _keepLargerIndex(QString key, qint64 index);
    // One save at a time: a second caller waits and saves again, a periodic
    // one (onlyIfChanged) during a pending save returns. Completes when the
    // save it joined or started is done.
    Task<void> _saveProgressOnce(bool notify = true, bool force = true, bool onlyIfChanged = false);
    std::optional<qint64> lastWrittenSecond() const { return lastWrittenSecond_; }

    // ---- Progress writes (anime_watch_tab_persistence.cpp) ----
    // The body behind _saveProgressOnce: the initialised controller's
    // position, unless unchanged (skipIfUnchanged without force).
    Task<void> _saveCurrentPosition(bool skipIfUnchanged, bool force, bool updateResumeState);
    // The position of the current episode: only ever raised; a watched
    // episode saved at 0 keeps its position. Also the continue state, the
    // offline progress list or (at most every 45 s unless forced) the
    // recently viewed list.
    Task<void> _writeProgress(player::Micros position, bool force, bool updateResumeState);
    Task<void> _writeProgressAfterPendingSave(player::Micros position, bool force, bool updateResumeState);
    Task<void> _rememberLastEpisode(int index, qint64 seconds, bool updateState = true);
    Task<std::optional<qint64>> _storedResumeSeconds(int index);
    // True stores true; false stores an explicit false while the signed-in
    // scope reads legacy progress (so the legacy key is no longer
    // consulted), else removes the key.
    Task<void> _setEpisodeWatchedFlag(qint64 animeId, int index, bool watched);
    Task<bool> _readEpisodeCompleted(int index);
    // Choosing an episode: the last episode and position keys, the
    // continue state and the recently viewed or offline record; then the
    // resume state shown (the route's start applies once to its episode).
    Task<void> _storeEpisodeSelection(int index, std::optional<int> episodeNumber);
    Task<void> _loadEpisodeResumeState(int index);
    bool isRouteStartConsumed() const { return f_.routeStartConsumed; }

    // ---- End of an episode (anime_watch_tab_end.cpp) ----
    // Repeat, else the episode stored as watched, then the sleep stop, the
    // congratulation after the last episode or the countdown to the next.
    Task<void> _handleEpisodeEnd();
    Task<void> _storeEpisodeFinished(int index);
    // The congratulation once per load (never for a title still airing).
    Task<void> _maybeShowTitleCompleted();
    Task<void> _onCompletionAction();

    // ---- Sleep timer and player preferences (anime_watch_tab_sleep.cpp) ----
    static constexpr int kSleepMinuteChoices[] = {10, 15, 20, 30, 45, 60};
    void _startSleepTimer(int minutes);
    void _setSleepAtEpisodeEnd();
    void _cancelSleepTimer();
    // The timer off as the picker's "Выкл." row does it.
    void _turnSleepTimerOff();
    bool _checkSleepTimer();
    Task<void> _stopForSleepTimer(bool notify = true);
    std::optional<player::Micros> _remainingVideoTime() const;
    static QString _formatSleepRemaining(player::Micros remaining);
    QString _sleepTimerLabel() const;
    // The picker's rows for the remaining time taken as it opens.
    QList<SleepTimerChoice> sleepTimerChoices(std::optional<player::Micros> remaining) const;
    bool isSleepTimerRunning() const { return sleepTimer_.isActive(); }
    // The picker's rows as "label", "minutes", "selected" (QML).
    Q_INVOKABLE QVariantList sleepTimerPickerRows() const;
    Q_INVOKABLE QString sleepTimerLabel() const { return _sleepTimerLabel(); }
    // A picker row's minutes: 0 off, -1 the end of the video.
    Q_INVOKABLE void chooseSleepTimer(int minutes);

    static inline const QString kAudioBoostKey = QStringLiteral("player_audio_boost");
    static inline const QString kRepeatEpisodeKey = QStringLiteral("player_repeat_current_episode");
    // Only the Android platform player boosts audio; false here.
    static bool _audioBoostAvailable() { return false; }
    Task<void> _setAudioBoost(bool value);
    Task<void> _setRepeatEpisode(bool value);
    Task<void> _storeNewestFirst(bool value);
    Task<void> _switchQuality(player::QualityVariant variant);
    // The two flags the start-up load reads.
    Task<void> loadPlayerPreferences();
    bool isSavePending() const { return pendingSave_.has_value(); }
    // App lifecycle: one chain in arrival order; an overtaken step does nothing.
    void _onAppLifecycleChanged(AppLifecycleState state);
    bool _isCurrentLoad(int lifecycleGeneration, bool resumed) const;
    Task<void> lifecycleTask() const { return lifecycleTask_; }
    void _onAppLifecycle(Task<void> previous, int generation, AppLifecycleState state);
    Task<void> _onAppBackgrounded(int generation);
    Task<void> _onAppResumed(int generation);
    // Keep-awake: this tab's own hold of the process's wake lock.
    bool _wantsKeepScreenOn() const;
    Task<void> _syncKeepScreenOn(bool force = false);
    // Switches the hold to `wanted` unless that is applied or on its way
    // (force: always); with resyncAfter, a wish that flipped meanwhile gets
    // a second switch. A failing switch is ignored: the next sync retries.
    Task<void> _applyKeepAwake(bool wanted, bool force, bool resyncAfter = true);
    std::optional<bool> appliedKeepAwake() const { return keepAwakeApplied_; }
    std::optional<bool> pendingKeepAwake() const { return keepAwakePending_; }
    // Watch presence.
    WatchPresence& watchPresence();
    void _updateWatchPresence();
    void _startWatchPresence(bool keepWanted);
    void _stopWatchPresence();
    // The full-screen page is closing: the tab itself stays mounted.
    Q_INVOKABLE void _markClosing();
    // Everything this tab holds is let go: when its view is torn down (the
    // view's objects go later, with the deferred deletes), else from the
    // destructor.
    Q_INVOKABLE void dispose();

    // ---- Overlay, full-screen page and surface (anime_watch_tab_overlay.cpp) ----
    // Who clears the decoded pictures when the full-screen page opens.
    static constexpr char kImagePurgeOwner[] = "anime_watch_tab";
    static constexpr std::chrono::milliseconds kControlsAutoHide{4000};
    static constexpr std::chrono::milliseconds kControlsRearmGuard{200};
    static constexpr std::chrono::milliseconds kPointerSettle{180};
    bool controlsVisible() const { return f_.controlsVisible; }
    int surfaceGeneration() const { return f_.surfaceGeneration; }
    Q_INVOKABLE void _bumpPlayerViewRevision() { bumpPlayerViewRevision(); }
    Q_INVOKABLE void _refocusPlayer();
    Q_INVOKABLE void _scheduleControlsAutoHide();
    Q_INVOKABLE void _setControlsHaveKeys(bool held);
    bool seekDragging() const { return seekDragging_; }
    Q_INVOKABLE void _setSeekDragging(bool dragging);
    void _armControlsAutoHide();
    void _onControlsAutoHide();
    bool isControlsHideArmed() const { return controlsHideTimer_.isActive(); }
    Q_INVOKABLE void _onPointerActivity();
    // The top-most route test is the page's: false when another route covers the tab.
    Q_INVOKABLE void _onPointerActivityIfTopRoute(bool isTopRoute);
    bool _isPhoneLandscapeNow() const { return f_.lastPhoneLandscape.value_or(false); }
    bool _isInternalPlayerReady();
    void _maybeAutoLandscape();
    // The full-screen player page: opening takes the media token (once),
    // closing gives it back.
    // compactOnOpen: the page turns the compact window on after its first
    // frame (the compact button with no page open).
    Q_INVOKABLE void _openFullscreenPlayer(bool forcedLandscape = false, bool compactOnOpen = false);
    Q_INVOKABLE void _onFullscreenPlayerClosed();
    // On the page, after its first frame: plays a paused, initialised
    // internal player; paused again when `pageShown` says the page went or
    // the player changed meanwhile.
    Task<void> _resumeInPlayerPage(std::function<bool()> pageShown);
    // The window's metrics changed under the page: the flag goes up once per
    // burst and down kPlayerResizeSettle after its last change.
    static constexpr std::chrono::milliseconds kPlayerResizeSettle{180};
    Q_INVOKABLE void _markPlayerResizing();
    bool playerResizing() const { return f_.playerResizing; }
    std::optional<int> mediaFullscreenToken() const { return mediaFullscreenToken_; }
    void _acquireMediaFullscreen();
    void _releaseMediaFullscreen();
    Q_INVOKABLE void _toggleFillScreen();
    // Surface.
    static bool _isAspectUntrusted(const player::PlayerValue& value);
    QSizeF _videoLayoutSize(const player::PlayerValue& value) const;
    // The surface the view builds for the controller: "kind" ("libmpv",
    // "windows" or "empty"), "key", "ratio", "cover", "width", "height".
    Q_INVOKABLE QVariantMap videoSurface(bool onFullscreenPage) const;
    // Pacing (the tab's rate, volume and seek operations go through it).
    PlayerCommandPacer& pacer();
    Q_INVOKABLE void _setPlaybackSpeed(double rate);
    Q_INVOKABLE void _setVolume(double value);
    Q_INVOKABLE void _seekBy(double seconds);
    Q_INVOKABLE void _seekToMs(double positionMs);
    Q_INVOKABLE QString seekBadgeText() const;
    Q_INVOKABLE bool seekBadgeForward() const;
    // Captions.
    Q_INVOKABLE QString _episodeNumberCaption(int index) const;
    Q_INVOKABLE QString _episodeCaptionAt(int index) const;
    Q_INVOKABLE QString _playerCaption() const;

    // ---- Set-up, start-up load, channel calls and teardown (anime_watch_tab_setup.cpp) ----
    // The mounted tabs, newest last (unmounted ones are dropped on use).
    static QList<QPointer<AnimeWatchTabState>>& mountedWatchTabs();
    static QStringList& claimedAutoStartTokens();
    static constexpr int kClaimedAutoStartTokenLimit = 64;
    static constexpr std::chrono::milliseconds kDownloadedRefreshDelay{120};
    void _registerMounted();
    void _unregisterMounted();
    // The stored last (or continue) episode index of `animeId`; online, the
    // legacy key while the progress scope owns legacy progress.
    std::optional<int> _readLastEpisodeIndex(const PreferencesStore& store, qint64 animeId,
                                             bool continueIndex = false) const;
    // Needs the automatic start asked for; an empty token always succeeds,
    // a token claimed before in the process fails.
    bool _claimAutoStart();
    // The player label of a stored code: "voice" the voice-over one, else the internal one.
    static QString playerLabelForCode(const QString& code);
    // Runs once, unawaited, when the view starts the tab.
    Task<void> _loadInitialState();
    Task<void> _loadEpisodeOrderPreference();
    Task<void> _loadPlaybackPreferences();
    Task<void> _selectInitialEpisode();
    Task<void> _loadContinueTarget();
    bool autoStartRan() const { return autoStartRan_; }
    // The start-up load has ended (also when it failed).
    bool initialStateLoaded() const { return initialStateLoaded_; }
    // The "Серии" tab was left: the seek and presence stop; the internal
    // player saves and pauses.
    Task<void> _onTabDeactivated();
    // The page list's visible items: "index", "leading" and "trailing"
    // edges as fractions of the viewport.
    Q_INVOKABLE void _onEpisodeListPositions(const QVariantList& positions);
    bool listScrolledAway() const { return listScrolledAway_; }
    void _onDownloadQueueChanged();
    void _scheduleDownloadedRefresh();
    bool isDownloadedRefreshPending() const { return downloadedRefreshTimer_.isActive(); }
    // A call of the native player channel for this tab.
    Task<QVariant> _handleNativeCall(QString method, QVariant arguments);
    // The channel's call for the watch tabs: the newest tab on its "Серии"
    // tab, else the newest mounted one.
    static Task<QVariant> nativePlayerCallHandler(QString method, QVariant arguments);

    // ---- Title actions and the player area's panels (anime_watch_tab_title_actions.cpp) ----
    std::optional<int> _validContinueEpisodeIndex() const;
    Task<void> _startOrContinue(bool continueWatching);
    Q_INVOKABLE void startOrContinue(bool continueWatching);
    Task<void> _confirmClearProgress();
    Q_INVOKABLE void confirmClearProgress();
    Task<void> _clearTitleProgress();
    Task<void> _clearStoredProgress();
    void _resetAfterProgressCleared(const std::shared_ptr<player::EpisodeVideoController>& clearedController);
    void _selectFirstEpisode();
    Task<void> _retryOpenEpisode();
    Q_INVOKABLE void retryOpenEpisode();
    // "Настройки" of the error panel: the quality tab, else the third.
    Q_INVOKABLE void openSettingsFromErrorPanel();
    // The error panel's sizes for the space it gets ("size": "tiny", "small", "normal").
    Q_INVOKABLE QVariantMap openErrorPanelMetrics(double maxWidth, double maxHeight) const;
    // The loading view dims the last picture (else a bare spinner).
    Q_INVOKABLE bool switchingOverlayHasPicture() const;
    // ---- The continue area and its card (anime_watch_tab_continue.cpp) ----
    bool continueCardOffered() const { return f_.showContinuePrompt; }
    int chosenPlayerIndex() const { return playerOptions().indexOf(chosenPlayer()); }
    bool listScrollActive() const { return listScrollActive_; }
    // While the viewer scrolls, or with an episode open in the player.
    bool _isContinueCardHidden() const;
    // What the continue area holds: "row" (card and selector), "selector",
    // "card" or "none".
    Q_INVOKABLE QString continueAreaForm() const;
    // The continue card's texts: "hasContinue", "title", "line", "button",
    // "clearShown"; `header` gives the landscape header card's short lines.
    Q_INVOKABLE QVariantMap continueCard(bool header) const;
    // A scroll notification of the compact arrangement's list: "direction"
    // (`active`: the viewer's direction is not idle), "end", or "update"
    // (`active`: caused by a drag). `tabScrolling`: the tab itself scrolls
    // the list to an episode. Always false, so the notification travels on.
    Q_INVOKABLE bool _onListScrollNotification(const QString& kind, bool active, bool tabScrolling);
    // The episode list sheet.
    int _episodeIndexOf(const std::optional<AnimeEpisodeLink>& episode) const { return model_.episodeIndexOf(episode); }
    std::optional<int> _episodeNumberAt(int index) const { return model_.episodeNumberAt(index); }
    void _rebuildEpisodeLookup();
    Q_INVOKABLE void _openEpisodeListSheet();
    Q_INVOKABLE QVariantList _filteredEpisodeIndices(const QString& query) const;
    Q_INVOKABLE bool _episodeMatchesQuery(int index, const QString& query) const;
    Q_INVOKABLE void _onEpisodeSheetTileTap(int index);
    Q_INVOKABLE QString episodeListTitle(int index) const { return model_.episodeLabelWithTitle(index); }

    // ---- Playback actions and labels (anime_watch_tab_actions.cpp) ----
    // Each acts only with a ready controller (there and initialised).
    Q_INVOKABLE void _togglePlayPause();
    Task<void> _stop();
    Task<void> _replayCurrentEpisode();
    Task<void> _replayFromCountdown();
    Q_INVOKABLE void _playPreviousEpisode();
    Q_INVOKABLE void _playNextEpisode();
    Q_INVOKABLE void _toggleMute();
    Q_INVOKABLE void _stepPlaybackSpeed(double delta);
    double lastAudibleVolume() const { return lastAudibleVolume_; }
    // Seeking: nothing while a start loads or without an initialised controller.
    void _seekTo(player::Micros target);
    Q_INVOKABLE void _seekToFraction(double fraction);
    Task<void> _stepFrames(int frames);
    Q_INVOKABLE void stepFrames(int frames);
    static constexpr std::chrono::milliseconds kFrameStep{42};
    static constexpr std::chrono::seconds kOpeningSkip{90};
    // The "Пропустить опенинг" button's seek limit.
    static std::chrono::milliseconds skipOpeningSeekTimeout(const player::EpisodeVideoController& controller);
    Task<void> _skipOpening(std::shared_ptr<player::EpisodeVideoController> controller, player::Micros duration);
    Q_INVOKABLE void skipOpening();
    // Seeking out of an ended episode takes back its automatic watched flag.
    Task<void> _clearEndedOnSeek();
    // A seek takes the episode back from its end: the end is cleared and a
    // countdown to the next episode stops.
    void _leaveEndForSeek();
    bool canSeek() const;
    // The selected variant's trimmed label, else the default quality's.
    Q_INVOKABLE QString _currentQualityLabel() const;
    Q_INVOKABLE QString qualityBadgeText() const;
    Q_INVOKABLE QColor qualityBadgeColor() const;
    Q_INVOKABLE QString speedLabel() const;
    Q_INVOKABLE QString timeLabel(double positionMs) const;
    bool skipOpeningOffered() const { return f_.skipOpeningOffered; }
    double volumeValue() const { return f_.volume; }
    bool hasPreviousEpisode() const { return currentEpisodeIndex() > 0; }
    bool hasNextEpisode() const { return currentEpisodeIndex() >= 0 && currentEpisodeIndex() < model_.size() - 1; }
    bool isWindowsHlsController() const;
    bool fillScreen() const { return f_.fillScreen; }
    bool fullscreenRouteOpen() const { return f_.fullscreenRouteOpen; }
    bool adInterstitialShown() const { return f_.isAdInterstitialShown; }
    // Every touch of the overlay: the auto-hide again, and out of the end view.
    Q_INVOKABLE void _onUserActivity();
    // The player settings sheet on a tab (clamped to 0..2).
    Q_INVOKABLE void _openPlayerSettings(int tab);
    // ---- Player settings sheet ----
    // The "Качество" rows: "label", "url", "current", "badge", "auto";
    // the variants, else one row for the current label.
    Q_INVOKABLE QVariantList _sheetQualityOptions() const;
    bool _isCurrentQuality(const QString& label, const QString& url) const;
    // A row's switch; `done` runs when it ended (also after a failure).
    Q_INVOKABLE void chooseSheetQuality(int row, const QJSValue& done);
    // "1.0", "1.25", "1.50"; a chip is selected within 0.01.
    Q_INVOKABLE static QString speedChipLabel(double value);
    Q_INVOKABLE bool isSpeedChipSelected(double value) const { return std::abs(f_.playbackRate - value) < 0.01; }
    Q_INVOKABLE double playbackSpeed() const { return f_.playbackRate; }
    Q_INVOKABLE bool forceLandscapeFromList() const;
    Q_INVOKABLE void setForceLandscapeFromList(bool on);
    Q_INVOKABLE bool repeatEpisode() const { return f_.repeatEpisode; }
    Q_INVOKABLE void setRepeatEpisode(bool on);
    Q_INVOKABLE bool audioBoost() const { return f_.audioBoost && _audioBoostAvailable(); }
    Q_INVOKABLE bool audioBoostAvailable() const { return _audioBoostAvailable(); }
    Q_INVOKABLE void setAudioBoost(bool on);
    // The control bar's compact-player button: a ready internal player, no
    // picture-in-picture state.
    Q_INVOKABLE bool compactPlayerButtonShown();
    // The volume control's width rule: the slider from 560 inline, 620 on the page.
    Q_INVOKABLE bool showsVolumeSlider(double barWidth, bool onFullscreenPage) const {
        return barWidth >= (onFullscreenPage ? 620 : 560);
    }


    // One switch runs; the latest different request waits. Completes when
    // the run it started ends, or at once when it only queued.
    Task<void> _switchToEpisode(int index, bool allowInterstitial, std::optional<int> episodeNumber = std::nullopt);
    EpisodeSwitchQueue& switchQueue();
    bool episodeTransitionRunning() const;
    void _resetPlaybackForSwitch();
    void _cancelNextEpisodeCountdown(bool rebuild);
    void _switchStartedStep(bool mask);
    void _switchRequeuedStep(bool mask);
    void _switchFinishedStep();
    void _switchFailedStep();
    void _showInternalPlayerUnavailable();
    void _showDownloadedEpisodeBroken();
    void _applyListLandscapeSetting();
    void _applyEpisodeSelection(const AnimeEpisodeLink& entry, int index, std::optional<int> number);
    void _applyEpisodeResumeState(bool completed, qint64 seconds);
    // One switch step: the source prepared beside the pause and the save,
    // the episode made current, an ad break when asked, then the start;
    // a newer waiting request stops it at each check.
    Task<void> _runEpisodeSwitch(EpisodeSwitchRequest request);
    // The tap handler of an episode tile.
    void _onEpisodeChosen(const AnimeEpisodeLink& episode);
    Task<void> _selectEpisodeForPlayback(int index, std::optional<int> episodeNumber);
    // The current episode in the chosen player: the voice-over player only
    // pauses the internal one; a playable download, else the link.
    Task<void> _startChosenEpisode(AnimeEpisodeLink entry, int index);
    static constexpr std::chrono::milliseconds kSwitchPauseTimeout{900};
    Task<void> _pauseForSwitch();
    // One ad break at a time; a failing or never-starting one leaves the
    // player as it was.
    Task<void> _showInterstitialBeforeEpisode();

    // ---- Player input: gestures, keys, the countdown's moves, full screen
    // and the compact window (anime_watch_tab_player_input.cpp) ----
    // The single tap waits this long for a second one.
    static constexpr std::chrono::milliseconds kDoubleTapTimeout{300};
    // Whether the pointer really moved since `channel` (0 the card, 1 the
    // stack) last saw it: a resting pointer gets repeated hover events, also
    // each time the player area is made again.
    Q_INVOKABLE bool pointerMoved(int channel, double x, double y);
    Q_INVOKABLE void _onPlayerTapDown();
    // The pointer was released after a tap: the tap counts once no second
    // tap followed in time.
    Q_INVOKABLE void _onPlayerTapUp();
    Q_INVOKABLE void _onPlayerTap();
    // `x` of the second tap in a stack `width` wide: at or past the middle +10 s.
    Q_INVOKABLE void _onPlayerDoubleTapDown(double x, double width);
    bool tapShowedControls() const { return tapShowedControls_; }
    bool isSingleTapPending() const { return singleTapTimer_.isActive(); }
    // One key press (key-ups never reach it); true: handled.
    Q_INVOKABLE bool _handlePlayerKey(int key, int modifiers, bool isAutoRepeat, bool onFullscreenPage);
    // Whether `key` is one the player acts on once it plays (Escape and the
    // episode search aside): held for a player still to come, such a key
    // stays with it rather than reaching the page around it.
    Q_INVOKABLE bool _isPlayerActionKey(int key, int modifiers, bool onFullscreenPage) const;
    // The full-screen toggle: inline it opens the page, on the page it closes it.
    Q_INVOKABLE void _toggleFullscreen(bool onFullscreenPage);
    // The full-screen page closes (its view calls _onFullscreenPlayerClosed once).
    Q_INVOKABLE void closeFullscreenPage();
    bool _isCompactPlayerWindow() const;
    bool compactPlayerRequested() const { return compactPlayerRequested_; }
    Task<void> _enterCompactPlayer();
    Task<void> _exitCompactPlayer();
    Q_INVOKABLE void _toggleCompactPlayer();
    // The countdown's three ways out and its end: one move at a time.
    Task<void> _advanceToCountdownTarget(int countdownGeneration);
    Q_INVOKABLE void advanceToCountdownTarget();
    Task<void> _playPreviousFromCountdown();
    Q_INVOKABLE void playPreviousFromCountdown();
    Q_INVOKABLE void restartFromCountdown();
    Q_INVOKABLE void restartEpisode();
    bool advancingToNextEpisode() const;
    // The countdown as the panel shows it: "from", "to", "secondsLeft",
    // "startedAtMs" (a new countdown has a new one); empty without one.
    Q_INVOKABLE QVariantMap nextEpisodeCountdownValue() const;
    Q_INVOKABLE bool isEpisodeEnded() const { return f_.episodeEnded; }
    // What the player area shows: a PlayerAreaContent name.
    Q_INVOKABLE QString playerAreaContent(bool onFullscreenPage) const;
    Q_INVOKABLE bool isCompactPlayerWindow() const { return _isCompactPlayerWindow(); }

    // ---- Episode downloads and the report (anime_watch_tab_downloads.cpp) ----
    // A row's download state: "downloaded", "active", "queued", "progress"
    // (0..1) and "cancelRequested".
    Q_INVOKABLE QVariantMap downloadRowState(int index) const;
    QList<int> _downloadableEpisodeIndices() const;
    std::optional<int> _latestDownloadableEpisode() const;
    QList<int> _pendingDownloadIndices() const;
    Task<void> _downloadAllEpisodes();
    Task<void> _downloadLatestEpisode();
    // Follows a queued download to its end; the notes as asked.
    Task<void> _awaitEpisodeDownload(Task<DownloadedEpisodeEntry> job, bool announceSuccess, bool announceFailure);
    // A 4 s toast over the tab while it is shown.
    void _notify(const QString& text);
    static inline const QString kDefaultReportReason = QStringLiteral("episode_not_working");
    // The six reasons in order for the report picker: "value" and the translated "label".
    Q_INVOKABLE static QVariantList reportReasons();
    Task<void> _reportEpisode();
    // The report dialog's result: a map with "reason", "episodeIndex" and
    // "message", or none when it was closed otherwise.
    Q_INVOKABLE void answerEpisodeReport(const QVariant& result);
    // The episode picker of the report dialog: the matching indices for `query`.
    Q_INVOKABLE QVariantList reportPickerMatches(const QString& query) const;
    static Task<void> reportAnimeEpisode(int episodeIndex, QString episodeTitle, QString message, qint64 animeId,
                                         QString reason, qint64 userId);
    // The notice dialog the view shows when no hook replaces it; the
    // pressed action's index, -1 otherwise.
    Q_INVOKABLE void answerCharacterNotice(int action);
    Task<int> _showCharacterNotice(QVariantMap notice);
    // The hook's dialog, else the view's character notice.
    Task<int> _showNoticeDialog(AnimeWatchTabHooks::NoticeDialog dialog);

signals:
    void changed();
    void seekDraggingChanged();
    void scrollToEpisodeRequested(int index, bool force);
    // The search field is emptied and loses the focus.
    void clearSearchFieldRequested();
    // The player takes the keyboard focus.
    void playerFocusRequested();
    // The episode list sheet opens at `initialIndex`.
    void episodeListSheetRequested(int initialIndex);
    // The player settings sheet opens on `tab` (0..2), without a hook for it.
    void playerSettingsRequested(int tab);
    // The episode report dialog opens with this reason and episode.
    void episodeReportRequested(const QString& reason, int episodeIndex);
    // The character notice dialog opens: "title", "message", "picture",
    // "pictureSize", "offsetX", "offsetY", "icon", "actions", "actionIcons".
    void characterNoticeRequested(const QVariantMap& notice);
    // Every toast the tab shows.
    void toastShown(const QString& text);
    // The episode search field takes the focus.
    void episodeSearchFocusRequested();
    // The view opens its full-screen player page / closes it (then calls
    // _onFullscreenPlayerClosed once).
    void fullscreenPageRequested(bool forcedLandscape, bool compactOnOpen, bool resumeOnOpen);
    void fullscreenPageCloseRequested();

private:
    void reindex(AnimeDetails anime);

    EpisodeListModel model_;
    AnimeWatchTabFields f_;
    bool seekDragging_ = false;
    player::PlaybackMirrorState mirror_;
    std::unique_ptr<player::PlayerSourceCache> sourceCache_;
    std::optional<int> initialEpisodeIndex_;
    std::optional<qint64> startPositionSeconds_;
    bool autoStartRequested_ = false;
    QString autoStartRequestId_;
    bool autoStartInternal_ = false;
    bool offlineMode_ = false;
    bool liteMode_ = false;
    bool isActiveTab_ = false;
    QPointer<QQuickItem> view_;
    PlayerChoice playerChoice_ = PlayerChoice::Internal;
    WatchTabLayout layout_ = WatchTabLayout::Portrait;
    bool compactPhonePortrait_ = false;
    QSizeF screenSize_;
    bool started_ = false;

    // Playback supervision.
    struct Supervision;
    std::shared_ptr<Supervision> supervision_;

    // Offline playback.
    bool downloadsOnly_ = false;
    OfflineControllerOpen offlineControllerOpen_;
    bool isOfflineOpenCurrent(int loadGeneration, int playerGeneration) const;
    void onOfflineControllerValue(player::EpisodeVideoController* controller, int playerGeneration, int loadGeneration,
                                  const player::PlayerValue& value);
    Task<void> fallBackFromOffline(OfflineFallback fallback, bool autoplay);

    // Episode loading.
    void installEpisodeLoading();
    // Saves, keep-awake, presence, overlay and switch fill their slots.
    void installPlaybackSteps();
    bool maskForCurrentController() const;

    // Saves and lifecycle.
    std::optional<Task<void>> pendingSave_;
    int saveSerial_ = 0;
    std::optional<qint64> lastWrittenSecond_;
    Task<void> lifecycleTask_ = Task<void>::ready();
    bool pausedForLifecycle_ = false;
    // Keep-awake: applied and being applied.
    std::optional<bool> keepAwakeApplied_;
    std::optional<bool> keepAwakePending_;
    std::unique_ptr<WatchPresence> presence_;
    // Overlay.
    WatchTimer controlsHideTimer_;
    WatchTimer pointerSettleTimer_;
    WatchTimer playerResizeTimer_;
    std::optional<int> mediaFullscreenToken_;
    std::unique_ptr<PlayerCommandPacer> pacer_;
    std::unique_ptr<EpisodeSwitchQueue> switchQueue_;
    bool disposed_ = false;
    WatchTimer sleepTimer_;
    // Set-up and start-up load.
    bool registered_ = false;
    bool autoStartRan_ = false;
    bool initialStateLoaded_ = false;
    // The person picked a player on this tab: the start-up load keeps it.
    bool playerPicked_ = false;
    double lastAudibleVolume_ = 1.0;
    bool listScrollActive_ = false;
    bool listScrolledAway_ = false;
    OneShotTimer downloadedRefreshTimer_;
    player::InternalPlayers internalPlayers_;
    SourceProbe sourceProbe_;
    VariantReader variantReader_;
    // Player input.
    bool tapShowedControls_ = false;
    std::optional<QPointF> lastPointer_[2];
    WatchTimer singleTapTimer_;
    bool compactPlayerRequested_ = false;
    std::optional<Completer<QVariant>> pendingReport_;
    std::optional<Completer<int>> pendingNotice_;
};

}  // namespace quorvinel::watch
