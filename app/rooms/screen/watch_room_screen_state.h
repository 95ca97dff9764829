#pragma once

// The state of the watch room screen: joining, the role tests that decide
// which controls a user gets, and the hub every room state passes through
// (the server clock, the live position, the chat merge, the leader's pushes).
// Its members are split across files by concern: the screen itself here and
// in watch_room_screen_state.cpp, the room state and the leader's control in
// watch_room_screen_sync.cpp.

#include "core/api/http_exchange.h"
#include "core/async/clock.h"
#include "core/async/one_shot_timer.h"
#include "core/media/landscape_lock_registry.h"
#include "core/messages/friends_api.h"
#include "core/async/task.h"
#include "core/net/connectivity_monitor.h"  // AppLifecycleState
#include "player/engine/episode_video_controller.h"
#include "rooms/kodik/watch_room_kodik_controller.h"
#include "rooms/kodik/watch_room_page_events.h"
#include "rooms/kodik/watch_room_page_message.h"
#include "rooms/screen/watch_room_layout.h"
#include "rooms/screen/watch_room_player_area.h"
#include "rooms/watch_room.h"
#include "rooms/watch_room_internal_player.h"
#include "rooms/watch_room_message.h"
#include "rooms/watch_room_results.h"
#include "rooms/watch_room_state_reply.h"
#include "rooms/watch_rooms_api.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class WatchRoomQualityVariants;
struct WatchRoomQualityVariant;
class WatchRoomVoiceOptions;
class WatchRoomParticipantRules;

// The room's own dark look, whatever the app's theme is.
class WatchRoomDarkTheme : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WatchRoomDarkTheme)
    QML_SINGLETON
    Q_PROPERTY(QColor background READ background CONSTANT)
    Q_PROPERTY(QColor panel READ panel CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(QColor text READ text CONSTANT)
    Q_PROPERTY(QColor mutedText READ mutedText CONSTANT)

public:
    using QObject::QObject;
    static QColor background() { return QColor(0x0b, 0x0c, 0x10); }
    static QColor panel() { return QColor(0x13, 0x15, 0x1b); }
    static QColor accent() { return QColor(0x6c, 0xc4, 0xff); }
    static QColor text() { return QColor(Qt::white); }
    static QColor mutedText() { return QColor(0xb4, 0xb8, 0xc2); }
};

class WatchRoomScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed)
    Q_PROPERTY(bool autoStart READ autoStart WRITE setAutoStart NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY changed)
    Q_PROPERTY(bool voiceRoom READ voiceRoom NOTIFY changed)
    Q_PROPERTY(QString roomTitle READ roomTitle NOTIFY changed)
    Q_PROPERTY(QString statusLine READ statusLine NOTIFY changed)
    Q_PROPERTY(bool chatVisible READ chatVisible WRITE setChatVisible NOTIFY changed)
    Q_PROPERTY(bool controlsVisible READ controlsVisible WRITE setControlsVisible NOTIFY changed)
    Q_PROPERTY(bool fillVideo READ fillVideo WRITE setFillVideo NOTIFY changed)
    Q_PROPERTY(bool keyboardOpen READ keyboardOpen WRITE setKeyboardOpen NOTIFY changed)
    Q_PROPERTY(bool userLeads READ userLeads NOTIFY changed)
    Q_PROPERTY(bool canModerate READ canModerateRoom NOTIFY changed)
    Q_PROPERTY(bool hasRoomActions READ hasRoomActions NOTIFY changed)
    Q_PROPERTY(bool canCloseRoom READ canCloseRoom NOTIFY changed)
    Q_PROPERTY(bool canWriteChat READ canWriteRoomChat NOTIFY changed)
    Q_PROPERTY(bool needsResync READ needsResync NOTIFY changed)
    Q_PROPERTY(int playerGeneration READ playerGeneration NOTIFY changed)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY changed)
    Q_PROPERTY(quorvinel::WatchRoomKodikController* kodikController READ kodikController CONSTANT)
    Q_PROPERTY(QString kodikPlayerLink READ kodikPlayerLink NOTIFY changed)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    // The volume the player has been given (32 ms after the last change).
    Q_PROPERTY(double playerVolume READ playerVolume NOTIFY volumeChanged)
    Q_PROPERTY(QString volumeIcon READ volumeIcon NOTIFY volumeChanged)
    Q_PROPERTY(bool adHold READ adHold NOTIFY changed)
    Q_PROPERTY(bool kodikPlaying READ kodikPlaying NOTIFY changed)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(bool composerFocused READ composerFocused WRITE setComposerFocused NOTIFY changed)
    Q_PROPERTY(bool sending READ sending NOTIFY changed)
    Q_PROPERTY(bool dictating READ dictating NOTIFY changed)
    Q_PROPERTY(bool dictationFinishing READ dictationFinishing NOTIFY changed)
    Q_PROPERTY(bool microphoneDialogOpen READ microphoneDialogOpen NOTIFY changed)
    Q_PROPERTY(QVariantList chatRows READ chatRows NOTIFY changed)
    Q_PROPERTY(QVariantList floatingRows READ floatingRows NOTIFY changed)
    Q_PROPERTY(QVariantList participantRows READ participantRows NOTIFY changed)
    Q_PROPERTY(int memberCount READ memberCount NOTIFY changed)
    Q_PROPERTY(bool moderatorOnly READ moderatorOnly NOTIFY changed)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY changed)
    Q_PROPERTY(bool presentationReady READ presentationReady NOTIFY changed)
    Q_PROPERTY(double driftSeconds READ followerDrift NOTIFY changed)
    Q_PROPERTY(QObject* internalVideo READ internalVideo NOTIFY changed)
    Q_PROPERTY(bool internalPlaying READ internalPlaying NOTIFY changed)
    Q_PROPERTY(QString speedLabel READ speedLabel NOTIFY changed)
    // The voice-over picker and the header's widgets.
    Q_PROPERTY(QVariantMap voiceSheet READ voiceSheet NOTIFY voicePickerChanged)
    Q_PROPERTY(QVariantList voiceMenuRows READ voiceMenuRows NOTIFY voicePickerChanged)
    Q_PROPERTY(bool voiceOptionsLoading READ voiceOptionsLoading NOTIFY voicePickerChanged)
    Q_PROPERTY(QVariantMap summaryCard READ summaryCard NOTIFY changed)
    Q_PROPERTY(QVariantMap leaderChip READ leaderChip NOTIFY changed)
    // The chat panel and the room actions sheet (watch_room_screen_panel.cpp).
    Q_PROPERTY(QVariantMap composerFace READ composerFace NOTIFY changed)
    Q_PROPERTY(QVariantList roomActionRows READ roomActionRows NOTIFY changed)
    Q_PROPERTY(QString readyText READ readyBannerText NOTIFY changed)
    Q_PROPERTY(int chatMessageLimit READ chatMessageLimit CONSTANT)

