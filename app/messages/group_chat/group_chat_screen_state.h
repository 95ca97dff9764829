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
#include "messages/group_chats/group_chat_message_list.h"

#include <QHash>
#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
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

    static GroupChatScreenApi server();
};

// What the screens built later register at start-up. Every hook may be
// unset; the screen then does without it.
struct GroupChatScreenHooks {
    // The evening chat's rules and hours sheet for the record; completes
    // when the user has closed it.
    std::function<Task<void>(GroupChatScreenState* screen, GroupChat record)> showEveningRules;
    // Forgets the temporary photos of an evening session.
    std::function<void()> resetEveningMedia;
    // The management screen (or the information screen with `infoOnly`);
    // true when the user left or deleted the chat there.
    std::function<Task<bool>(GroupChatScreenState* screen, GroupChat record, bool infoOnly)> openManagement;
    // The search over this chat's messages; the picked message id, or 0.
    std::function<Task<qint64>(GroupChatScreenState* screen, qint64 userId, qint64 chatId)> openSearch;
    // The view of the group chats rail (a QML component taking `chatId` and
    // `railWidth`); empty: no rail.
    QUrl railView;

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
    Q_INVOKABLE void markUserScrolled() { userScrolled = true; }
    // The list's positions as the view sees them: whether the newest
    // message (index 0) is in view, and the farthest index in view.
    Q_INVOKABLE void onListPositionsChanged(bool newestInView, int farthestIndex);
    // The view asks for the next older page near the end of the list.
    Q_INVOKABLE void requestOlderMessages();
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

    // Fields the composer, the queue, the pins and the reading position
    // own; their Parts fill them.
    QString composerText;
    std::optional<GroupChatMessage> replyTarget;
    std::optional<GroupChatMessage> editTarget;
    QList<Json> pendingAttachments;
    bool savingEdit = false;
    bool sendingPhotos = false;
    bool emojiPanelOpen = false;
    double keyboardInset = 0;
    qint64 clientNonceCounter = 0;
    int scrollRequestGeneration = 0;
    QList<PendingGroupChatSend> pendingSends;
    bool draining = false;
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

    // Publishes the state to the view (the "rebuild").
    void rebuild();
    bool mounted() const { return !disposing_; }

    void classBegin() override {}
    void componentComplete() override { start(); }

signals:
    void inputsChanged();
    void stateChanged();
    void messagesChanged();
    // The view brings the message (by id) into view at the alignment (a
    // fraction of the viewport) and then calls finishFirstPositioning.
    void firstPositioningRequested(double messageId, double alignment);
    // The screen leaves (popped).
    void closeRequested();

private:
    qint64 signedInUserId() const;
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
};

}  // namespace quorvinel
