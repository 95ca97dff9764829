#pragma once

// The state of one open group chat, the evening chat included: the opener's
// inputs, the chat record, the message list with its loads, the pins, the
// 2 s tick and its poll, the automatic recovery of failed loads and the
// evening chat's session. The view (GroupChatScreen.qml) shows what it
// publishes; the composer, the reading position and the management screens
// read and change its fields.

#include "core/async/clock.h"
#include "core/async/one_shot_timer.h"
#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/group_chat_records.h"
#include "core/messages/messages_api.h"
#include "core/titles/anime_details.h"
#include "core/messages/message_body.h"
#include "core/messages/photo_attachments.h"
#include "messages/group_chats/group_chat_message_list.h"
#include "messages/group_chat/group_chat_menu_rules.h"
#include "messages/group_chat/group_chat_reading_rules.h"
#include "messages/shared/conversation_switch.h"
#include "messages/shared/positioned_list_adapter.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QObject>
#include <QQmlParserStatus>
#include <QRectF>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

class GroupChatScreenState;

// The server reads the screen makes; the server's own by default.
struct GroupChatScreenApi {
    std::function<Task<GroupChat>(qint64 chatId, qint64 userId)> info;
    std::function<Task<GroupChatMessagePage>(qint64 chatId, int limit, bool markRead, qint64 userId, qint64 beforeId)>
        messages;
    std::function<Task<GroupChatMessagePage>(qint64 chatId, qint64 afterId, QList<qint64> knownIds, bool markRead,
                                             qint64 userId)>
        messagesAfter;
    std::function<Task<GroupChatPins>(qint64 chatId, qint64 userId)> pins;
    // The writes of the composer, the outgoing queue and the reactions.
    std::function<Task<Json>(qint64 chatId, MessagesApi::GroupChatSend message, qint64 userId)> send;
    // A recommendation: the evening chat's own method when `evening`.
    std::function<Task<Json>(qint64 chatId, QList<qint64> postIds, QString clientNonce, qint64 replyTo, bool evening,
                             qint64 userId)>
        recommend;
    std::function<Task<void>(qint64 chatId, qint64 messageId, QString text, qint64 userId)> edit;
    std::function<Task<void>(qint64 chatId, qint64 messageId, QString reaction, qint64 userId)> react;
    // A user's display name (the public profile's), for system messages and
    // forwarded headers.
    std::function<Task<QString>(qint64 userId)> userName;
    // A recommended title by post id; none when it is gone.
    std::function<Task<std::optional<AnimeDetails>>(qint64 postId)> fetchTitle;
    // Jumps, the message menu, moderation from a message and forwarding.
    std::function<Task<GroupChatMessagePage>(qint64 chatId, qint64 messageId, qint64 userId)> around;
    std::function<Task<void>(qint64 chatId, qint64 messageId, qint64 userId)> deleteMessage;
    std::function<Task<void>(qint64 chatId, qint64 messageId, qint64 userId)> pin;
    std::function<Task<void>(qint64 chatId, qint64 messageId, qint64 userId)> unpin;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, bool permanent, bool deleteMessages, qint64 seconds,
                             qint64 userId)>
        blockMember;
    std::function<Task<void>(qint64 chatId, qint64 targetUserId, bool moderator, qint64 userId)> setModerator;
    std::function<Task<Json>(PmSend message, qint64 userId)> sendPm;

    static GroupChatScreenApi server();
};

// Where a forwarded copy goes: a personal dialog (the own id for the saved
// messages) or a group chat.
struct ForwardTarget {
    bool group = false;
    qint64 id = 0;
    QString title;
    bool operator==(const ForwardTarget&) const = default;
};

// How the state moves the list: the view's adapter unless a test sets it.
struct GroupChatListDriver {
    std::function<bool()> attached;
    // Brings `index` to `alignment` over `ms` (0: at once).
    std::function<Task<void>(int index, double alignment, int ms, QEasingCurve curve)> animateTo;
    // The newest message stands at the list's leading edge; unset: taken
    // as so.
    std::function<bool()> atNewest;
};

// Empties the process's evening photo cache.
void resetEveningMediaCache();

