#pragma once

// Routing a clicked desktop toast: the window comes to the front, a guest is
// asked to sign in, and the toast's payload ("kind:id[:n]") opens what it was
// about: a personal dialog, a group chat, a user post, a title, a tournament
// round, a notice's material, or else the messages tab. Every failure under
// a click is caught once, logged with the payload and told as one toast.

#include "core/async/task.h"
#include "core/json.h"
#include "core/messages/chat_records.h"
#include "core/posts/user_post.h"
#include "core/titles/anime_details.h"

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

namespace quorvinel {

class LegacyRootScreenState;

// A payload read by the toast grammar: kind trimmed and lower-cased, the id
// and the second number (the round) as whole numbers, 0 when missing or not
// numbers.
struct ToastPayload {
    QString kind;
    qint64 id = 0;
    qint64 second = 0;

    static ToastPayload parse(const QString& payload);
    bool operator==(const ToastPayload&) const = default;
};

struct RootClickServices {
    std::function<bool()> isShown;
    std::function<bool()> signedIn;
    std::function<qint64()> userId;
    std::function<Task<void>()> showAppWindow;
    // With the sheet's keep-shown flag unset.
    std::function<Task<void>()> showGuestSignInSheet;
    std::function<Task<void>()> openMessagesTab;
    std::function<Task<QList<PmDialog>>(int limit, int start, qint64 userId)> getPmDialogs;
    std::function<Task<QList<GroupChat>>(int limit, int start, qint64 userId)> getGroupChats;
    // A page over the root (its registered screen or the stand-in).
    std::function<Task<void>(QString pageName, QString title, QVariantMap properties)> pushPage;
    std::function<Task<void>()> refreshPmUnread;
    std::function<Task<UserPost>(qint64 userId, qint64 postId)> getUserPostDetails;
    std::function<Task<std::optional<AnimeDetails>>(qint64 id)> fetchAnimeById;
    std::function<Task<void>(AnimeDetails)> pushTitle;
    // The notice offered as a toast under this id during this run.
    std::function<std::optional<Json>(qint64 noticeId)> toastNotice;
    std::function<Task<void>(Json notice)> openNoticeTarget;
    std::function<void(QString text)> showToast;
    std::function<void(std::exception_ptr, QString context)> reportError;

    static RootClickServices defaults(LegacyRootScreenState& screen);
};

class RootNotificationRouter : public QObject {
    Q_OBJECT

public:
    static constexpr int kConversationLookupLimit = 200;
    static inline const QString kClickContext = QStringLiteral("LegacyRootScreen._handleDesktopNotificationClick(");

    explicit RootNotificationRouter(RootClickServices services, QObject* parent = nullptr);

    // One click. Never fails.
    Task<void> handleClick(QString payload);
    // The clicks kept from before the root listened, one after the other,
    // stopping once the root is no longer shown.
    Task<void> handlePendingClicks(QStringList payloads);

    Task<void> openPmDialog(qint64 peerId);
    Task<void> openGroupChat(qint64 chatId);
    Task<void> openPost(qint64 postId);
    // Catches its own failures (toast for "открыть аниме").
    Task<void> openTitle(qint64 postId);
    Task<void> openTournamentRound(qint64 tournamentId, qint64 roundNo);
    Task<void> openNotice(qint64 noticeId);

    // The clicks taken from the notification service at the root's start,
    // handed over after its first frame.
    void keepPendingClicks(QStringList payloads) { pending_ += payloads; }
    QStringList takeKeptClicks();

private:
    bool shown() const { return !services_.isShown || services_.isShown(); }
    void toast(const QString& text) const;

    RootClickServices services_;
    QStringList pending_;
};

// The root screen's own router, made on first use as the screen's child.
RootNotificationRouter* rootNotificationRouterOf(LegacyRootScreenState& screen);

}  // namespace quorvinel