public:
    using Controller = WatchRoomInternalPlayer::Controller;
    using Clock = std::chrono::steady_clock;

    // The members other parts of the screen build: each left empty does
    // nothing (or the built-in behaviour where one is named).
    struct Hooks {
        std::function<void(const std::optional<WatchRoom>& old, const WatchRoom& room)> noteInternalSourceSwitch;
        std::function<bool(double distance)> isChatNearBottom;  // none: near
        std::function<void(bool force)> scrollChatToBottom;
        std::function<void()> scheduleControlsAutoHide;
        std::function<void()> cancelControlsHide;
        std::function<void(const QList<WatchRoomMessage>&)> showChatBubbles;
        std::function<void(const WatchRoom&)> prewarmRoomSource;
        // none: the internal player's title load
        std::function<void(const WatchRoom&)> loadTitleRecord;
        // none: the voice options' fetch for a voice room
        std::function<void(const WatchRoom&)> prefetchVoiceOptions;
        // none: the internal player follows an internal room, followRoomState a voice one
        std::function<void(const WatchRoom&)> bringPlayerToRoom;
        std::function<void(const WatchRoom&)> followRoomState;
        std::function<void()> resetAdHold;
        // none: the position as given
        std::function<double(const WatchRoom&, double position)> guardLeaderPosition;
        std::function<void(double drift)> recordFollowerDrift;
        std::function<void(bool keepPlaying)> nextEpisode;
        std::function<void()> revealControls;
        std::function<void()> togglePlayback;
        // Each message of the room's Kodik page.
        std::function<void(const WatchRoomPageMessage&)> onKodikPageEvent;
        // none: WatchRoomsApi
        std::function<Task<WatchRoomStateReply>(QString roomId, qint64 userId)> joinWatchRoom;
        std::function<Task<WatchRoomStateReply>(QString action, QString roomId, qint64 userId,
                                                WatchRoomControlValues values)>
            controlWatchRoom;
        // none: WatchRoomsApi
        std::function<Task<QList<WatchRoomTranslationOption>>(qint64 episodeIndex, bool forceRefresh, QString roomId,
                                                              qint64 userId)>
            requestVoiceOptions;
        // none: WatchRoomsApi
        std::function<Task<WatchRoomStateReply>(bool hold, bool resumePlaying, QString roomId, double position,
                                                double duration, double speed, qint64 userId)>
            reportAdHold;
        // The calls of being in a room; none: WatchRoomsApi (FriendsApi).
        std::function<Task<WatchRoomStateReply>(qint64 afterMessageId, QString roomId, qint64 userId)>
            getWatchRoomState;
        std::function<Task<void>(QString roomId, qint64 userId)> leaveWatchRoom;
        std::function<Task<WatchRoomMessage>(QString roomId, QString text, qint64 userId)> sendWatchRoomMessage;
        std::function<Task<WatchRoomStateReply>(QString action, QString roomId, qint64 targetUserId, qint64 userId)>
            moderateWatchRoom;
        std::function<Task<WatchRoomInviteResult>(QList<qint64> userIds, QString roomId, qint64 userId)>
            inviteWatchRoom;
        std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> sendFriendRequest;
        // none: ProfileDecorCatalog::refresh
        std::function<Task<void>()> refreshDecorations;
        // A 4 s toast; none: a text toast over the view.
        std::function<void(const QString& text)> showToast;
        // The system bars and orientations; none: nothing to change here.
        std::function<Task<void>(LandscapeLockRegistry::Ui, LandscapeLockRegistry::Orientation)> systemUi;
    };

    // Screens of other areas the room opens (registered by them at start-up).
    struct Navigation {
        std::function<void(QQuickItem* from, const WatchRoomMember& member, std::function<void()> returned)>
            openPersonalMessage;
        std::function<void(QQuickItem* from, qint64 userId, std::function<void()> returned)> openProfile;
    };
    static Navigation& navigation();

    static constexpr int kMessageCap = 160;
    static constexpr std::chrono::seconds kInternalStateSpacing{5};
    static constexpr std::chrono::seconds kPushSpacing{2};
    static constexpr std::chrono::milliseconds kAutoStartDelay{850};
    static constexpr double kResyncDrift = 12.0;

    explicit WatchRoomScreenState(QObject* parent = nullptr);
    ~WatchRoomScreenState() override;

    // The caller's record of the room; becomes the room until the join answers.
    void setInitialRoom(std::optional<WatchRoom> room);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    Hooks& hooks() { return hooks_; }
    void setInternalPlayerServices(WatchRoomInternalPlayer::Services services);
    // The room's handle on its Kodik view (the view attaches itself).
    WatchRoomKodikController* kodikController() const { return kodikController_; }
    // The link the room's Kodik view shows: the room's source for a voice room.
    QString kodikPlayerLink() const;
    double volume() const { return volume_; }
    double playerVolume() const { return playerVolume_; }
    QString volumeIcon() const;
    // The member's own volume: kept, shown, and 32 ms after the last change
    // applied to the player.
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void toggleMute();
    // The page's report of its volume: shown, not sent back.
    void takePageVolume(double volume);
    static constexpr std::chrono::milliseconds kVolumeApplyDelay{32};
    bool adHold() const { return adHoldActive; }
    bool kodikPlaying() const { return kodikPlayRequested.value_or(room_ && room_->isPlaying); }
    // Test seam: the internal controller in place of the internal player's.
    void setInternalControllerForTesting(Controller controller) { controllerOverride_ = std::move(controller); }
    // Test seam: two members' screens in one process, each as its own user
    // (the requests take that user's remembered hash).
    void setUserIdForTesting(std::optional<qint64> id) { userIdOverride_ = id; }

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& id);
    bool autoStart() const { return autoStart_; }
    void setAutoStart(bool on);
    bool loading() const { return loading_; }
    QString errorText() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    const std::optional<QString>& error() const { return error_; }
    const std::optional<WatchRoom>& room() const { return room_; }
    bool hasRoom() const { return room_.has_value(); }
    bool voiceRoom() const { return room_ && room_->playerType == WatchRoomPlayerType::Voice; }
    QString roomTitle() const;
    QString statusLine() const;
    const QList<WatchRoomMessage>& messages() const { return messages_; }
    int messageCount() const { return int(messages_.size()); }
    bool chatVisible() const { return chatVisible_; }
    void setChatVisible(bool on);
    bool controlsVisible() const { return controlsVisible_; }
    void setControlsVisible(bool on);
    bool fillVideo() const { return fillVideo_; }
    void setFillVideo(bool on);
    bool keyboardOpen() const { return keyboardOpen_; }
    void setKeyboardOpen(bool open);
    int playerGeneration() const { return playerGeneration_; }
    // How often the screen was rebuilt for a change it shows.
    int rebuildCount() const { return rebuildCount_; }

    // Role tests.
    qint64 userId() const;
    bool userLeads() const;
    bool canModerateRoom() const;
    bool hasRoomActions() const;
    bool canCloseRoom() const;
    bool canWriteRoomChat() const;
    bool needsResync() const;
    const WatchRoomMember* selfMember() const;
    // The drift shown in the player overlay: values below 0.8 s count as
    // 0; small or frequent changes are only stored, the overlay redraws on
    // force, on crossing 5 s up or 4.2 s down, or after 3 s.
    double followerDrift() const { return followerDrift_; }
    void showDrift(double seconds, bool force = false);
    int driftRedraws() const { return driftRedraws_; }
    std::optional<WatchRoomMessage> latestSystemMessage() const;

    // The layout of the room for a size; `display` caps it. The view passes
    // the chat and keyboard flags so that its binding follows them.
    Q_INVOKABLE QVariantMap layoutFor(double width, double height, QSizeF display, bool chatShown,
                                      bool keyboardShown) const;
    WatchRoomLayout buildRoomLayout(double width, double height, QSizeF screen, QSizeF display) const;

    // Joining: once when the screen starts (after its inputs are set), and on retry.
    Q_INVOKABLE void start();
    // The start's first step: the app's lifecycle reaches the room from now
    // on (the chat input's focus and the list's scroll come from the view).
    void listenToApp();
    Q_INVOKABLE void retry();
    Task<void> joinRoom();

    // The server clock and the room's position by it.
    void updateServerClockOffset(const std::optional<QDateTime>& serverTime);
    QDateTime serverNow() const;
    std::optional<std::chrono::milliseconds> serverClockOffset() const { return serverClockOffset_; }
    double liveRoomPosition(const WatchRoom& room) const;

    void applyRoomState(const WatchRoomStateReply& reply, bool replaceMessages = false);
    static bool roomChangedVisibly(const std::optional<WatchRoom>& old, const WatchRoom& room);
    static bool sameMembers(const QList<WatchRoomMember>& old, const QList<WatchRoomMember>& members);
    static bool isSignificantAction(const QString& action);
    static bool isSeekLikeAction(const QString& action);
    static QList<WatchRoomMessage> mergeMessages(const QList<WatchRoomMessage>& current,
                                                 const QList<WatchRoomMessage>& incoming);

    // The leader's pushes.
    void pushRoomState(const QString& action = QStringLiteral("state"), bool force = false);
    Task<void> sendRoomControl(QString action, WatchRoomControlValues values);
    void onAppLifecycleChanged(AppLifecycleState state);
    void onInternalPlayerTick();
    void onKodikPageMessage(const WatchRoomPageMessage& message);
    void maybeAutoNextInternal(const Controller& controller);
    void maybeAutoStartCreatedRoom(const WatchRoom& room);

    // The Kodik page's commands.
    Task<void> kodikPlay();
    Task<void> kodikPause();
    Task<void> kodikSeek(double seconds);
    Task<void> kodikSetSpeed(double speed);
    void setKodikPlayRequested(bool requested);

    // The voice room's playback on its Kodik page: the leader's toggle and
    // resume, the ad hold, the leader's start and the follower's step
    // (watch_room_screen_voice.cpp).
    struct VoiceStep {
        WatchRoom room;
        bool forced = false;
        QString action;  // the room's last action, lower-cased
        double expected = 0;
        double drift = 0;  // |local − expected|
        bool seekLike = false;
        bool speedRecentlyChanged = false;
        bool hardSeek = false;
        double targetRate = 1.0;
        bool rateChanged = false;
        bool playStateChanged = false;
    };
    static constexpr std::chrono::seconds kAdHoldCap{75};
    static constexpr std::chrono::milliseconds kAdEvidenceWindow{2800};
    static constexpr std::chrono::milliseconds kHoldReportSpacing{900};
    static constexpr std::chrono::seconds kServerHoldFreshness{7};
    static constexpr std::chrono::milliseconds kVoiceApplySpacing{550};

    double protectedVoicePosition(const WatchRoom& room, double position) const;
    Q_INVOKABLE void togglePlayback();
    // A tap on the player: a follower's voice page catches up and plays.
    Q_INVOKABLE void onPlayerSurfaceTap();
    // Every tap or control that brings the overlay back.
    Q_INVOKABLE void revealControls(bool closeKeyboard = false);
    Q_INVOKABLE void onWindowMetricsChanged();
    // The control bar's values at its width (see watch_room_control_bar.h).
    Q_INVOKABLE QVariantMap controlBarValues(double width, bool wide, double devicePixelRatio) const;
    Q_INVOKABLE QString formatTime(double seconds) const;

    // The player area (watch_room_screen_area.cpp): its layers and labels
    // for the wide (`landscape`) or tall layout.
    Q_INVOKABLE QVariantMap playerAreaValues(bool landscape) const;
    RoomPlayerAreaInputs playerAreaInputs(bool landscape) const;
    QString roomVoiceLabel(const WatchRoom& room) const;
    bool hasPersonalInternalQuality(const WatchRoom& room) const;
    QString qualityLabelWithPersonalTag(const WatchRoom& room) const;
    QString readyBannerText() const;
    // The play state an episode step keeps.
    bool currentPlayState() const;
    // The controls' actions.
    Q_INVOKABLE void seekTo(double seconds);
    Q_INVOKABLE void setRoomSpeed(double speed);
    Q_INVOKABLE void toggleChat();
    Q_INVOKABLE void roomButton();
    Q_INVOKABLE void setKodikQuality(const QString& label);
    Q_INVOKABLE QVariantList internalQualityOptions() const;
    Q_INVOKABLE bool internalQualityPickable() const;
    Q_INVOKABLE void setInternalQuality(int optionIndex);
    Q_INVOKABLE void restoreSync();
    Task<void> restoreSyncNow();
    Q_INVOKABLE void toggleAutoNext();
    Q_INVOKABLE void previousEpisode() { stepEpisode(-1); }
    Q_INVOKABLE void nextEpisode() { stepEpisode(1); }
    Q_INVOKABLE void openEpisodeList();
    void openEpisodeListNow();
    Q_INVOKABLE QVariantList episodeListRows() const;
    // The episode list's choice: the new episode waits paused for everybody.
    Q_INVOKABLE void chooseEpisode(int index) { startEpisodeSwitch(index, false); }
    void stepEpisode(int step);
    // One switch at a time, the guard held 4 s after it ends.
    void startEpisodeSwitch(int index, bool keepPlaying);
    // The Kodik settings sheet (voice-over and quality) is asked for.
    Q_INVOKABLE void openKodikSettings();
    // The internal player's "Повторить".
    Q_INVOKABLE void retryInternalPlayer();
    void scheduleControlsAutoHide(bool restart);
    void cancelControlsAutoHide();
    void startRelayoutTicks();
    static constexpr std::chrono::seconds kControlsAutoHide{4};
    static constexpr std::chrono::milliseconds kVideoRelayoutDelay{240};
    static constexpr double kChatNearDistance = 220;
    static constexpr double kChatNearEndDistance = 96;
    static constexpr double kComposerNearDistance = 180;
    // A follower's page is told to play; with re-checks twice more later.
    void playLocally(bool withRechecks);
    Task<double> prepareVoiceResume(WatchRoom room);
    void startAdHold(const QString& reason, bool playingBefore, const WatchRoom& room,
                     std::optional<double> position = std::nullopt);
    Task<void> resumeAfterHold(bool playing, double position);
    // Ends a hold with the room loaded, a user signed in and a voice room;
    // false when there was none to end that way.
    bool releaseAdHold();
    void clearAdHold();
    // How long a hold of its reason waits before the watchdog looks again.
    std::chrono::milliseconds adHoldWindow() const;
    // The room's speed within 0.25..3.
    static double baseRate(const WatchRoom& room);
    Task<void> startVoiceAsLeader(WatchRoom room);
    Task<void> applyVoiceStep(VoiceStep step);
    void applyVoiceState(const WatchRoom& room, bool forced);
    void scheduleVoiceResync(const WatchRoom& room, double target);
    // A voice room's "ad_hold" at most 7 s from the server's now.
    bool serverHoldFresh(const WatchRoom& room) const;
    bool hasRecentAdEvidence() const { return withinWindow(lastAdEvidenceAt, kAdEvidenceWindow); }
    // What the page's position rules need of the room and this screen.
    PagePositionContext pagePositionContext(const WatchRoom& room) const;
    // A follower's page that started over is moved back to the room.
    void catchUpAfterReset(const WatchRoom& room);

    std::optional<Clock::time_point> leaderPlayAt;
    std::optional<Clock::time_point> leaderPauseAt;
    std::optional<Clock::time_point> pageReadyAt;
    std::optional<Clock::time_point> lastSpeedApplyAt;
    bool playingBeforeHold = false;
    double holdPosition = 0;
    QString holdReason;
    bool holdHasLocalEvidence = false;
    std::optional<Clock::time_point> holdStartedAt;
    std::optional<Clock::time_point> lastAdEvidenceAt;
    std::optional<Clock::time_point> lastHoldReportAt;
    bool holdCheckPending() const { return holdCheckTimer_.isActive(); }
    std::chrono::milliseconds holdCheckInterval() const { return holdCheckTimer_.interval(); }

    // The leader's episode switching (watch_room_screen_episodes.cpp).
    static constexpr std::chrono::seconds kSwitchSettle{4};
    const std::optional<AnimeDetails>& titleRecordOf() const;
    int episodeCount(const WatchRoom& room) const;
    // The room's Kodik link for an episode, from its source (else its Kodik
    // address, else the title's).
    QString roomKodikLink(const WatchRoom& room, qint64 episodeIndex) const;
    Q_INVOKABLE void playNextEpisode(bool keepPlaying);
    Task<void> nextEpisodeSwitch(bool keepPlaying);
    Task<void> switchEpisode(qint64 index, bool keepPlaying);
    std::optional<Clock::time_point> voiceSwitchAt;
    std::optional<qint64> voiceSwitchIndex;
    // The episode key (room id | index | stream) of this leader's own last
    // internal switch: its ad break has run before the switch was sent.
    std::optional<QString> currentEpisodeKey;
    static QString episodeKey(const WatchRoom& room, qint64 episodeIndex, const QString& streamUrl);
    const std::optional<QString>& pendingAdBreakKey() const;

    // What the room's fields open on this member's player, and the source
    // bookkeeping around it (watch_room_screen_sources.cpp).
    static constexpr std::chrono::seconds kPrewarmSpacing{8};
    static constexpr double kPrewarmStretch = 12.0;
    // The room's player link before per-member parameters.
    QString baseRoomLink(const WatchRoom& room) const;
    // The Kodik page this member's voice player opens for the room.
    QString voicePlayerLink(const WatchRoom& room) const;
    QString voiceQualityLabel(const WatchRoom& room) const;
    QString internalMediaUrl(const WatchRoom& room) const;
    QString internalQualityLabelFor(const WatchRoom& room) const;
    double volume01() const;
    void prewarmRoomSource(const WatchRoom& room, const QString& url = QString());
    // The warm-up of a source at a position; none: the process's prewarmer.
    std::function<void(QString url, std::optional<HttpHeaders> headers, double position)> prewarmSource;
    const QString& prewarmKey() const { return prewarmKey_; }
    // A Kodik quality this member chose, and the room it applies to.
    QString personalKodikQualityLabel;
    QString personalKodikQualityRoomId;

    // Keeping the screen awake while the room is shown.
    void setScreenWakeLock(bool on);
    void holdScreenWakeLock() { setScreenWakeLock(true); }

    // The Kodik player's state as last known (the page events and the
    // leader's flows keep it).
    double kodikPosition = 0;
    double kodikDuration = 0;
    std::optional<bool> kodikPlayRequested;
    double kodikSpeed = 1.0;
    double maxKodikPosition = 0;
    // Shared with the other parts of the screen.
    bool adHoldActive = false;
    bool internalFollowBusy = false;
    bool internalSeeking = false;
    bool seekDragging = false;
    bool episodeSwitching = false;
    bool chatPinnedToBottom = true;
    double chatDistanceToEnd_ = 0;
    qint64 appliedRoomVersion = 0;
    std::optional<Clock::time_point> leaderSeekAt;
    std::optional<Clock::time_point> leaderInternalSeekAt;
    std::optional<Clock::time_point> lastTimeReportAt;
    std::optional<Clock::time_point> lastNaturalAdvanceAt;
    std::optional<Clock::time_point> lastCatchUpSeekAt;
    std::optional<Clock::time_point> lastFollowApplyAt;
    std::optional<Clock::time_point> lastControlPushAt;
    // A follower's own page last played (the page's play report).
    std::optional<Clock::time_point> localPlayAt;
    // The page's volume (0 while muted) and its last audible one.
    double pageVolume = 1.0;
    double lastAudibleVolume = 1.0;
    bool autoStartDone = false;
    // The episode auto-next fired for (room id | episode index).
    QString autoNextFiredFor;

    WatchRoomInternalPlayer* internalPlayer() const { return internalPlayer_; }
    Controller internalController() const;
    QObject* internalVideo() const { return internalController().get(); }
    bool internalPlaying() const;
    // The speed menu's face: the room's rate and "×".
    QString speedLabel() const;

    // Being in the room: polling, leaving, presentation and the end of the
    // screen (watch_room_screen_lifecycle.cpp).
    static constexpr std::chrono::milliseconds kPollInterval{2400};
    static constexpr std::chrono::seconds kLeaveWait{4};
    static constexpr std::chrono::milliseconds kRelayoutSpacing{180};
    static constexpr int kRelayoutCount = 6;
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    Task<void> pollRoomState();
    Q_INVOKABLE void pollNow();
    bool polling() const { return pollTimer_.isActive(); }
    Q_INVOKABLE void leaveRoom();
    // Whether the leave went through; the screen goes either way.
    Task<bool> leaveAndClose();
    // Back: the leave is sent and waited for (at most kLeaveWait); a failed
    // one is told, and the screen goes either way.
    Q_INVOKABLE void goBack();
    Task<void> leaveOnBack();
    Q_INVOKABLE void closeRoom();
    Task<void> closeRoomForAll();
    Q_INVOKABLE void openRoomActions();
    Q_INVOKABLE void openParticipants();
    Q_INVOKABLE void dispose();
    bool disposed() const { return disposed_; }
    Task<void> enterRoomPresentation();
    bool presentationReady() const { return presentationReady_; }
    int relayoutCount() const { return relayoutCount_; }
    std::optional<int> fullscreenToken() const { return fullscreenToken_; }
    std::optional<LandscapeLockRegistry::Scope> landscapeScope() const { return landscapeScope_; }
    bool moderatorOnly() const { return canModerateRoom() && !userLeads() && !canCloseRoom(); }
    bool animationsEnabled() const;
    // The chat list's distance from its end; a scroll also decides whether
    // the reader sits at the end.
    // The reader sits at the chat's end: new rows take the list along.
    Q_INVOKABLE bool chatPinned() const { return chatPinnedToBottom; }
    Q_INVOKABLE void noteChatDistance(double distance, bool scrolled) {
        chatDistanceToEnd_ = distance;
        if (scrolled) chatPinnedToBottom = distance <= kChatNearEndDistance;
    }

    // The chat, dictation and member actions (watch_room_screen_chat.cpp).
    QString composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    bool composerFocused() const { return composerFocused_; }
    void setComposerFocused(bool focused);
    bool sending() const { return sending_; }
    bool dictating() const { return dictating_; }
    bool dictationFinishing() const { return dictationFinishing_; }
    const std::optional<QString>& speechLocale() const { return speechLocale_; }
    bool microphoneDialogOpen() const { return microphoneAnswer_.has_value(); }
    Q_INVOKABLE void answerMicrophone(bool proceed);
    Q_INVOKABLE void sendComposer();
    Task<void> sendMessage();
    Q_INVOKABLE void toggleDictation();
    Task<void> toggleDictationNow();
    Task<bool> ensureMicrophone();
    std::optional<QString> pickSpeechLocale();
    Task<void> finishDictation(QString text);
    Q_INVOKABLE void memberAction(qint64 userId, const QString& action);
    Task<void> sendFriendRequest(WatchRoomMember member);
    void openPrivateMessage(const WatchRoomMember& member);
    void openProfile(const WatchRoomMember& member);
    Task<void> moderateMember(WatchRoomMember member, QString action);
    Q_INVOKABLE void inviteFriends();
    Q_INVOKABLE void sendInvitations(const QVariantList& userIds);
    Task<void> inviteUsers(QList<qint64> userIds);
    QVariantList chatRows() const;
    QVariantList floatingRows() const;
    QVariantList participantRows() const;
    // The participants sheet's rows and each row's menu, both from the room
    // as the sheet was opened, so a row and its menu always agree and a
    // member who left meanwhile can still be acted on.
    Q_INVOKABLE QVariantList participantsSheetRows() const;
    int memberCount() const { return room_ ? int(room_->members.size()) : 0; }
    Q_INVOKABLE QVariantList memberMenu(qint64 userId) const;
    Q_INVOKABLE void openChatLink(const QString& link);
    void showFloatingMessages(const QList<WatchRoomMessage>& messages);

    // The voice-over picker, the Kodik sheet, the personal stream quality
    // and the header's widgets (watch_room_screen_player_actions.cpp).
    using VoiceOptionList = QList<WatchRoomTranslationOption>;
    static const std::array<std::chrono::milliseconds, 5> kVoiceSettleDelays;
    // A leader gets the quick menu, everybody else the Kodik sheet.
    Q_INVOKABLE void openVoiceMenu();
    Q_INVOKABLE void openVoiceSheet();
    // The quick menu's and the sheet's choice (an index into their list).
    Q_INVOKABLE void chooseVoiceMenuOption(int index);
    Q_INVOKABLE void chooseVoiceSheetOption(int index);
    Q_INVOKABLE void closeVoiceSheet();
    void applyVoiceOption(const WatchRoomTranslationOption& option, const WatchRoom& room);
    // The options once the server's placeholder has been replaced, or the
    // last answer after the settle window (the retry timer goes on).
    Task<VoiceOptionList> loadSettledVoiceOptions(WatchRoom room, qint64 userId);
    Q_INVOKABLE void retryVoiceOptions();
    void setStreamQuality(const WatchRoomQualityVariant& variant);
    Q_INVOKABLE void setSpeed(double rate) { setRoomSpeed(rate); }
    bool voiceOptionsLoading() const;
    QVariantMap voiceSheet() const;
    QVariantList voiceMenuRows() const { return voiceMenuRows_; }
    // Option rows for the views: label, sub-line, kind and selection.
    static QVariantList voiceOptionRows(const WatchRoom& room, const VoiceOptionList& options);
    QVariantMap summaryCard() const;
    QVariantMap leaderChip() const;
    // Up to `maxShown` members' pictures and the count left out.
    Q_INVOKABLE QVariantMap memberStack(int maxShown) const;
    struct VoiceSheetState {
        bool open = false;
        bool loading = false;
        bool canChoose = false;
        quint64 generation = 0;
        std::optional<WatchRoom> room;
        VoiceOptionList options;
    };
    const VoiceSheetState& voiceSheetState() const { return voiceSheet_; }
    const VoiceOptionList& voiceMenuOptions() const { return voiceMenuOptions_; }
    // The chat panel, its members strip and the room actions sheet
    // (watch_room_screen_panel.cpp).
    WatchRoomMember hostMember() const;
    Q_INVOKABLE double sidePanelWidth(double width) const;
    Q_INVOKABLE QVariantMap membersStripValues(bool tall, double width) const;
    QVariantMap composerFace() const;
    // "812/1000" from 800 characters on, else empty.
    Q_INVOKABLE QString composerCounter(int length) const;
    int chatMessageLimit() const;
    QVariantList roomActionRows() const;
    // A sheet item chosen (the sheet has closed itself).
    Q_INVOKABLE void chooseRoomAction(const QString& value);
    Q_INVOKABLE void confirmLeave();
    // Asks only when the close can be sent: a room, the lead and the right.
    Q_INVOKABLE void confirmCloseRoom();
    // The composer takes the focus now and once more after the next frame.
    Q_INVOKABLE void keepComposerKeyboard();

    // Personal quality: a member's own choice for their player, never the
    // room's (watch_room_screen_personal_quality.cpp).
    bool hasPersonalKodikQuality(const WatchRoom& room) const;
    double positionForPlayerChange(const WatchRoom& room) const;
    void rememberPersonalKodikQuality(const QString& roomId, const QString& label);
    void rememberPersonalInternalQuality(const QString& roomId, const QString& label, const QString& streamUrl,
                                         const QString& sourceUrl);

