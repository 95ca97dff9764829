#pragma once

// The state of the personal conversation screen: the opener's inputs, the
// loaded window of messages (PmMessageList) with its loads, the flags that
// tell where the list is scrolled, the peer's row of the dialogs list kept
// in step, and the small predicates the screen's pieces share.

#include "core/enums/app_enums.h"
#include "core/async/task.h"
#include "core/async/clock.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"
#include "core/messages/messages_api.h"
#include "core/messages/message_body.h"
#include "core/messages/pm_thread_records.h"
#include "core/titles/anime_details.h"
#include "messages/pm/pm_dialog_tv_keys.h"
#include "messages/pm/pm_message_list.h"
#include "messages/shared/conversation_switch.h"
#include "messages/shared/positioned_list_adapter.h"
#include "core/messages/message_body_blocks.h"

#include <QColor>
#include <QObject>
#include <QQuickItem>
#include <QQmlParserStatus>
#include <QSet>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// One laid-out row of the list (visible when leading < 1 and trailing > 0).
using PmItemPosition = ListItemPosition;

// One entry of a message's action list.
struct MessageActionItem {
    QString key;    // "reply", "copy", "edit", "delete"
    QString icon;   // an icon font name
    QString label;  // the source text, translated when shown
    bool destructive = false;
    bool operator==(const MessageActionItem&) const = default;
};

// How a message is deleted: for the user only, or on both sides.
using PmDeleteChoice = enums::DeleteChoice;

// The message writes of the actions (the server's by default): delete (id,
// for all, user) and set reaction (id, peer, key, user).
struct PmMessageActionsApi {
    std::function<Task<void>(qint64, bool, qint64)> deleteMessage;
    std::function<Task<void>(qint64, qint64, QString, qint64)> setReaction;
};

// A conversation to open in place of the current one.
struct PmConversationArgs {
    qint64 peerId = 0;
    QString peerName;
    std::optional<QString> peerAvatarUrl;
    std::optional<qint64> peerGroupId;
    QList<PmDialogListItem> railRows;
    bool railShowsFriends = false;
    // The new screen's fade-in and its fade when going back from it (0:
    // none, on wide landscape layouts).
    int fadeInMs = 0;
    int backFadeMs = 0;
};

// The pages the message taps open (the app's by default): the title of a
// recommendation (looked up by post id, then pushed) and a watch room.
struct PmDialogPages {
    std::function<Task<std::optional<AnimeDetails>>(qint64)> fetchTitle;
    std::function<void(AnimeDetails)> openTitle;
    std::function<void(QString)> openWatchRoom;
    std::function<void(QList<PmAttachment>, int)> openGallery;
    // The conversation of another peer in place of this one (the route is
    // replaced, not stacked).
    std::function<Task<void>(PmConversationArgs)> replaceConversation;
    // The group chat a forward came from (chat id, title, avatar, the
    // message to open at or 0), above this conversation.
    std::function<Task<void>(qint64, QString, QString, qint64)> openGroupChat;
    // The chat's card, from which the user may join it; completes when closed.
    std::function<Task<void>(GroupChat)> showGroupChatSheet;
    // A user's public profile, opened from a conversation.
    std::function<void(qint64)> openPublicProfile;
    // The sheet that invites the user into one of the viewer's group chats
    // (the hub's, registered at start-up); completes when it closes.
    std::function<Task<void>(UserProfile)> showInviteToGroupChat;
    // A file with the system's handler (false: refused), else the app's own
    // web page for it.
    std::function<Task<bool>(QUrl)> launchFile;
    std::function<void(QUrl)> openInAppPage;
};

// The server calls of the live conversation (the server's by default).
struct PmDialogLiveApi {
    std::function<Task<PmThreadPage>(qint64 afterId, QList<qint64> knownIds, bool markRead, qint64 peerId,
                                     qint64 userId)>
        getThreadAfter;
    std::function<Task<void>(qint64 peerId, bool typing, qint64 userId)> setTyping;
    std::function<Task<Json>(PmSend message, qint64 userId)> sendPm;
    std::function<Task<void>(qint64 messageId, QString text, qint64 userId)> editMessage;
    std::function<Task<Json>(qint64 peerId, QList<qint64> postIds, QString clientNonce, qint64 userId)>
        sendRecommendation;
    std::function<Task<QList<PmMessage>>(qint64 peerId, qint64 userId)> fetchLatest;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> getBlockState;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> getFriendState;
    std::function<Task<UserProfile>(qint64 userId)> fetchProfile;
    std::function<Task<QList<GroupChat>>(qint64 userId)> getGroupChats;
    // Opening the screen: the decoration catalogue (unforced) and the
    // dialogs list (unforced).
    std::function<Task<void>()> refreshDecorations;
    std::function<Task<void>()> refreshDialogs;
    // The complaint: comment, peer, reason, user.
    std::function<Task<void>(QString, qint64, QString, qint64)> reportUser;
    // The window around a message (id, peer, user), oldest first.
    std::function<Task<QList<PmMessage>>(qint64, qint64, qint64)> getThreadAround;
    // The friends shown in the rail (limit, user, start).
    std::function<Task<PagedResult<FriendEntry>>(int, qint64, int)> getFriendsList;
    // A group chat's record for its member (chat, user), and the join.
    std::function<Task<GroupChat>(qint64, qint64)> getGroupChatInfo;
    std::function<Task<GroupChat>(qint64, qint64)> joinGroupChat;
};