// What the screens built later register at start-up. Every hook may be
// unset; the screen then does without it.
struct GroupChatScreenHooks {
    // The evening chat's rules and hours sheet for the record; completes
    // when the user has closed it.
    std::function<Task<void>(GroupChatScreenState* screen, GroupChat record)> showEveningRules;
    // Forgets the temporary photos of an evening session.
    std::function<void()> resetEveningMedia = resetEveningMediaCache;
    // The management screen (or the information screen with `infoOnly`);
    // true when the user left or deleted the chat there.
    std::function<Task<bool>(GroupChatScreenState* screen, GroupChat record, bool infoOnly)> openManagement;
    // The search over this chat's messages; the picked message id, or 0.
    std::function<Task<qint64>(GroupChatScreenState* screen, qint64 userId, qint64 chatId)> openSearch;
    // The view of the group chats rail (a QML component taking `chatId` and
    // `railWidth`); empty: no rail.
    QUrl railView;
    // A member's public profile, opened from a conversation.
    std::function<void(qint64 userId)> openPublicProfile;
    // Another chat's screen in place of this one, with its fade in and its
    // fade when going back from it (none: the app's navigator).
    std::function<Task<void>(GroupChatListItem chat, ConversationSwitchFade fade)> replaceChat;
    // The titles to recommend (none: the title picker over the active window).
    std::function<Task<std::optional<QList<AnimeRecommendationItem>>>(qint64 userId, bool evening)> pickRecommendation;
    // The open-file dialog for photos, several at once (none: the desktop's);
    // none when cancelled.
    std::function<Task<std::optional<QList<PickedPhotoFile>>>(QStringList extensions)> pickPhotoFiles;
    // The page of a recommended title (none: the app's title route).
    std::function<void(AnimeDetails title)> openTitle;
    // The photo viewer over a message's photos at a position (none: the
    // shared gallery).
    std::function<void(QList<PmAttachment> photos, int position)> openPhotos;
    // The forward target picker and the comment dialog (none: the view's,
    // through forwardTargetRequested / forwardCommentRequested).
    std::function<Task<std::optional<ForwardTarget>>(GroupChatScreenState* screen)> pickForwardTarget;
    std::function<Task<std::optional<QString>>(GroupChatScreenState* screen)> askForwardComment;
    // The restrict sheet for the author's name (none: the view's, through
    // restrictSheetRequested); the sheet's answer or none.
    std::function<Task<std::optional<RestrictChoice>>(GroupChatScreenState* screen, QString userName)> askRestrict;

    static GroupChatScreenHooks& instance();
};

// One text or recommendation waiting in the outgoing queue.
struct PendingGroupChatSend {
    qint64 localId = 0;
    qint64 maxKnownId = 0;
    QDateTime createdAt;
    QString text;
    qint64 replyTo = 0;
    std::optional<MessageReplyPreview> reply;
    QString userName;
    QString avatar;
    qint64 userGroup = 0;
    QString frameKey;
    QString avatarKey;
    QString clientNonce;
    QList<qint64> recommendationIds;
};

// The outgoing queue. Shared between the screen and its drain, so sends
// still queued when the screen closes go out all the same.
struct GroupChatOutbox {
    QList<PendingGroupChatSend> sends;
    bool draining = false;
    bool holds(qint64 localId) const;
};

// The first message of `messages`, in order, that is the server's copy of
// `send`: mine, not deleted, above the send's known id, the same text (or
// the same recommended titles), the same reply, no forward, written within
// 3 whole minutes of it.
std::optional<GroupChatMessage> findServerEcho(const QList<GroupChatMessage>& messages,
                                               const PendingGroupChatSend& send, qint64 userId);

// The text as it is sent: "\r\n" and "\r" as "\n", outer line feeds removed
// (other white space kept).
QString normalizeComposedText(const QString& text);
// "chat-<id>-<µs in base 36>-<counter>".
QString groupChatClientNonce(qint64 chatId, qint64 micros, qint64 counter);
// The text with [start, end) replaced by `insert` (both clamped; a negative
// one is the text's end); the cursor after the insert, in UTF-16 units.
struct ComposerSplice {
    QString text;
    int cursor = 0;
};
ComposerSplice spliceComposerText(const QString& text, int start, int end, const QString& insert);

// A pin map's "msg_id", else "message_id", as an integer; 0 otherwise.
qint64 pinMessageIdOf(const Json& pin);
// Each pin's id and a hash of its text, in order: a changed pin or order
// changes it.
QString pinsSignatureOf(const QList<Json>& pins);

// The rail beside the conversation: 76 wide, in wide landscape 34 % of the
// screen width within 188..260.
double conversationRailWidth(double screenWidth, double screenHeight, double layoutWidth);
// Wider than high, and a layout width of at least 520.
bool isWideLandscape(double screenWidth, double screenHeight, double layoutWidth);
// A screen at least 320 wide.
bool isComfortableWidth(double screenWidth);

class GroupChatScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The opener's inputs; set once, before the screen is complete.
    Q_PROPERTY(double chatId READ qmlChatId WRITE setQmlChatId NOTIFY inputsChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY inputsChanged)
    Q_PROPERTY(QString avatar READ qmlAvatar WRITE setQmlAvatar NOTIFY inputsChanged)
    Q_PROPERTY(double targetMessageId READ qmlTargetMessageId WRITE setQmlTargetMessageId NOTIFY inputsChanged)

    Q_PROPERTY(QVariantList messages READ qmlMessages NOTIFY messagesChanged)
    Q_PROPERTY(int messageCount READ messageCount NOTIFY messagesChanged)
    Q_PROPERTY(bool chatLoaded READ chatLoaded NOTIFY stateChanged)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY stateChanged)
    Q_PROPERTY(int onlineCount READ onlineCount NOTIFY stateChanged)
    Q_PROPERTY(bool isEveningScreen READ isEveningScreen NOTIFY stateChanged)
    Q_PROPERTY(bool isEveningRecord READ isEveningRecord NOTIFY stateChanged)
    Q_PROPERTY(bool hasModeratorRole READ hasModeratorRole NOTIFY stateChanged)
    Q_PROPERTY(bool isBlockedInChat READ isBlockedInChat NOTIFY stateChanged)
    Q_PROPERTY(bool canWrite READ canWrite NOTIFY stateChanged)
    Q_PROPERTY(QString statusStripText READ statusStripText NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool loadingOlder READ loadingOlder NOTIFY stateChanged)
    Q_PROPERTY(QString loadError READ qmlLoadError NOTIFY stateChanged)
    Q_PROPERTY(bool initialLoading READ initialLoading NOTIFY stateChanged)
    Q_PROPERTY(bool showsErrorView READ showsErrorView NOTIFY stateChanged)
    Q_PROPERTY(bool showsRecoveryBanner READ showsRecoveryBanner NOTIFY stateChanged)
    Q_PROPERTY(QString recoveryBannerText READ recoveryBannerText NOTIFY stateChanged)
    Q_PROPERTY(bool recoveryGaveUp READ recoveryGaveUp NOTIFY stateChanged)
    Q_PROPERTY(QString errorViewTitle READ errorViewTitle NOTIFY stateChanged)
    Q_PROPERTY(QString errorViewStatus READ errorViewStatus NOTIFY stateChanged)
    Q_PROPERTY(bool errorViewActive READ errorViewActive NOTIFY stateChanged)
    Q_PROPERTY(bool listHiddenWhilePositioning READ listHiddenWhilePositioning NOTIFY stateChanged)
    Q_PROPERTY(bool messageListReversed READ messageListReversed NOTIFY stateChanged)
    Q_PROPERTY(QUrl railView READ railView CONSTANT)
    Q_PROPERTY(bool hasRailView READ hasRailView CONSTANT)
    // The rows (bubble maps) and what the rows read without a rebuild.
    Q_PROPERTY(QVariantList rows READ qmlRows NOTIFY rowsChanged)
    Q_PROPERTY(double hoveredMessageId READ qmlHoveredMessageId NOTIFY hoverChanged)
    Q_PROPERTY(double highlightedId READ qmlHighlightedId NOTIFY stateChanged)
    Q_PROPERTY(bool showsComposer READ showsComposer NOTIFY stateChanged)
    Q_PROPERTY(bool dayLabelVisible READ qmlDayLabelVisible NOTIFY dayLabelChanged)
    Q_PROPERTY(QString dayLabelText READ qmlDayLabelText NOTIFY dayLabelChanged)
    // The composer's own state: typing does not rebuild the rows.
    Q_PROPERTY(QString composerText READ qmlComposerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(int composerCursor READ composerCursor NOTIFY composerTextChanged)
    Q_PROPERTY(bool bannerShown READ bannerShown NOTIFY composerChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY composerChanged)
    Q_PROPERTY(QString bannerTitle READ bannerTitle NOTIFY composerChanged)
    Q_PROPERTY(QString bannerLine READ bannerLine NOTIFY composerChanged)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY composerChanged)
    Q_PROPERTY(bool inputEnabled READ inputEnabled NOTIFY composerChanged)
    Q_PROPERTY(bool controlsLocked READ controlsLocked NOTIFY composerChanged)
    Q_PROPERTY(bool sendBlocked READ sendBlocked NOTIFY composerChanged)
    Q_PROPERTY(bool attachmentActionsEnabled READ attachmentActionsEnabled NOTIFY composerChanged)
    Q_PROPERTY(bool sendBusy READ sendBusy NOTIFY composerChanged)
    Q_PROPERTY(bool emojiPanelOpen READ qmlEmojiPanelOpen NOTIFY composerChanged)
    Q_PROPERTY(QStringList emojiSet READ emojiSet CONSTANT)
    // The photos waiting for the next send and the composer's dictation.
    Q_PROPERTY(QVariantList pendingPhotoRows READ pendingPhotoRows NOTIFY composerChanged)
    Q_PROPERTY(QString photoStripTitle READ photoStripTitle NOTIFY composerChanged)
    Q_PROPERTY(QString photoStripLine READ photoStripLine NOTIFY composerChanged)
    Q_PROPERTY(bool sendingPhotos READ qmlSendingPhotos NOTIFY composerChanged)
    Q_PROPERTY(bool dictating READ qmlDictating NOTIFY composerChanged)
    Q_PROPERTY(bool dictationSending READ qmlDictationSending NOTIFY composerChanged)
    Q_PROPERTY(bool speechUnavailable READ qmlSpeechUnavailable NOTIFY composerChanged)
    Q_PROPERTY(QString dictationLabel READ dictationLabel NOTIFY composerChanged)
    Q_PROPERTY(bool dictationEnabled READ dictationEnabled NOTIFY composerChanged)
    // The reading position, the jump button and the pinned bar.
    Q_PROPERTY(QObject* listAdapter READ listAdapterObject WRITE setListAdapterObject NOTIFY listAdapterChanged)
    Q_PROPERTY(bool jumpButtonShown READ qmlJumpButtonShown NOTIFY stateChanged)
    Q_PROPERTY(QString jumpButtonLabel READ qmlJumpButtonLabel NOTIFY stateChanged)
    Q_PROPERTY(bool jumpButtonStrong READ qmlJumpButtonStrong NOTIFY stateChanged)
    Q_PROPERTY(bool pinnedBarShown READ qmlPinnedBarShown NOTIFY stateChanged)
    Q_PROPERTY(QString pinnedBarText READ qmlPinnedBarText NOTIFY stateChanged)
    Q_PROPERTY(QVariantList pinRows READ qmlPinRows NOTIFY stateChanged)

