#pragma once

// The root screen's notice and unread-message handling: one notice poll with
// its queue of dialogs, the desktop toast of each notice, the friend-request
// answers, and the unread refresh with its new-message toasts. The root
// screen's 45 s and 25 s timers run pumpAppNotices and refreshPmUnread.

#include "core/async/task.h"
#include "core/json.h"
#include "core/messages/chat_records.h"
#include "core/messages/friends_api.h"
#include "core/messages/messages_archive.h"
#include "shell/notices/notice_presenter.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>

namespace quorvinel {

// The services the handling calls; defaults() gives the app's own.
struct RootNoticeServices {
    std::function<qint64()> currentUserId;
    std::function<bool()> isOffline;
    std::function<Task<QList<Json>>(qint64 userId)> fetchNotices;
    std::function<Task<void>(qint64 noticeId, qint64 userId, QList<qint64> extraIds)> markRead;
    std::function<Task<FriendshipState>(qint64 peerId, std::optional<qint64> requestId, qint64 userId)> acceptFriendRequest;
    std::function<Task<FriendshipState>(qint64 peerId, std::optional<qint64> requestId, qint64 userId)> rejectFriendRequest;
    std::function<Task<QList<PmDialog>>(int limit, int start, qint64 userId)> getPmDialogs;
    std::function<Task<QList<GroupChat>>(int limit, int start, qint64 userId)> getGroupChats;
    std::function<Task<MessagesArchive>()> loadArchive;
    std::function<Task<void>(QList<GroupChat>)> rememberEveningChats;
    std::function<Task<void>(QString body, QString payload, QString title)> showToast;
    std::function<Task<void>(QString body, QString payload, QString title, QString onceKey)> showToastOnce;

    static RootNoticeServices defaults();
};

class RootNoticesController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int unreadConversationCount READ unreadConversationCount NOTIFY unreadConversationCountChanged)

public:
    static constexpr int kUnreadPageSize = 200;

    explicit RootNoticesController(RootNoticeServices services = RootNoticeServices::defaults(),
                                   QObject* parent = nullptr);
    ~RootNoticesController() override;

    void setPresenter(std::shared_ptr<NoticePresenter> presenter) { presenter_ = std::move(presenter); }
    // Whether the root screen is still shown; work stops after every wait
    // once it is not.
    void setShown(bool shown) { shown_ = shown; }
    bool isShown() const { return shown_; }

    // One notice poll. Never fails.
    Task<void> pumpAppNotices();
    // Handles the oldest queued notice; the next follows on its own.
    Task<void> showNextQueuedNotice();
    // True when the notice was a friend notice and has been dealt with.
    Task<bool> handleFriendNotice(Json notice, qint64 noticeId, qint64 userId);
    Task<void> openNoticeTarget(Json notice);
    // Offers the notice as a desktop toast, once per notice id. Never fails.
    Task<void> maybeShowDesktopServerNotice(Json notice, qint64 noticeId);
    // Empties the queue, the queued and the dismissed ids (polling restarts).
    void resetNoticeState();

    // Counts the conversations with unread messages and toasts new ones.
    // Never fails; a call while one runs returns at once.
    Task<void> refreshPmUnread();
    Task<void> notifyNewMessages(QList<GroupChat> chats, QList<PmDialog> dialogs);
    // Forgets the unread baseline; with `zeroCount` the badge goes to 0.
    void clearUnreadBaseline(bool zeroCount = false);

    int unreadConversationCount() const { return unreadConversationCount_; }
    bool noticeDialogOpen() const { return noticeDialogOpen_; }
    bool noticePumpRunning() const { return noticePumpRunning_; }
    bool unreadRefreshRunning() const { return unreadRefreshRunning_; }
    bool unreadBaselineTaken() const { return unreadBaselineTaken_; }
    const QList<Json>& noticeQueue() const { return noticeQueue_; }
    const QSet<qint64>& queuedNoticeIds() const { return queuedNoticeIds_; }
    const QSet<qint64>& dismissedNoticeIds() const { return dismissedNoticeIds_; }
    // Every notice offered as a toast, by id; read by the toast click routing.
    const QHash<qint64, Json>& toastNotices() const { return toastNotices_; }
    const QHash<qint64, qint64>& dialogUnreadSeen() const { return dialogUnreadSeen_; }
    const QHash<qint64, qint64>& chatUnreadSeen() const { return chatUnreadSeen_; }

signals:
    void unreadConversationCountChanged();

private:
    bool alive() const { return shown_; }
    Task<void> markReadIgnoringFailure(qint64 noticeId, qint64 userId);
    void scheduleNextQueuedNotice();

    RootNoticeServices services_;
    std::shared_ptr<NoticePresenter> presenter_;
    bool shown_ = true;

    QList<Json> noticeQueue_;
    QSet<qint64> queuedNoticeIds_;
    QSet<qint64> dismissedNoticeIds_;
    QHash<qint64, Json> toastNotices_;
    bool noticeDialogOpen_ = false;
    bool noticePumpRunning_ = false;

    bool unreadRefreshRunning_ = false;
    int unreadConversationCount_ = 0;
    QHash<qint64, qint64> dialogUnreadSeen_;
    QHash<qint64, qint64> chatUnreadSeen_;
    bool unreadBaselineTaken_ = false;
};

class LegacyRootScreenState;

// Fills the root screen's unread and notice hooks with the members of the
// controller `controllerOf` gives for a screen; they do nothing without one.
void registerRootNoticeHooks(std::function<RootNoticesController*(LegacyRootScreenState&)> controllerOf);
// The same with one controller for every screen, while it lives.
void registerRootNoticeHooks(RootNoticesController* controller);
// The screen's own controller, made on first use as its child, with its
// dialogs over the screen's view. The app's hooks use it.
RootNoticesController* rootNoticesControllerOf(LegacyRootScreenState& screen);

}  // namespace quorvinel