// One entry of the conversation's actions menu: the value chosen, an icon
// font name, the source label and whether it destroys; the loading row has
// no value.
struct PmPeerMenuItem {
    QString value;
    QString icon;
    QString label;
    bool destructive = false;
    bool loading = false;
    bool operator==(const PmPeerMenuItem&) const = default;
};

// The server calls of the peer's actions (the server's by default).
struct PmPeerActionsApi {
    std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> sendFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, std::optional<qint64> requestId, qint64 userId)>
        acceptFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, std::optional<qint64> requestId, qint64 userId)>
        rejectFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, std::optional<qint64> requestId, qint64 userId)>
        cancelFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, qint64 userId)> removeFriend;
    std::function<Task<int>(qint64 peerId, qint64 userId)> getRetention;
    std::function<Task<qint64>(int months, qint64 peerId, qint64 userId)> setRetention;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> setBlock;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> removeBlock;
    std::function<Task<void>(bool muted, qint64 peerId, qint64 userId)> setPushMute;
    // ConversationsStore's dialogs, forced.
    std::function<Task<void>()> refreshDialogsForced;
};

// The questions of the peer's actions (the screen's dialogs by default):
// a confirmation (title, text, the filled button's label; true only for
// it) and the auto-delete choice (the current months; none when dismissed).
struct PmPeerDialogs {
    std::function<Task<bool>(QString title, QString text, QString confirmLabel)> confirm;
    std::function<Task<std::optional<int>>(int currentMonths)> chooseRetention;
};

// A reason of a complaint about the peer: the key sent, the label shown.
struct PmReportReason {
    QString key;
    QString label;
};
// The eight reasons in the dialog's order, "insult" first, "other" last.
QList<PmReportReason> pmReportReasons();
inline constexpr int kPmReportCommentMax = 700;

// The report dialog's answer: a reason key and the comment.
struct PmReportAnswer {
    QString reason;
    QString message;
};

// One queued outgoing text or recommendation.
struct PendingPmSend {
    qint64 tempId = 0;
    qint64 knownMaxId = 0;
    QString text;
    QDateTime createdAt;
    QString clientNonce;
    QList<qint64> recommendedPostIds;
};

// The outbox outlives its screen: a closed screen's queue is still sent.
struct PmOutbox {
    QList<PendingPmSend> entries;
    bool isSending = false;
    int nonceCounter = 0;
};

// One picked file of the composer.
struct PickedAttachment {
    QByteArray bytes{};
    QString fileName{};
    QString mimeType{};
    bool fromClipboard = false;
    // A small picture for the strip (a data URL; empty for a PDF), made
    // once, off the UI thread when picked.
    QString previewUrl{};
};

// A file the open dialog answered with: its name and content (or its path
// when the dialog read nothing).
struct PickedFile {
    QString name;
    QString path;
    QByteArray bytes;
};

// The platform's open-file dialog: allowed extensions, several or one;
// none when cancelled. The desktop's own dialog by default.
using FilePicker = std::function<Task<std::optional<QList<PickedFile>>>(QStringList extensions, bool multiple)>;
// The desktop's own open-file dialog (none without a widgets application).
Task<std::optional<QList<PickedFile>>> pickFilesWithDesktopDialog(QStringList extensions, bool multiple);

// The peer's avatar as the screen shows it: none for nothing, a blank text,
// "null" or "none"; else the media link with the avatar cache-bust.
std::optional<QString> normalizePeerAvatarUrl(const std::optional<QString>& value);

// The presence line: typing, else none without a profile, else online or
// the last-seen day (local calendar days) and time.
QString pmPresenceText(bool typing, const std::optional<UserProfile>& profile, const QDateTime& now,
                       const QString& languageCode);

// The thread page read the state makes (peer, limit, mark read, before id,
// user id); the server's by default.
using PmThreadFetcher = std::function<Task<PmThreadPage>(qint64, int, bool, qint64, qint64)>;

class PmDialogScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // The opener's inputs, in the order the screen is built with; set once,
    // before the screen is complete.
    Q_PROPERTY(double peerId READ qmlPeerId WRITE setQmlPeerId NOTIFY inputsChanged)
    Q_PROPERTY(QString peerName READ peerName WRITE setPeerName NOTIFY inputsChanged)
    Q_PROPERTY(QString peerAvatarUrl READ qmlPeerAvatarUrl WRITE setQmlPeerAvatarUrl NOTIFY inputsChanged)
    Q_PROPERTY(QVariant peerGroupId READ qmlPeerGroupId WRITE setQmlPeerGroupId NOTIFY inputsChanged)
    Q_PROPERTY(int unreadCount READ unreadCount WRITE setUnreadCount NOTIFY inputsChanged)
    Q_PROPERTY(QVariantList railRows READ qmlRailRows WRITE setQmlRailRows NOTIFY inputsChanged)
    Q_PROPERTY(bool railShowsFriends READ railShowsFriends WRITE setRailShowsFriends NOTIFY inputsChanged)

    Q_PROPERTY(QVariantList messages READ qmlMessages NOTIFY messagesChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString loadError READ qmlLoadError NOTIFY stateChanged)
    Q_PROPERTY(bool hasLoadError READ hasLoadError NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingOlder READ isLoadingOlder NOTIFY stateChanged)
    Q_PROPERTY(bool initialPositioningPending READ initialPositioningPending NOTIFY stateChanged)
    Q_PROPERTY(bool newestInView READ newestInView NOTIFY stateChanged)
    Q_PROPERTY(double scrollTargetId READ qmlScrollTargetId NOTIFY stateChanged)
    Q_PROPERTY(double highlightedMessageId READ qmlHighlightedMessageId NOTIFY stateChanged)
    Q_PROPERTY(double hoveredMessageId READ qmlHoveredMessageId NOTIFY stateChanged)
    Q_PROPERTY(QString composerText READ qmlComposerText WRITE setComposerTextFromView NOTIFY composerTextChanged)
    Q_PROPERTY(int composerCursor READ qmlComposerCursor WRITE setComposerCursorFromView NOTIFY composerTextChanged)
    Q_PROPERTY(bool composerFocused READ composerFocused WRITE setComposerFocused NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(bool actionsDisabled READ actionsDisabled NOTIFY stateChanged)
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY stateChanged)
    Q_PROPERTY(bool hasReplyOrEdit READ hasReplyOrEdit NOTIFY stateChanged)
    Q_PROPERTY(QString replyBarTitle READ replyBarTitle NOTIFY stateChanged)
    Q_PROPERTY(QString replyBarExcerpt READ replyBarExcerpt NOTIFY stateChanged)
    Q_PROPERTY(QString composerHint READ composerHint NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap attachmentStrip READ qmlAttachmentStrip NOTIFY stateChanged)
    Q_PROPERTY(bool sendingAttachments READ sendingAttachments NOTIFY stateChanged)
    Q_PROPERTY(bool isSendingOutbox READ isSendingOutbox NOTIFY stateChanged)
    Q_PROPERTY(QString typingText READ typingText NOTIFY stateChanged)
    Q_PROPERTY(bool usesTvLayout READ usesTvLayout CONSTANT)
    Q_PROPERTY(bool isSelfDialog READ isSelfDialog NOTIFY stateChanged)
    Q_PROPERTY(bool sendingBlocked READ sendingBlocked NOTIFY stateChanged)
    Q_PROPERTY(QString blockedReason READ qmlBlockedReason NOTIFY stateChanged)
    Q_PROPERTY(bool peerIsAdministrator READ peerIsAdministrator NOTIFY stateChanged)
    Q_PROPERTY(bool canReport READ canReport NOTIFY stateChanged)
    Q_PROPERTY(bool peerProfileLoaded READ peerProfileLoaded NOTIFY stateChanged)
    Q_PROPERTY(QVariant peerProfileOrStub READ qmlPeerProfileOrStub NOTIFY stateChanged)
    // Dictation into the composer.
    Q_PROPERTY(bool dictationListening READ dictationListening NOTIFY stateChanged)
    Q_PROPERTY(bool dictationAutoSend READ dictationAutoSend NOTIFY stateChanged)
    Q_PROPERTY(bool speechUnavailable READ speechUnavailable NOTIFY stateChanged)
    Q_PROPERTY(QString dictationTooltip READ dictationTooltip NOTIFY stateChanged)
    Q_PROPERTY(bool dictationEnabled READ dictationEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool peerTypingNow READ peerTypingNow NOTIFY stateChanged)
    Q_PROPERTY(bool peerOnlineNow READ peerOnlineNow NOTIFY stateChanged)
    Q_PROPERTY(bool showJumpToNew READ showJumpToNew NOTIFY stateChanged)
    Q_PROPERTY(QString presenceText READ presenceText NOTIFY stateChanged)
    Q_PROPERTY(QString headerAvatarUrl READ headerAvatarUrl NOTIFY stateChanged)
    Q_PROPERTY(QString headerFramePath READ headerFramePath NOTIFY stateChanged)
    Q_PROPERTY(QString headerDecorationPath READ headerDecorationPath NOTIFY stateChanged)
    // What the rail beside the thread is given.
    Q_PROPERTY(QVariant railStaticRows READ qmlRailStaticRows NOTIFY stateChanged)
    Q_PROPERTY(bool railStaticHasMore READ railStaticHasMore NOTIFY stateChanged)
    Q_PROPERTY(bool railLoadingMore READ railLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool railStaticLoading READ railStaticLoading NOTIFY stateChanged)
    Q_PROPERTY(QString railLayoutKey READ railLayoutKey NOTIFY stateChanged)
    Q_PROPERTY(bool topOrder READ topOrder NOTIFY stateChanged)
    Q_PROPERTY(QString dayChipLabel READ dayChipLabel NOTIFY dayChipChanged)
    Q_PROPERTY(bool dayChipShown READ dayChipShown NOTIFY dayChipChanged)

