#pragma once

// What the messages hub reaches beyond its own area: the server reads it
// makes (the real ones unless a test gives its own), and the pages it pushes
// and awaits, which later areas register at start-up. An unset page does
// nothing and completes at once.

#include "core/async/task.h"
#include "core/messages/chat_records.h"
#include "core/messages/dialog_pins.h"
#include "core/messages/friends_api.h"
#include "core/messages/messages_api.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

#include <QQuickItem>

namespace quorvinel {

struct MessagesHubApi {
    std::function<Task<QList<PmDialog>>(int limit, int start, qint64 userId, QString sortMode)> getPmDialogs;
    std::function<Task<QList<GroupChat>>(int limit, int start, qint64 userId, QString sortMode)> getGroupChats;
    std::function<Task<GroupChatCounters>(qint64 userId)> getGroupChatCounters;
    std::function<Task<PagedResult<FriendEntry>>(int limit, qint64 userId, int start)> getFriendsList;
    std::function<Task<FriendsCounters>(qint64 userId)> getFriendsCounters;
    std::function<Task<GroupChat>(qint64 chatId, qint64 userId)> getGroupChatInfo;
    std::function<Task<UserProfile>(qint64 userId)> fetchUserProfileById;
    std::function<Task<void>()> refreshDecorCatalog;

    // The server's reads.
    static MessagesHubApi server();
    // The reads the hubs use: the server's, or a test's (unset ones fall
    // back to the server's).
    static const MessagesHubApi& current();
    static void setForTesting(std::optional<MessagesHubApi> api);
};

// The personal dialog screen's inputs.
struct PmDialogOpenArgs {
    qint64 peerId = 0;
    QString displayName;
    std::optional<QString> avatarUrl;
    std::optional<qint64> peerGroupId;
    int unreadCount = 0;
    std::optional<QList<PmDialogListItem>> railRows;
    bool friendsList = false;
};

struct MessagesHubPages {
    // `view` is the hub's view (null in tests): the page goes on its navigator.
    std::function<Task<void>(QQuickItem* view, PmDialogOpenArgs args)> openPmDialog;
    std::function<Task<void>(QQuickItem* view)> openBlockedUsers;
    // The created chat, none when left without creating one.
    std::function<Task<std::optional<GroupChat>>(QQuickItem* view)> createGroupChat;
    std::function<Task<void>(QQuickItem* view, GroupChat chat)> openGroupChat;
    // The picked user, none when closed without one; `pinAction` pins a
    // found user from the page.
    std::function<Task<std::optional<UserProfile>>(QQuickItem* view, QString fieldLabel,
                                                   std::function<Task<void>(PinnedPmPeer)> pinAction)>
        openUserSearch;
    std::function<Task<void>(QQuickItem* view)> openArchive;
    // A 4 s notice of already translated text (the app's toast when unset).
    std::function<void(QQuickItem* view, QString text)> showToast;
};

// Filled by later areas at start-up; tests set their own stub pages.
MessagesHubPages& messagesHubPages();
void resetMessagesHubPagesForTesting();

// Pushes `source` with `properties` on the navigator of `view` (the app's
// navigator when it has none) and completes with the page's closed(result)
// value, or with nothing when the page goes without one; at once when there
// is no navigator.
Task<QVariant> pushPageAndAwait(QQuickItem* view, QUrl source, QVariantMap properties);

// Takes a page's closed(result) for pushPageAndAwait (a QML signal reaches
// only slots by signature).
class PageResultCatcher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    std::function<void(const QVariant&)> onResult;
public slots:
    void take(const QVariant& result) {
        if (onResult) onResult(result);
    }
};

}  // namespace quorvinel