signals:
    void voiceMenuRequested();
    void voicePickerChanged();
    // The chat list should go to its end: always when forced, else only
    // when the user reads within 190 px of it; at once when `jump`.
    void chatScrollRequested(bool force, bool jump);
    void changed();
    void volumeChanged();
    void episodeListRequested();
    void kodikSettingsRequested();
    void composerTextChanged();
    // The view's parts: the room's route goes, a sheet on top closes, the
    // sheets and dialogs open, the composer takes the focus back, the
    // player area lays itself out again.
    void closeRequested();
    void closeSheetRequested();
    void roomActionsRequested();
    void leaveConfirmationRequested();
    void participantsRequested();
    void inviteDialogRequested();
    void composerFocusRequested();
    // The state left the composer: the view's field gives up its keyboard focus too.
    void composerBlurRequested();
    void relayoutRequested();
    void closeConfirmationRequested();

private:
    // Sends "leaveWatchRoom" for the room and waits for it; a failure is told.
    Task<bool> sendLeave(qint64 user);
    void toast(const QString& text);
    void stopRecognizer();
    void onDictationResult(const QString& words, bool final);
    void onDictationStatus(const QString& status);
    void onDictationError(const QString& message);
    void revealControlsDroppingFocus();
    bool dictationHoldsOverlay() const;
    bool chatNear() const;
    bool chatWithin(double distance) const;
    void requestChatScroll(bool force, bool jump);
    const WatchRoomMember* memberById(qint64 userId) const;
    // The members of the room as the participants sheet was opened (the
    // current room before it ever was).
    const WatchRoomMember* sheetMemberById(qint64 userId) const;
    WatchRoomParticipantRules sheetRules() const;
    static bool withinWindow(const std::optional<Clock::time_point>& time, std::chrono::milliseconds window);
    void rebuild();
    void makeInternalPlayer(WatchRoomInternalPlayer::Services services);
    WatchRoomInternalPlayer::Host internalPlayerHost();
    void bringPlayerToRoom(const WatchRoom& room);
    Task<void> sendKodikCommand(QString command, std::optional<double> seconds, std::optional<double> speed);
    void scheduleAdHoldCheck();
    void reportAdHold(bool hold, bool resumePlaying, double position);
    void onKodikReady();
    void onKodikAdEvent(const WatchRoomPageMessage& message, bool start);
    void onKodikTimeReport(const WatchRoomPageMessage& message);
    void onKodikPlayState(bool playing);
    void onKodikSpeed(const WatchRoomPageMessage& message);
    void onKodikVolume(const WatchRoomPageMessage& message);
    void onKodikEpisodeReport(const WatchRoomPageMessage& message);
    bool holdReached(double position) const;
    void applyVolumeToPlayer();
    bool restartExplained(const WatchRoom& room) const;
    void updatePendingAdBreakKey(const std::optional<WatchRoom>& old, const WatchRoom& room);

    Hooks hooks_;
    QString roomId_;
    bool autoStart_ = false;
    bool started_ = false;
    bool loading_ = true;
    std::optional<QString> error_;
    std::optional<WatchRoom> room_;
    std::optional<WatchRoom> sheetRoom_;
    bool sheetCanModerate_ = false;
    QList<WatchRoomMessage> messages_;
    bool chatVisible_ = true;
    bool controlsVisible_ = true;
    bool fillVideo_ = false;
    bool keyboardOpen_ = false;
    double volume_ = 1.0;
    double playerVolume_ = 1.0;
    OneShotTimer volumeApplyTimer_;
    int playerGeneration_ = 0;
    int rebuildCount_ = 0;
    double followerDrift_ = 0;
    std::optional<Clock::time_point> driftDrawnAt_;
    double drawnDrift_ = 0;
    int driftRedraws_ = 0;
    quint64 loadGeneration_ = 0;
    std::optional<std::chrono::milliseconds> serverClockOffset_;
    bool wakeLockHeld_ = false;
    WatchRoomKodikController* kodikController_ = nullptr;
    OneShotTimer holdCapTimer_;
    OneShotTimer holdCheckTimer_;
    quint64 voiceResyncGeneration_ = 0;
    QString prewarmKey_;
    std::optional<Clock::time_point> prewarmAt_;
    Controller controllerOverride_;
    std::optional<qint64> userIdOverride_;
    WatchRoomQualityVariants* quality_ = nullptr;
    WatchRoomVoiceOptions* voiceOptions_ = nullptr;
    WatchRoomInternalPlayer* internalPlayer_ = nullptr;
    // Whether the view last drew the internal player as able to take a press.
    bool drawnPlayerReady_ = false;
    QPointer<QQuickItem> view_;
    PeriodicTimer pollTimer_;
    bool disposed_ = false;
    bool leaving_ = false;
    bool closingRoom_ = false;
    bool presentationReady_ = true;
    int relayoutCount_ = 0;
    quint64 relayoutGeneration_ = 0;
    std::optional<int> fullscreenToken_;
    std::optional<LandscapeLockRegistry::Scope> landscapeScope_;
    QString composerText_;
    bool composerFocused_ = false;
    bool listeningToApp_ = false;
    bool sending_ = false;
    bool dictating_ = false;
    bool dictationFinishing_ = false;
    bool recognizerListening_ = false;
    quint64 dictationGeneration_ = 0;
    QString dictationPrefix_;
    QString dictatedText_;
    std::optional<QString> speechLocale_;
    std::optional<Completer<bool>> microphoneAnswer_;
    QList<WatchRoomMessage> floating_;
    OneShotTimer floatingTimer_;
    OneShotTimer controlsHideTimer_;
    OneShotTimer videoRelayoutTimer_;
    // The voice-over picker's lists.
    VoiceSheetState voiceSheet_;
    std::optional<WatchRoom> voiceMenuRoom_;
    VoiceOptionList voiceMenuOptions_;
    QVariantList voiceMenuRows_;
    // The volume hand-over.
    std::optional<double> pendingVolume_;
    bool volumeApplying_ = false;
    Task<void> handOverVolume();
};

}  // namespace quorvinel