public:
    explicit PmDialogScreenState(QObject* parent = nullptr);
    ~PmDialogScreenState() override;

    // Test seam: the thread reads of every state made after it (none: the
    // server's).
    static void setThreadFetcherForTesting(PmThreadFetcher fetcher);

    // The opener's inputs, in the screen's order.
    qint64 peerId() const { return peerId_; }
    void setPeerId(qint64 id);
    const QString& peerName() const { return peerName_; }
    void setPeerName(const QString& name);
    const std::optional<QString>& peerAvatarUrl() const { return peerAvatarUrl_; }
    void setPeerAvatarUrl(std::optional<QString> url);
    std::optional<qint64> peerGroupId() const { return peerGroupId_; }
    void setPeerGroupId(std::optional<qint64> id);
    int unreadCount() const { return unreadCount_; }
    void setUnreadCount(int count);
    const QList<PmDialogListItem>& railRows() const { return railRows_; }
    void setRailRows(QList<PmDialogListItem> rows);
    bool railShowsFriends() const { return railShowsFriends_; }
    void setRailShowsFriends(bool friends);

    // Opens the conversation: names it the open one and runs the first
    // load. Done by the view when it is complete; once only.
    void start();
    bool started() const { return started_; }
    // The first load, or a reload of the newest page.
    Task<void> reloadLatest(bool isFirstLoad);
    // At least `wanted` messages when the server has them, in at most 13
    // pages.
    Task<PmThreadPage> fetchFirstPage(bool markRead, int wanted, qint64 userId);
    void positionAfterFirstLoad();
    Task<void> loadOlderMessages();
    void onItemPositionsChanged(const QList<PmItemPosition>& positions);
    // The visible rows from the view, first and last index (-1: none).
    Q_INVOKABLE void reportVisibleRange(int first, int last);
    // The scroll handler: the user moved the list.
    Q_INVOKABLE void markUserScrolled();
    Q_INVOKABLE void retryLoad();

    // Message actions and reactions.
    // Test seam: the writes of every state made after it (unset members: the
    // server's).
    static void setActionsApiForTesting(PmMessageActionsApi api);
    // Asks how to delete (none: cancelled); the screen's dialog registers it.
    using DeleteChoiceAsker = std::function<Task<std::optional<PmDeleteChoice>>(PmDialogScreenState*)>;
    static void setDeleteChoiceAsker(DeleteChoiceAsker asker);
    QList<MessageActionItem> messageActions(const PmMessage& message) const;
    bool canEditMessage(const PmMessage& message) const;
    QString messageCopyText(const PmMessage& message) const;
    void startReply(const PmMessage& message);
    void startEdit(const PmMessage& message);
    Task<void> handleMessageAction(PmMessage message, QString choice);
    Task<void> toggleReaction(PmMessage message, QString pickedKey);
    // Asks how (the registered asker, else the view's dialog through
    // deleteChoiceRequested), then deletes.
    Task<void> deleteMessage(PmMessage message);
    Task<void> deleteMessageWith(PmMessage message, PmDeleteChoice choice);
    // The view's dialog answered: 0 for me, 1 for all; anything else cancels.
    Q_INVOKABLE void answerDeleteChoice(double messageId, int choice);
    // A tap on the attachment at `index` of a shown message.
    Q_INVOKABLE void openAttachment(double messageId, int index);
    // The pointer entered (or left) the bubble of a shown message.
    Q_INVOKABLE void setMessageHovered(double messageId, bool inside);
    Q_INVOKABLE void startReplyTo(double messageId);
    // Whether the item at `index` starts with a day header, and its label.
    Q_INVOKABLE bool showsDaySeparator(int index) const;
    Q_INVOKABLE QString daySeparatorLabel(int index) const;
    // Test seam: the pages of every state made after it (unset members: the
    // app's).
    static void setPagesForTesting(PmDialogPages pages);
    Task<void> openRecommendedTitle(AnimeRecommendationItem item);
    Q_INVOKABLE void openRecommendedTitleOf(double messageId, int attachmentIndex, int itemIndex);
    // Enters the room the shown message invites to.
    Q_INVOKABLE void openWatchRoomInvite(double messageId);
    // The link menu of a PDF's address (no share), over `context`.
    Q_INVOKABLE void showAttachmentLinkActions(QQuickItem* context, double messageId, int index);
    // The view's entry: the action (or "react:" and a key) on a shown message.
    Q_INVOKABLE void chooseMessageAction(double messageId, const QString& choice);
    Q_INVOKABLE QVariantList messageActionsFor(double messageId) const;
    // What the bubble of a shown message draws (PmBubbleContent as a map).
    Q_INVOKABLE QVariantMap bubbleContent(double messageId) const;
    // The nine reactions {key, emoji} in their order.
    Q_INVOKABLE static QVariantList reactionOptions();
    Q_INVOKABLE static double bubbleMaxWidthFor(double screenWidth, double railWidth, bool rail);
    // The composer's text and the end of its selection, as the actions set
    // them; the composer reads and writes them.
    QString composerText;
    int composerCursor = 0;

    // The list and its primitives.
    const PmMessageList& list() const { return list_; }
    PmMessageList& list() { return list_; }
    bool mergeNewerMessages(const QList<PmMessage>& items);
    bool applyDeletedIds(const QList<qint64>& ids);
    void applyLocalEdit(qsizetype index, const PmMessage& copy);
    // True when the header must change.
    bool applyPeerTyping(const PmTypingState& typing);

    // Kept in step with the dialogs list of ConversationsStore.
    void clearDialogUnread(qint64 peerId);
    void syncDialogRow(const QList<PmMessage>& list);
    void syncDialogRow() { syncDialogRow(list_.messages()); }
    void putDialogRow(const PmMessage& message);

    bool isLoading() const { return isLoading_; }
    const std::optional<QString>& loadError() const { return loadError_; }
    bool hasLoadError() const { return loadError_.has_value(); }
    bool hasMoreOlder() const { return hasMoreOlder_; }
    bool isLoadingOlder() const { return isLoadingOlder_; }
    bool userScrolled() const { return userScrolled_; }
    bool initialPositioningPending() const { return initialPositioningPending_; }
    bool newestInView() const { return newestInView_; }
    bool isAroundWindow() const { return isAroundWindow_; }
    void setAroundWindow(bool around) { isAroundWindow_ = around; }
    int largestVisibleIndex() const { return largestVisibleIndex_; }
    std::optional<qint64> scrollTargetId() const { return scrollTargetId_; }

    // Fields of the composer, the search and the peer's state that the
    // list clears or reads; filled by those pieces.
    std::optional<PmMessage> replyTarget;
    std::optional<PmMessage> editTarget;
    std::optional<qint64> highlightedMessageId;
    std::optional<qint64> hoveredMessageId;
    std::optional<UserProfile> peerProfile;
    bool blockedByMe = false;
    bool blockedMe = false;
    std::optional<QDateTime> peerTypingUntil;

    // Predicates.
    // The desktop build's interface mode is never the TV one.
    // An install built for TV, running in its TV mode; never in the
    // desktop build.
    static bool usesTvLayout();
    Q_INVOKABLE static bool showsRail(double screenWidth);
    // The rail's width and the side-by-side layout test for a screen size.
    Q_INVOKABLE static double railWidthFor(double screenWidth, double screenHeight);
    Q_INVOKABLE static bool wideLandscapeFor(double screenWidth, double screenHeight);
    bool isSelfDialog() const;
    bool sendingBlocked() const;
    std::optional<QString> blockedReason() const;
    bool peerIsAdministrator() const;
    UserProfile peerProfileOrStub() const;
    bool canReport() const;
    std::optional<QList<PmDialogListItem>> railItems() const;
    bool peerTypingNow() const;
    bool peerProfileLoaded() const { return peerProfile.has_value(); }
    bool peerOnlineNow() const;
    // "печатает", "онлайн" or when the peer was last seen; empty until the
    // profile loaded.
    QString presenceText() const;
    // "К новым": away from the newest message in an around window, at a
    // scroll target, or 50 messages or more up.
    bool showJumpToNew() const;
    // Back to the newest messages: the latest page first when the list
    // holds an around window, then the view's scroll (finishJumpToNewest).
    Task<void> jumpToNewest();
    Q_INVOKABLE void jumpToNewestFromView();
    Q_INVOKABLE void finishJumpToNewest();
    // Shows a message: loads the window around it when it is not in the
    // list; the view scrolls to it (finishJumpToMessage), which highlights
    // it for 2 s.
    Task<void> jumpToMessage(qint64 messageId);
    // "Поиск": the view opens the search page (searchPageRequested).
    Q_INVOKABLE void searchInConversation();
    Q_INVOKABLE void jumpToMessageFromView(double messageId);
    Q_INVOKABLE void finishJumpToMessage(double messageId);
    void highlightMessage(qint64 messageId);
    static QColor peerAccentColor(const UserProfile& profile, const QColor& primary);
    Q_INVOKABLE QColor accentColor(const QColor& primary) const { return peerAccentColor(peerProfileOrStub(), primary); }
    Q_INVOKABLE static QString clockTimeOf(const QDateTime& time);
    QString headerAvatarUrl() const;
    QString headerFramePath() const;
    QString headerDecorationPath() const;

    // ---- live updates: the poll, typing, side loads
    static void setLiveApiForTesting(PmDialogLiveApi api);
    void startPollTimer();
    Task<void> onPollTick();
    Task<void> pollThread(bool forceFull = false, bool fullIfNothingNew = false);
    void expirePeerTyping();
    void onPmThreadEvent(qint64 peerId);
    bool canSendTyping() const;
    Task<void> sendTypingState(bool typing, bool force = false);
    void onComposerChanged();
    void onComposerFocusChanged(bool focused);
    Task<void> loadPeerProfile();
    Task<void> loadBlockState();
    Task<void> loadFriendState();
    Task<void> loadCanInviteToGroupChat();
    static void resetGroupChatInviteCacheForTesting();
    int tickCount() const { return tickCount_; }
    bool isPolling() const { return isPolling_; }
    bool typingSent() const { return typingSent_; }
    const std::optional<QString>& peerTypingName() const { return peerTypingName_; }
    const std::optional<FriendshipState>& friendState() const { return friendState_; }
    bool canInviteToGroupChat() const { return canInviteToGroupChat_; }
    QString typingText() const;

    // ---- the rail and moving to another conversation
    Task<void> loadFriendsRail();
    Task<void> loadMoreFriendsRail();
    Q_INVOKABLE void loadMoreFriendsRailFromView();
    // A friend as a rail row, with the store's dialog row of that friend.
    static PmDialogListItem friendRailItem(const FriendEntry& entry, const PmDialogListItem* dialogRow);
    // Unread first, then the newest message, then the name (lower case).
    static QList<PmDialogListItem> sortRailItems(QList<PmDialogListItem> rows);
    QVariant qmlRailStaticRows() const;
    bool railStaticHasMore() const { return railShowsFriends_ && railHasMore_; }
    bool railLoadingMore() const { return railLoadingMore_; }
    bool railLoading() const { return railLoading_; }
    bool railStaticLoading() const;
    QString railLayoutKey() const;
    // Text (trimmed), a reply or edit target, or picked files.
    bool hasDraft() const;
    // True without a draft; else the question (the registered asker, else
    // the view's through leaveDraftDialogRequested and answerLeaveDraft).
    using LeaveDraftAsker = std::function<Task<bool>(PmDialogScreenState*, ConversationLeaveTexts)>;
    static void setLeaveDraftAsker(LeaveDraftAsker asker);
    Task<bool> confirmLeaveDraft();
    Q_INVOKABLE void answerLeaveDraft(bool go);
    // The rail's tap: the row's conversation in place of this one.
    Task<void> switchConversation(PmDialogListItem row);
    Q_INVOKABLE void switchConversationFromView(const QVariant& row, bool wideLandscape);
    void setWideLandscape(bool wide) { wideLandscape_ = wide; }
    // The forward's source chat: opened when the user is a member, else its
    // card (never a silent join); the closed evening chat's placeholder card.
    Task<void> openForwardSource(ForwardMeta source);
    Q_INVOKABLE void openForwardSourceOf(double messageId);
    Q_INVOKABLE void openForwardAuthorOf(double messageId);
    static GroupChat closedEveningChatPlaceholder(const ForwardMeta& source);
    // The card's fields {chatId, title, evening, openNow, openFrom, openTo,
    // timeZone, messageId}: a join from it opens the chat at that message
    // (0: at its latest).
    static QVariantMap groupChatCardOf(const GroupChat& chat, qint64 messageId = 0);
    // "Вступить" on the card: joins, then opens the chat.
    Task<void> joinGroupChatFromCard(qint64 chatId, qint64 messageId);
    Q_INVOKABLE void joinGroupChatFromCardView(double chatId, double messageId);

    // ---- the peer's actions: friendship, invitation, auto-delete, archive, block
    static void setPeerActionsApiForTesting(PmPeerActionsApi api);
    static void setPeerDialogsForTesting(PmPeerDialogs dialogs);
    // The app's invitation sheet, registered by the area that owns it.
    using InviteSheet = std::function<Task<void>(QQuickItem* view, UserProfile user)>;
    static void setInviteSheet(InviteSheet sheet);
    // The app's search page over one conversation's messages, registered by
    // the area that owns it: the picked message's id, 0 for none.
    using MessageSearch = std::function<Task<qint64>(QQuickItem* view, qint64 userId, qint64 peerId)>;
    static void setMessageSearch(MessageSearch search);
    // The menu as it stands now (it never waits for the loads).
    QList<PmPeerMenuItem> buildPeerMenuItems() const;
    // {value, icon, label (translated), destructive, loading} per item.
    Q_INVOKABLE QVariantList peerMenuEntries() const;
    Q_INVOKABLE void onPeerMenuSelected(const QString& value);
    Task<void> runPeerMenuAction(QString value);
    Task<void> runFriendAction(std::function<Task<FriendshipState>()> call, QString successText);
    Task<void> inviteToGroupChat();
    Task<void> changeMessageRetention();
    Task<void> archiveConversation();
    Task<void> toggleBlock();
    // The header's tap: the peer's public profile, opened from a conversation.
    Q_INVOKABLE void openPeerProfile();

    // ---- the body: message order, the day chip, scrolling
    // "top": the newest message at the top (list not reversed).
    bool topOrder() const;
    // The user scrolls (a drag, a wheel): the keyboard goes and the list
    // counts as moved by hand.
    Q_INVOKABLE void onUserScroll();
    // A scroll starts or goes on (true), or ends (false).
    Q_INVOKABLE void onScrollActivity(bool scrolling);
    void updateDayChip(bool scrolling);
    // The view's laid-out rows as maps of index, leading and trailing edge.
    Q_INVOKABLE void reportItemPositions(const QVariantList& positions);
    QString dayChipLabel() const { return dayChipLabel_; }
    bool dayChipShown() const { return dayChipShown_; }
    bool isScrolling() const { return scrolling_; }
    // Removes the composer's focus (not while the soft keyboard is held back).
    Q_INVOKABLE void dismissKeyboard();

    // ---- the outbox
    QString makePmClientNonce();
    void enqueueSend(qint64 userId, const QString& text, bool clearComposer = true, bool clearReply = true,
                     const QList<qint64>& recommendedPostIds = {});
    const std::shared_ptr<PmOutbox>& outbox() const { return outbox_; }
    bool isSendingOutbox() const { return outbox_->isSending; }
    static std::optional<PmMessage> findServerCopy(const QList<PmMessage>& latest, const PendingPmSend& entry);

    // ---- the composer
    Q_INVOKABLE void sendFromComposer();
    Task<void> sendMessage();
    QString replyExcerpt(const PmMessage& message) const;
    Q_INVOKABLE void cancelReplyOrEdit();
    Q_INVOKABLE void insertEmoji(const QString& emoji, int selectionStart, int selectionEnd);
    // Shift+Enter: a line break in place of the selection.
    Q_INVOKABLE void insertComposerLineBreak(int selectionStart, int selectionEnd);
    // "Пожаловаться": the dialog (the registered asker, else the view's
    // through reportDialogRequested and answerReport), then the send.
    using ReportAsker = std::function<Task<std::optional<PmReportAnswer>>(PmDialogScreenState*)>;
    static void setReportAsker(ReportAsker asker);
    Q_INVOKABLE static QVariantList reportReasons();
    Task<void> reportPeer();
    Q_INVOKABLE void reportPeerFromView();
    Q_INVOKABLE void answerReport(const QString& reason, const QString& message);
    // The TV layout's remote keys (never active in the desktop build): true
    // when the key was handled; the focus moves after the frame.
    bool onHardwareKey(int qtKey, bool keyDown, PmTvFocus focus, bool canGoBack);
    // A key-down from the view; `focus` is a PmTvFocus.
    Q_INVOKABLE bool tvKeyDown(int qtKey, int focus, bool canGoBack);
    // True once per screen, on the TV layout after the first load that
    // ended without an error: the view then hands out the first focus.
    Q_INVOKABLE bool claimTvInitialFocus();
    Q_INVOKABLE static QStringList emojiSet();
    Q_INVOKABLE void refocusComposer();
    Q_INVOKABLE void scrollToNewestSoon();
    void setComposer(const QString& text, int cursor);
    bool composerFocused() const { return composerFocused_; }
    void setComposerFocused(bool focused);
    bool savingEdit() const { return savingEdit_; }
    bool sendingAttachments() const { return sendingAttachments_; }
    bool busy() const { return savingEdit_ || sendingAttachments_ || dictationAutoSend_; }
    bool actionsDisabled() const { return busy() || sendingBlocked(); }
    bool isEditing() const { return editTarget.has_value(); }
    bool hasReplyOrEdit() const { return editTarget.has_value() || replyTarget.has_value(); }
    QString replyBarTitle() const;
    QString replyBarExcerpt() const;
    QString composerHint() const;

    // ---- attachments and recommendations
    static void setFilePickerForTesting(FilePicker picker);
    using RecommendationPicker = std::function<Task<std::optional<QList<AnimeRecommendationItem>>>(qint64 userId)>;
    // Registered by the area that owns the recommendation picker.
    static void setRecommendationPicker(RecommendationPicker picker);
    Q_INVOKABLE void pickPhotosFromView();
    Q_INVOKABLE void pickPdfFromView();
    Q_INVOKABLE void recommendAnimeFromView();
    Q_INVOKABLE void clearPickedAttachments();
    // The attachment menu of the non-desktop form factors: its entries
    // {answer, label, subtitle, icon} ("recommend" not in the self dialog,
    // "pdf" only to administrators), then the chosen flow.
    Q_INVOKABLE QVariantList attachmentMenuEntries() const;
    Q_INVOKABLE void openAttachmentMenu();
    Q_INVOKABLE void answerAttachmentMenu(const QString& answer);
    // The photo source sheet (not while editing): "gallery" picks photos.
    Q_INVOKABLE void choosePhotoSource();
    Q_INVOKABLE void answerPhotoSource(const QString& answer);
    Task<void> pickPhotos();
    Task<void> pickPdf();
    Task<void> recommendAnime();
    Task<void> sendWithAttachments(QString text);
    const QList<PickedAttachment>& picked() const { return picked_; }
    void setPickedAttachments(const QList<PickedAttachment>& files);

    // ---- dictation (its own state; the one process-wide recognizer)
    Q_INVOKABLE void toggleDictationFromView();
    Task<void> toggleDictation();
    Task<bool> startDictation();
    Task<bool> confirmMicrophoneAccess();
    Q_INVOKABLE void answerMicrophoneAccess(bool agreed);
    Task<void> finishDictationAndSend(QString words);
    void reportDictationError(const QString& error, bool unavailable = false);
    // A send by other means ends a listening run that is not auto-sending.
    void cancelListeningRun();
    bool dictationListening() const { return listening_; }
    bool dictationAutoSend() const { return dictationAutoSend_; }
    bool speechUnavailable() const { return speechUnavailable_; }
    const std::optional<QString>& speechLocaleId() const { return speechLocaleId_; }
    QString dictationTooltip() const;
    bool dictationEnabled() const;

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    // The microphone explanation; answered through answerMicrophoneAccess.
    void microphoneAccessRequested();
    void inputsChanged();
    // Every rebuild of the screen.
    void stateChanged();
    // A rebuild that changed the list.
    void messagesChanged();
    // A 4 s toast of this text (translated already).
    void toastRequested(const QString& text);
    // The composer's input takes the focus.
    void composerFocusRequested();
    // One poll of the thread, after a reaction the server took.
    void pollRequested();
    void composerTextChanged();
    // Brings the newest message into view (index 0), animated.
    void scrollToNewestRequested();
    // The view scrolls to the newest message in 300 ms, then calls
    // finishJumpToNewest.
    void jumpToNewestRequested();
    // The view scrolls the row at `index` into view in 260 ms, then calls
    // finishJumpToMessage.
    void jumpToMessageRequested(double messageId, int index);
    // The view asks how to delete this message (answerDeleteChoice).
    void deleteChoiceRequested(double messageId);
    // Pages the screen pushes for an attachment: the app's web page, and
    // the gallery of a message's images from one of them.
    void inAppPageRequested(const QUrl& url);
    void imageGalleryRequested(const QList<PmAttachment>& images, int index);
    // The view opens the attachment menu (answerAttachmentMenu) or the
    // photo source sheet (answerPhotoSource).
    void attachmentMenuRequested();
    void photoSourceRequested();
    // The view asks for a report (answerReport; nothing when cancelled).
    void reportDialogRequested();
    // Without a registered message search, the view opens its own search
    // page for this user; a tapped result comes back through
    // jumpToMessageFromView.
    void searchPageRequested(double userId);
    // A TV remote key's effect (a PmTvKeyEffect), after the frame.
    void tvKeyEffectRequested(int effect);
    // The view asks before a draft is lost (answerLeaveDraft).
    void leaveDraftDialogRequested(const QString& title, const QString& text);
    void dayChipChanged();
    // The view shows a group chat's card (groupChatCardOf), with a join.
    void groupChatCardRequested(const QVariantMap& card);
    // The composer's input gives up the focus.
    void keyboardDismissRequested();

