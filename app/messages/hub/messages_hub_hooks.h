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
#include "core/posts/friends_feed_api.h"
#include "messages/hub/search/search_delegates.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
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
    std::function<Task<PagedResult<UserPost>>(qint64 limit, qint64 start, qint64 userId, FriendsFeedQuery query)>
        getFriendsFeed;
    std::function<Task<FriendStorySeenStore::SeenMap>(qint64 userId)> loadStorySeen;
    std::function<Task<FriendStorySeenStore::SeenMap>(qint64 friendId, qint64 seconds, qint64 userId)> markStorySeen;
    // The actions' calls on one dialog or one chat.
    std::function<Task<void>(qint64 peerId, qint64 userId)> clearPmDialog;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> setPmUserBlock;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> removePmUserBlock;
    std::function<Task<PmBlockState>(qint64 peerId, qint64 userId)> getPmBlockState;
    std::function<Task<void>(bool muted, qint64 peerId, qint64 userId)> setPmPushMute;
    std::function<Task<void>(qint64 chatId, qint64 userId)> leaveGroupChat;
    std::function<Task<void>(qint64 chatId, bool muted, qint64 userId)> setGroupChatPushMute;
    std::function<Task<GroupChatAddVerdict>(qint64 chatId, QList<qint64> userIds, qint64 userId)> addGroupChatMembers;
    // The messaging and friendship settings.
    std::function<Task<FriendSettings>(qint64 userId)> getFriendSettings;
    std::function<Task<FriendSettings>(FriendSettings settings, qint64 userId)> setFriendSettings;
    std::function<Task<void>(bool enabled, qint64 userId)> setUserPmGlobalMuteExceptAdmin;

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

// A posts feed page of its own: one author's posts (id 0: the friends'
// news) with the posts it starts with.
struct HubPostsFeedArgs {
    qint64 authorUserId = 0;
    QString title;
    QList<UserPost> initialPosts;
};

struct MessagesHubPages {
    // `view` is the hub's view (null in tests): the page goes on its navigator.
    std::function<Task<void>(QQuickItem* view, PmDialogOpenArgs args)> openPmDialog;
    std::function<Task<void>(QQuickItem* view)> openBlockedUsers;
    // The created chat, none when left without creating one.
    std::function<Task<std::optional<GroupChat>>(QQuickItem* view)> createGroupChat;
    std::function<Task<void>(QQuickItem* view, GroupChat chat)> openGroupChat;
    // The picked user, none when closed without one; with `pinning` the page
    // pins and unpins found users.
    std::function<Task<std::optional<UserProfile>>(QQuickItem* view, QString fieldLabel,
                                                   std::optional<UserSearchPinning> pinning)>
        openUserSearch;
    std::function<Task<void>(QQuickItem* view)> openArchive;
    std::function<Task<void>(QQuickItem* view, HubPostsFeedArgs args)> openPostsFeed;
    std::function<Task<void>(QQuickItem* view)> openFriendRequests;
    std::function<Task<void>(QQuickItem* view)> openFriendSuggestions;
    // A 4 s notice of already translated text (the app's toast when unset).
    std::function<void(QQuickItem* view, QString text)> showToast;
    // The notification test of the support staff: one desktop toast.
    std::function<Task<void>(QString text)> testNotification;
};

// One entry of an actions sheet: what it shows and the id it closes with.
struct HubSheetEntry {
    QString id;
    QString icon;
    QString title;
    QString subtitle;
    bool operator==(const HubSheetEntry&) const = default;
};

// An actions sheet: its header (avatar, title, subtitle) and its entries,
// texts translated.
struct HubActionsSheet {
    QString objectName;
    QString avatarUrl;
    // The member's face (MemberAvatar's map) when the header shows a
    // member: the frame and decoration come with it. Empty for a chat.
    QVariantMap avatar;
    QString letterName;
    QString title;
    QString subtitle;
    QList<HubSheetEntry> entries;
    QVariantMap toVariant() const;
};

// The sheets and dialogs the hub awaits; a test gives its own.
struct MessagesHubSheets {
    // The tapped entry's id, none when dismissed.
    std::function<Task<std::optional<QString>>(QQuickItem* view, HubActionsSheet sheet)> showActions;
    // True only for the confirm button.
    std::function<Task<bool>(QQuickItem* view, QString confirmLabel, QString body, QString title)> confirm;
    // The evening chat's rules sheet; done when it closes.
    std::function<Task<void>(QQuickItem* view, GroupChat chat)> showGroupChatSheet;
    // True when the user was added to a chat.
    std::function<Task<bool>(QQuickItem* view, UserProfile user)> showInviteToGroupChatSheet;
    // The messages settings sheet over the hub's state; done when it closes.
    std::function<Task<void>(QQuickItem* view, QObject* hub)> showMessagesSettingsSheet;
};
MessagesHubSheets& messagesHubSheets();
void resetMessagesHubSheetsForTesting();

// Filled by later areas at start-up; tests set their own stub pages.
MessagesHubPages& messagesHubPages();
void resetMessagesHubPagesForTesting();

// Pushes `source` with `properties` on the navigator of `view` (the app's
// navigator when it has none) and completes with the page's closed(result)
// value, or with nothing when the page goes without one; at once when there
// is no navigator. `shown`, when given, is an object the page shows that the
// caller made for it: it goes once the page has gone (at once when nothing
// was pushed), never before, however long the page takes to leave.
Task<QVariant> pushPageAndAwait(QQuickItem* view, QUrl source, QVariantMap properties,
                                std::unique_ptr<QObject> shown = {});

// The search page over `delegate`, which goes with the page; what the user
// picked (null: nothing).
Task<QVariant> openSearchPage(QQuickItem* view, std::unique_ptr<SearchDelegate> delegate);
// A message search page over one conversation: the picked message's id, 0
// when nothing (or a hit without a usable id) was picked.
Task<qint64> openMessageSearchPage(QQuickItem* view, std::unique_ptr<SearchDelegate> delegate);
// The user search page of the hub and the group chat management.
Task<std::optional<UserProfile>> openUserSearchPage(QQuickItem* view, QString fieldLabel,
                                                    std::optional<UserSearchPinning> pinning);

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