public:
    explicit GroupChatScreenState(QObject* parent = nullptr);
    ~GroupChatScreenState() override;

    // Test seam: the server reads of every state made after it (unset
    // members: the server's).
    static void setApiForTesting(GroupChatScreenApi api);

    static constexpr int kFirstPageSize = 15;
    static constexpr int kOlderPageSize = 10;
    static constexpr int kMaxOlderPages = 12;
    static constexpr std::chrono::seconds kTickInterval{2};
    static constexpr int kMaxRecoveryAttempts = 5;
    static constexpr std::chrono::seconds kRetryDelay{2};
    static constexpr std::chrono::milliseconds kDayLabelHideDelay{750};
    static inline const QString kEveningClosedText = QStringLiteral("Вечерний чат сейчас закрыт");
    static inline const QString kHandshakeChangedText = QStringLiteral("Evening chat session handshake changed");

    // The opener's inputs.
    qint64 chatId() const { return chatId_; }
    void setChatId(qint64 id);
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    const std::optional<QString>& avatar() const { return avatar_; }
    void setAvatar(std::optional<QString> avatar);
    qint64 targetMessageId() const { return targetMessageId_; }
    void setTargetMessageId(qint64 id);

    // Opens the chat (done by the view once complete; once only): the
    // decorations, the open chat id, the unread row, the list, the first
    // load and its positioning, the tick.
    void start();
    bool started() const { return started_; }

    // Derived state.
    bool isEveningScreen() const;
    bool isEveningRecord() const { return chat_ && chat_->isEveningChat(); }
    bool hasModeratorRole() const;
    bool isBlockedInChat() const;
    bool canWrite() const;
    bool chatLoaded() const { return chat_.has_value(); }
    QString headerTitle() const;
    int onlineCount() const { return chat_ ? int(chat_->onlineCount) : 0; }
    QString statusStripText() const;
    // "Вы заблокированы в этой беседе." or the end of a temporary block;
    // none unless blocked.
    std::optional<QString> blockedNoticeText() const;
    bool initialLoading() const { return loading_ && list_.messages().isEmpty() && !loadError_; }
    bool showsErrorView() const;
    bool showsRecoveryBanner() const;
    bool messageListReversed() const { return isMessageListReversed(); }
    QUrl railView() const { return GroupChatScreenHooks::instance().railView; }
    bool hasRailView() const { return !railView().isEmpty(); }

    // Loading (the first load, older pages, pins, the tick).
    struct LoadOptions {
        bool showProgress = true;
        bool recoveryAttempt = false;
        int handshakeRetries = 0;
    };
    Task<void> loadChat(bool initial) { return loadChat(initial, LoadOptions{}); }
    Task<void> loadChat(bool initial, LoadOptions options);
    Task<GroupChatMessagePage> fetchFirstPage(bool markRead, int wanted);
    Task<void> loadOlderMessages();
    Task<void> refreshPins();
    bool setPins(const QList<Json>& pins);
    void startTick();
    Task<void> onTick();
    void replaceMessages(QList<GroupChatMessage> list);
    bool setMessagesIfChanged(QList<GroupChatMessage> list);
    // Done by the view once the first positioning has finished.
    Q_INVOKABLE void finishFirstPositioning();

    // Polling.
    Task<void> pollNewMessages(bool reloadNewest = false);

    // Recovery.
    void handleLoadFailure(const QString& text, bool initial);
    void resetRecovery();
    // A poll succeeded: a load error or a recovery is over, and a chat
    // whose record never loaded is loaded now.
    void serverAnswersAgain();
    Q_INVOKABLE void refreshManually();
    QString recoveryBannerText() const;
    QString errorViewTitle() const;
    QString errorViewStatus() const;
    bool errorViewActive() const;

    // The evening session.
    void switchEveningSession(const QString& key);
    bool isReplySessionCurrent(quint64 generation, const QString& keyAtRequest, const QString& replyKey) const;
    void adoptReplySessionKey(quint64 generation, const QString& replyKey);
    GroupChat eveningChatRecord() const;

    // Header and body actions.
    Q_INVOKABLE void openInfo();
    Q_INVOKABLE void openManagement();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openEveningRules();
    // The view's layout rules.
    Q_INVOKABLE static bool showsRail(double screenWidth) { return isComfortableWidth(screenWidth); }
    Q_INVOKABLE static double railWidthFor(double screenWidth, double screenHeight, double layoutWidth) {
        return conversationRailWidth(screenWidth, screenHeight, layoutWidth);
    }
    Q_INVOKABLE static QString clockTimeOf(const QDateTime& time);
    // The user's hand decides where the list stands from now on.
    Q_INVOKABLE void markUserScrolled() {
        userScrolled = true;
        newestScrollHeld_ = 0;
    }
    // The view asks for the next older page near the end of the list.
    Q_INVOKABLE void requestOlderMessages();

    // Reading position and jumps. The positions are the adapter's maps of
    // index, leading and trailing edge of the items in view.
    Q_INVOKABLE void onListPositionsChanged(const QVariantList& visible);
    void onListPositions(const QList<ListItemPosition>& visible);
    void maybeLoadOlder(const QList<ListItemPosition>& visible);
    void updateFollowNewest(const QList<ListItemPosition>& visible);
    std::optional<ScrollAnchor> captureScrollAnchor(const QList<ListItemPosition>& visible) const;
    void restoreScrollAnchor(std::optional<ScrollAnchor> anchor);
    const std::optional<ScrollAnchor>& scrollAnchor() const { return scrollAnchor_; }
    Task<void> jumpToNewest();
    Q_INVOKABLE void jumpToNewestFromView();
    Task<bool> reloadNewestPage();
    Task<void> jumpToMessageId(qint64 id, int attempt = 0);
    Task<void> scrollToFirstUnread(int attempt = 0);
    PositionedListAdapter* listAdapter() const { return adapter_; }
    void setListAdapter(PositionedListAdapter* adapter);
    QObject* listAdapterObject() const { return adapter_; }
    void setListAdapterObject(QObject* adapter) { setListAdapter(qobject_cast<PositionedListAdapter*>(adapter)); }
    void setListDriverForTesting(GroupChatListDriver driver) { driverForTesting_ = std::move(driver); }
    bool listAttached() const;
    bool mayWaitForTheList(int attempt) const;
    static constexpr std::chrono::milliseconds kFrameDelay{16};
    static constexpr int kMaxFrameRetries = 60;
    static constexpr std::chrono::seconds kRevealDeadline{3};
    static constexpr std::chrono::seconds kHighlightLength{2};

    // The pinned bar and the pins list.
    PinnedBarContent pinnedBar() const { return pinnedBarOf(pins_, chat_ ? chat_->pinnedMessageId : 0); }
    Q_INVOKABLE void tapPinnedBar();
    Q_INVOKABLE void choosePinRow(double messageId);
    Task<void> unpinFromList(qint64 messageId);
    Q_INVOKABLE void unpinFromListOf(double messageId);
    void setPinLocally(qint64 messageId, bool pinned, const QString& text = {}, const QString& userName = {});

    // The message menu and its actions.
    MessageMenuContext menuContext() const;
    QList<MessageMenuEntry> menuEntriesFor(const GroupChatMessage& m) const;
    Q_INVOKABLE QVariantList messageMenuEntriesOf(double messageId) const;
    Q_INVOKABLE QString myReactionOf(double messageId) const;
    void onMessageMenuAction(const GroupChatMessage& m, const QString& choice);
    // A long press (no anchor: the sheet) or a secondary click (the
    // bubble's rectangle in window coordinates: the popup).
    Q_INVOKABLE void openMessageMenu(double messageId, bool popup, const QRectF& anchor);
    Q_INVOKABLE void chooseMessageAction(double messageId, const QString& choice);
    Task<void> deleteMessage(GroupChatMessage m);
    Task<void> pinMessage(GroupChatMessage m);
    Task<void> restrictMessageAuthor(GroupChatMessage m);
    Task<void> makeAuthorModerator(GroupChatMessage m);
    Task<void> forwardMessage(GroupChatMessage m);
    // The view's sheets answer here.
    Q_INVOKABLE void answerRestrict(const QVariantMap& answer);
    Q_INVOKABLE void answerForwardTarget(const QVariantMap& target);
    Q_INVOKABLE void answerForwardComment(const QVariant& comment);
    Q_INVOKABLE static QVariantList restrictOptionRows();
    const GroupChatMessage* shownMessage(qint64 id) const;
    void scheduleDayLabelHide();

    // The list and its state.
    const GroupChatMessageList& list() const { return list_; }
    GroupChatMessageList& list() { return list_; }
    const std::optional<GroupChat>& chat() const { return chat_; }
    void setChat(std::optional<GroupChat> chat) { chat_ = std::move(chat); }
    bool loading() const { return loading_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    quint64 loadGeneration() const { return loadGeneration_; }
    bool hasMoreOlder() const { return hasMoreOlder_; }
    bool loadingOlder() const { return loadingOlder_; }
    const QList<Json>& pins() const { return pins_; }
    const QString& pinsSignature() const { return pinsSignature_; }
    bool pinsLoading() const { return pinsLoading_; }
    bool pinsLoaded() const { return pinsLoaded_; }
    bool pinsReloadRequested() const { return pinsReloadRequested_; }
    int tickCount() const { return tickCount_; }
    bool tickRunning() const { return tickTimer_.isActive(); }
    bool pollRunning() const { return pollRunning_; }
    const QString& sessionKey() const { return sessionKey_; }
    bool retryPending() const { return retryTimer_.isActive(); }
    int recoveryAttempts() const { return recoveryAttempts_; }
    bool recovering() const { return recovering_; }
    bool recoveryGaveUp() const { return recoveryGaveUp_; }
    const std::optional<QString>& lastRecoverableError() const { return lastRecoverableError_; }
    bool listHiddenWhilePositioning() const { return listHiddenWhilePositioning_; }

    // Rows, bubbles and the floating day label.
    bool showsComposer() const { return !initialLoading() && !showsErrorView(); }
    bool showsDayHeaderAt(int index) const;
    bool showsUnreadDividerAt(int index) const;
    int dayGroupHeaderIndex(int index) const;
    // Items in view as maps of index, leading and trailing edge (fractions
    // of the viewport from its leading edge).
    Q_INVOKABLE void updateFloatingDayLabel(bool scrolling, const QVariantList& positions);
    Q_INVOKABLE void onScrollStarted() { listScrolling = true; }
    Q_INVOKABLE void onScrollEnded();
    Q_INVOKABLE void setMessageHovered(double messageId, bool inside);
    // The name cache; one lookup per user at a time.
    void resolveUserName(qint64 userId);
    void resolveUserNames(const QList<qint64>& userIds);
    // Asks for every name a system line or a forwarded header still lacks;
    // run at each build, so a lookup that failed is tried again.
    void resolveMissingNames();
    Q_INVOKABLE void openProfile(double userId);
    Q_INVOKABLE void openPhotos(double messageId, int photoIndex);
    Q_INVOKABLE void openRecommendedTitleOf(double messageId, int attachmentIndex, int titleIndex);
    Task<void> openRecommendedTitle(AnimeRecommendationItem title);

    // Reactions.
    Task<void> toggleReaction(qint64 messageId, QString rawKey);
    Q_INVOKABLE void toggleReactionOf(double messageId, const QString& key);

    // The composer.
    Q_INVOKABLE void startReply(double messageId);
    Q_INVOKABLE void startEdit(double messageId);
    Q_INVOKABLE void clearComposerTargets();
    // Brings a message into view (a quote, the banner's target).
    Q_INVOKABLE void jumpToMessage(double messageId);
    Q_INVOKABLE void jumpToBannerTarget();
    Task<void> sendComposed();
    Q_INVOKABLE void sendFromComposer();
    // Up to 5 titles from the own lists as one recommendation message.
    Task<void> recommendAnime();
    Q_INVOKABLE void recommendAnimeFromComposer();
    // Off the desktop form factor one button offers both: the sheet's rows
    // {answer, label, subtitle, icon}, and its answer ("recommend", "photo").
    QVariantList attachmentSheetEntries() const;
    Q_INVOKABLE void openAttachmentSheet();
    Q_INVOKABLE void answerAttachmentSheet(const QString& answer);
    QString nextClientNonce();
    // Photos (at most 3, all or nothing) and their send with the text.
    Task<void> pickPhotos();
    Q_INVOKABLE void pickPhotosFromComposer();
    void setPendingAttachments(const QList<PendingPhotoAttachment>& photos);
    Q_INVOKABLE void clearPendingPhotos();
    Task<void> sendWithPhotos(QList<PendingPhotoAttachment> photos, qint64 userId, qint64 replyTo, QString text);
    QVariantList pendingPhotoRows() const;
    QString photoStripTitle() const;
    QString photoStripLine() const;
    // Dictation into the input, sent once on its own at the end.
    Q_INVOKABLE void pressDictation();
    Task<void> onDictationPressed();
    Task<bool> ensureSpeechReady();
    Task<bool> askMicrophoneConsent();
    Q_INVOKABLE void answerMicrophoneConsent(bool agreed);
    void onSpeechResult(const QString& words, bool final);
    void onSpeechStatus(const QString& status);
    void onSpeechError(const QString& message);
    Task<void> sendDictatedText(QString words);
    void handleDictationFailure(const QString& error, bool unavailable = false);
    // A manual send while listening: the run ends without its own send.
    void cancelDictationRun();
    QString dictationLabel() const;
    bool dictationEnabled() const;
    bool speechUnavailable = false;
    std::optional<QString> speechUnavailableReason;
    std::optional<QString> dictationLocale;
    QString textBeforeDictation;
    QString lastRecognizedWords;
    Q_INVOKABLE void insertNewlineAtSelection(int start, int end);
    Q_INVOKABLE void insertEmoji(const QString& emoji, int start, int end);
    Q_INVOKABLE void toggleEmojiPanel();
    Q_INVOKABLE void closeEmojiPanel();
    // A tap on the body or a drag of the list: the emoji panel closes and
    // the composer (any text field) gives the focus away; nothing while the
    // formatting panel is shown.
    Q_INVOKABLE void dismissKeyboard();
    Q_INVOKABLE void followKeyboardInset(double inset);
    void scrollToNewest(bool secondPass, std::chrono::milliseconds delay = std::chrono::milliseconds(80));
    void requestSoftKeyboard();
    const QString& composerTextValue() const { return composerText_; }
    void setComposerText(const QString& text);
    int composerCursor() const { return composerCursor_; }
    bool bannerShown() const { return replyTarget.has_value() || editTarget.has_value(); }
    bool editing() const { return editTarget.has_value(); }
    QString bannerTitle() const;
    QString bannerLine() const;
    QString composerHint() const;
    bool composerBusy() const { return savingEdit || sendingPhotos || dictationSending; }
    bool inputEnabled() const { return canWrite() && !composerBusy(); }
    bool controlsLocked() const { return composerBusy() || dictating; }
    bool sendBlocked() const { return !canWrite() || composerBusy(); }
    bool attachmentActionsEnabled() const { return !controlsLocked() && canWrite() && !editTarget; }
    bool sendBusy() const { return sendingPhotos || dictationSending; }
    static QStringList emojiSet();
    // Publishes the composer's state.
    void composerRebuild();

    // The outgoing queue.
    struct EnqueueOptions {
        bool clearComposer = true;
        bool clearReplyTarget = true;
        QList<qint64> recommendationIds;
    };
    void enqueueMessage(QString frameKey, QString avatar, qint64 userGroup, qint64 userId, QString userName,
                        std::optional<MessageReplyPreview> reply, qint64 replyTo, QString text,
                        EnqueueOptions options);
    void enqueueMessage(QString frameKey, QString avatar, qint64 userGroup, qint64 userId, QString userName,
                        std::optional<MessageReplyPreview> reply, qint64 replyTo, QString text) {
        enqueueMessage(std::move(frameKey), std::move(avatar), userGroup, userId, std::move(userName),
                       std::move(reply), replyTo, std::move(text), EnqueueOptions{});
    }
    const QList<PendingGroupChatSend>& pendingSends() const { return outbox_->sends; }
    bool draining() const { return outbox_->draining; }
    const std::shared_ptr<GroupChatOutbox>& outbox() const { return outbox_; }
    Task<bool> reconcileFailedSend(PendingGroupChatSend send, qint64 userId);

    // Fields the composer, the queue, the pins and the reading position
    // own; their Parts fill them.
    std::optional<GroupChatMessage> replyTarget;
    std::optional<GroupChatMessage> editTarget;
    QList<PendingPhotoAttachment> pendingAttachments;
    bool savingEdit = false;
    bool sendingPhotos = false;
    bool dictating = false;
    bool dictationSending = false;
    bool emojiPanelOpen = false;
    double keyboardInset = 0;
    qint64 clientNonceCounter = 0;
    int scrollRequestGeneration = 0;
    // The scroll to the newest still on its way (its generation, 0 for
    // none): where the list stands meanwhile is no reader's place.
    int newestScrollHeld_ = 0;
    std::optional<qint64> hoveredMessageId;
    // Raised by a local pin change: a server refresh started before it is
    // dropped.
    int pinsGeneration = 0;
    bool userScrolled = false;
    int farthestVisibleIndex = 0;
    bool historyWindow = false;
    std::optional<qint64> highlightedMessageId;
    OneShotTimer highlightTimer;
    bool listScrolling = false;
    bool dayLabelVisible = false;
    QString dayLabelText;
    OneShotTimer dayLabelHideTimer;
    QHash<qint64, QString> userNamesById;
    // The newest message is in view; the first positioning goes to the
    // first unread one. Kept in the list, which reads them.
    bool followNewest() const { return list_.links.followNewest; }
    void setFollowNewest(bool on) { list_.links.followNewest = on; }
    bool positioningToUnread() const { return list_.links.positioningToUnread; }
    void setPositioningToUnread(bool on) { list_.links.positioningToUnread = on; }

    // Moving to another chat from the rail: asks before a draft is lost
    // (the registered asker, else the view's through
    // leaveDraftDialogRequested and answerLeaveDraft).
    bool hasComposerDraft() const;
    using LeaveDraftAsker = std::function<Task<bool>(GroupChatScreenState*, ConversationLeaveTexts)>;
    static void setLeaveDraftAsker(LeaveDraftAsker asker);
    Task<bool> confirmLeaveDraft();
    Q_INVOKABLE void answerLeaveDraft(bool go);
    Task<void> switchConversation(GroupChatListItem chat, bool wideLandscape);
    Q_INVOKABLE void switchConversationFromView(const QVariant& chat, bool wideLandscape);

    // Publishes the state to the view (the "rebuild").
    void rebuild();
    bool mounted() const { return !disposing_; }

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void inputsChanged();
    void stateChanged();
    void messagesChanged();
    // The screen leaves (popped).
    void closeRequested();
    void rowsChanged();
    void hoverChanged();
    void dayLabelChanged();
    void composerTextChanged();
    void composerChanged();
    // A short notice (translated) for the view to show for 4 s.
    void toastRequested(const QString& text);
    // The view shows the attachment sheet of these rows.
    void attachmentSheetRequested(const QVariantList& entries);
    // The input takes the focus (and the on-screen keyboard shows).
    void composerFocusRequested();
    // The input gives the focus away.
    void composerFocusReleased();
    void leaveDraftDialogRequested(const QString& title, const QString& text);
    void listAdapterChanged();
    void pinsListRequested();
    // The message menu: a sheet (for a long press) or a popup beside the
    // bubble's rectangle (window coordinates).
    void messageMenuRequested(double messageId, const QVariantList& entries, const QString& currentReaction,
                              bool popup, const QRectF& anchor);
    void restrictSheetRequested(const QString& userName);
    void forwardTargetRequested();
    void forwardCommentRequested();
    // The microphone consent dialog; answered through answerMicrophoneConsent.
    void microphoneConsentRequested();

private:
    qint64 signedInUserId() const;
    // A message action's request: its failure becomes a toast. False when it
    // failed or the screen went meanwhile.
    Task<bool> requestOrToast(Task<void> request);
    // True when the chat's last load failed; its text is then a toast.
    bool toastReloadFailure();
    void finishLoad(const LoadOptions& options);
    void applyFirstLoad(const GroupChat& record, const GroupChatMessagePage& page, int unread, bool divider,
                        std::optional<qint64> dividerId, qint64 target);
    void showClosedEveningChat();
    void onRetryTimer(bool initial);
    void afterFirstLoad();
    void syncLinksFromFields();
    void syncFieldsFromLinks();
    bool applyDeletedIds(const QList<qint64>& ids);
    void placeNewMessages(const QList<GroupChatMessage>& page, bool fromAfterPoll);
    static QList<GroupChatMessage> mergeMessagesById(const QList<GroupChatMessage>& list);

    QVariantList qmlMessages() const;
    int messageCount() const { return int(list_.messages().size()); }
    double qmlChatId() const { return double(chatId_); }
    void setQmlChatId(double id) { setChatId(qint64(id)); }
    QString qmlAvatar() const { return avatar_.value_or(QString()); }
    void setQmlAvatar(const QString& avatar);
    double qmlTargetMessageId() const { return double(targetMessageId_); }
    void setQmlTargetMessageId(double id) { setTargetMessageId(qint64(id)); }
    QString qmlLoadError() const { return loadError_.value_or(QString()); }
    QVariantList qmlRows() const;
    double qmlHoveredMessageId() const { return hoveredMessageId ? double(*hoveredMessageId) : 0; }
    double qmlHighlightedId() const { return highlightedMessageId ? double(*highlightedMessageId) : 0; }
    bool qmlDayLabelVisible() const { return dayLabelVisible; }
    QString qmlDayLabelText() const { return dayLabelText; }
    QString qmlComposerText() const { return composerText_; }
    bool qmlEmojiPanelOpen() const { return emojiPanelOpen; }
    bool qmlSendingPhotos() const { return sendingPhotos; }
    bool qmlDictating() const { return dictating; }
    bool qmlDictationSending() const { return dictationSending; }
    bool qmlSpeechUnavailable() const { return speechUnavailable; }
    std::optional<Completer<bool>> consentAnswer_;
    quint64 dictationGeneration_ = 0;
    void setComposerTextAndCursor(const QString& text, int cursor);
    void replaceMessageLocally(const GroupChatMessage& message);
    void applyConfirmation(const PendingGroupChatSend& send, qint64 serverId, const QDateTime& date, qint64 userId);
    void placeEcho(const PendingGroupChatSend& send, const GroupChatMessage& echo);
    void keepOnePerPositiveId(QList<GroupChatMessage>& list) const;
    static Task<void> drainPendingSends(QPointer<GroupChatScreenState> self, std::shared_ptr<GroupChatOutbox> outbox,
                                        GroupChatScreenApi api, qint64 chatId, bool evening, qint64 userId);
    Task<void> saveEdit(GroupChatMessage target, QString text, qint64 userId);

    bool qmlJumpButtonShown() const;
    QString qmlJumpButtonLabel() const { return jumpButtonLabel(list_.unreadCount()); }
    bool qmlJumpButtonStrong() const { return list_.unreadCount() >= 1; }
    bool qmlPinnedBarShown() const { return pinnedBar().shown; }
    QString qmlPinnedBarText() const { return pinnedBar().text; }
    QVariantList qmlPinRows() const;
    void revealList();
    // Scrolls to the newest message for the scroll request `request`.
    Task<void> scrollListToNewest(int request);
    bool holdingNewestScroll() const { return newestScrollHeld_ != 0 && newestScrollHeld_ == scrollRequestGeneration; }
    void releaseNewestScroll(int generation);
    GroupChatListDriver listDriver() const;

    QPointer<PositionedListAdapter> adapter_;
    GroupChatListDriver driverForTesting_;
    std::optional<ScrollAnchor> scrollAnchor_;
    OneShotTimer revealTimer_;
    int jumpGeneration_ = 0;
    std::optional<Completer<std::optional<RestrictChoice>>> restrictAnswer_;
    std::optional<Completer<std::optional<ForwardTarget>>> forwardTargetAnswer_;
    std::optional<Completer<std::optional<QString>>> forwardCommentAnswer_;
    LeaveQuestion leaveQuestion_;
    qint64 chatId_ = 0;
    QString title_;
    std::optional<QString> avatar_;
    qint64 targetMessageId_ = 0;

    GroupChatScreenApi api_;
    bool started_ = false;
    bool disposing_ = false;
    std::optional<GroupChat> chat_;
    GroupChatMessageList list_;
    QString publishedSignature_;

    bool loading_ = true;
    std::optional<QString> loadError_;
    quint64 loadGeneration_ = 0;
    bool hasMoreOlder_ = true;
    bool loadingOlder_ = false;

    OneShotTimer retryTimer_;
    int recoveryAttempts_ = 0;
    bool recovering_ = false;
    bool recoveryGaveUp_ = false;
    std::optional<QString> lastRecoverableError_;

    QList<Json> pins_;
    QString pinsSignature_;
    bool pinsLoading_ = false;
    bool pinsLoaded_ = false;
    bool pinsReloadRequested_ = false;

    PeriodicTimer tickTimer_;
    int tickCount_ = 0;
    bool pollRunning_ = false;

    QString sessionKey_;
    bool listHiddenWhilePositioning_ = false;

    std::shared_ptr<GroupChatOutbox> outbox_ = std::make_shared<GroupChatOutbox>();
    QString composerText_;
    int composerCursor_ = 0;
    QString publishedRowsKey_;
    // The rows as last built: the view reads them more than once for each
    // change, and each build maps every message anew. Dropped by every
    // rebuild.
    mutable std::optional<QVariantList> rowsCache_;
    int namesVersion_ = 0;
    QSet<qint64> namesInFlight_;
};

}  // namespace quorvinel