private:
    void rebuild();
    void initActionsApi();
    const PmMessage* shownMessage(qint64 id) const;
    // The shown message of the copy's id becomes the copy.
    void replaceShownMessage(const PmMessage& copy);
    qint64 signedInUserId() const;

    QVariantList qmlMessages() const;
    QString qmlLoadError() const;
    QString qmlPeerAvatarUrl() const { return peerAvatarUrl_.value_or(QString()); }
    void setQmlPeerAvatarUrl(const QString& url);
    QVariant qmlPeerGroupId() const { return peerGroupId_ ? QVariant(*peerGroupId_) : QVariant(); }
    void setQmlPeerGroupId(const QVariant& id);
    QVariantList qmlRailRows() const;
    void setQmlRailRows(const QVariantList& rows);
    double qmlHighlightedMessageId() const { return double(highlightedMessageId.value_or(0)); }
    double qmlHoveredMessageId() const { return double(hoveredMessageId.value_or(0)); }
    void initPages();
    void initLiveApi();
    void initPeerActions();
    QQuickItem* screenItem() const;
    QString qmlComposerText() const { return composerText; }
    void setComposerTextFromView(const QString& text);
    int qmlComposerCursor() const { return composerCursor; }
    void setComposerCursorFromView(int cursor);
    QVariantMap qmlAttachmentStrip() const;
    void toast(const QString& sourceText);
    void restartDayChipHide();
    Task<void> drainOutbox(qint64 userId);
    Task<void> sendReport(PmReportAnswer answer);
    static Task<void> drainOutboxDetached(QPointer<PmDialogScreenState> self, std::shared_ptr<PmOutbox> outbox,
                                          PmDialogLiveApi api, qint64 peerId, qint64 userId);
    Task<bool> recoverAmbiguousSend(PendingPmSend entry, qint64 userId);
    void replacePlaceholder(qint64 tempId, const PmMessage& sent);
    void finishDrain();
    Task<std::optional<QList<PickedAttachment>>> readPickedFiles(QStringList extensions, bool multiple, int keep);
    double qmlScrollTargetId() const { return double(scrollTargetId_.value_or(0)); }
    // Ids reach QML as numbers; user ids stay far below 2^53.
    double qmlPeerId() const { return double(peerId_); }
    void setQmlPeerId(double id) { setPeerId(qint64(id)); }
    QString qmlBlockedReason() const { return blockedReason().value_or(QString()); }
    QVariant qmlPeerProfileOrStub() const;

    qint64 peerId_ = 0;
    QString peerName_;
    // As the opener gave it: the reply bar and quotes name the peer so.
    QString constructedPeerName_;
    std::optional<QString> peerAvatarUrl_;
    std::optional<qint64> peerGroupId_;
    int unreadCount_ = 0;
    QList<PmDialogListItem> railRows_;
    bool railShowsFriends_ = false;
    QList<PmDialogListItem> railFriendRows_;  // loaded by the rail
    bool railLoading_ = false;
    bool railLoadingMore_ = false;
    bool railHasMore_ = false;
    // The forwarded message whose source chat's card is shown.
    qint64 forwardCardMessageId_ = 0;
    bool wideLandscape_ = false;
    LeaveQuestion leaveQuestion_;
    QList<PmItemPosition> itemPositions_;
    bool scrolling_ = false;
    QString dayChipLabel_;
    bool dayChipShown_ = false;
    int dayChipGeneration_ = 0;

    PmMessageList list_;
    PmThreadFetcher fetchThread_;
    PmMessageActionsApi actionsApi_;
    PmDialogPages pages_;
    PmDialogLiveApi liveApi_;
    PmPeerActionsApi peerApi_;
    PmPeerDialogs peerDialogs_;
    PeriodicTimer pollTimer_;
    // Counts highlights: only the latest one's 2 s clear it.
    int highlightGeneration_ = 0;
    int tickCount_ = 0;
    bool isPolling_ = false;
    std::optional<qint64> lastEventPollAtMs_;
    std::optional<QString> peerTypingName_;
    bool typingSent_ = false;
    std::optional<qint64> typingSentAtMs_;
    bool isSendingTyping_ = false;
    bool isLoadingPeerProfile_ = false;
    std::optional<FriendshipState> friendState_;
    bool isLoadingFriendState_ = false;
    bool canInviteToGroupChat_ = false;
    bool isCheckingGroupChats_ = false;
    std::shared_ptr<PmOutbox> outbox_ = std::make_shared<PmOutbox>();
    QList<PickedAttachment> picked_;
    bool composerFocused_ = false;
    bool savingEdit_ = false;
    bool sendingAttachments_ = false;
    bool listening_ = false;
    bool tvInitialFocusDone_ = false;
    bool dictationAutoSend_ = false;
    bool speechUnavailable_ = false;
    std::optional<QString> speechUnavailableText_;
    std::optional<QString> speechLocaleId_;
    QString textBeforeDictation_;
    QString lastRecognizedWords_;
    quint64 dictationRun_ = 0;
    std::optional<Completer<bool>> microphoneAnswer_;
    void onDictationResult(const QString& words, bool final);
    void onDictationStatus(const QString& status);
    int scrollRequestGeneration_ = 0;
    bool started_ = false;
    bool isLoading_ = true;
    std::optional<QString> loadError_;
    bool hasMoreOlder_ = true;
    bool isLoadingOlder_ = false;
    bool userScrolled_ = false;
    bool initialPositioningPending_ = false;
    bool newestInView_ = true;
    bool isAroundWindow_ = false;
    int largestVisibleIndex_ = 0;
    std::optional<qint64> scrollTargetId_;
    QString publishedSignature_;
    // Raised by every first load or reload: of two overlapping ones, the
    // later one's result stands.
    quint64 loadGeneration_ = 0;
};

}  // namespace quorvinel
