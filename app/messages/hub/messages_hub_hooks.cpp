#include "messages/hub/messages_hub_hooks.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/decorations/profile_decor_catalog.h"
#include "core/profile/user_profile_fetch.h"
#include "core/ui/app_toast.h"
#include "core/ui/incubated_page.h"
#include "desktop/notifications/desktop_notification_service.h"
#include "shell/rootview/root_view_rules.h"

#include <QJSValue>

#include <memory>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace quorvinel {
namespace {

std::optional<MessagesHubApi>& testApi() {
    static std::optional<MessagesHubApi> api;
    return api;
}

const QUrl kPmDialogScreen(QStringLiteral("qrc:/Quorvinel/Messages/PmDialogScreen.qml"));

Task<void> pushPmDialogScreen(QQuickItem* view, PmDialogOpenArgs args) {
    QVariantList rail;
    for (const PmDialogListItem& row : args.railRows.value_or(QList<PmDialogListItem>())) rail << QVariant::fromValue(row);
    QVariantMap properties{
        {QStringLiteral("peerId"), double(args.peerId)},
        {QStringLiteral("peerName"), args.displayName},
        {QStringLiteral("peerAvatarUrl"), args.avatarUrl.value_or(QString())},
        {QStringLiteral("peerGroupId"), args.peerGroupId ? QVariant(double(*args.peerGroupId)) : QVariant()},
        {QStringLiteral("unreadCount"), args.unreadCount},
        {QStringLiteral("railRows"), rail},
        {QStringLiteral("railShowsFriends"), args.friendsList},
    };
    co_await pushPageAndAwait(view, kPmDialogScreen, std::move(properties));
}

const QUrl kPostsFeedScreen(QStringLiteral("qrc:/Quorvinel/Social/Feed/UserPostsFeedScreen.qml"));

Task<void> pushPostsFeedScreen(QQuickItem* view, HubPostsFeedArgs args) {
    QVariantMap properties{
        {QStringLiteral("authorUserId"), double(args.authorUserId)},
        {QStringLiteral("title"), args.title},
        {QStringLiteral("initialPosts"), QVariant::fromValue(args.initialPosts)},
        {QStringLiteral("objectName"), QStringLiteral("userPostsFeedPage")},
    };
    co_await pushPageAndAwait(view, kPostsFeedScreen, std::move(properties));
}

const QUrl kGroupChatScreen(QStringLiteral("qrc:/Quorvinel/GroupChats/GroupChatScreen.qml"));

Task<void> pushGroupChatScreen(QQuickItem* view, GroupChat chat) {
    co_await pushPageAndAwait(view, kGroupChatScreen,
                              {{QStringLiteral("chatId"), double(chat.id)},
                               {QStringLiteral("title"), chat.title},
                               {QStringLiteral("avatar"), chat.avatar.value_or(QString())}});
}

MessagesHubPages defaultPages() {
    MessagesHubPages pages;
    pages.openGroupChat = pushGroupChatScreen;
    pages.openPmDialog = pushPmDialogScreen;
    pages.openPostsFeed = pushPostsFeedScreen;
    pages.openUserSearch = openUserSearchPage;
    pages.testNotification = [](QString text) -> Task<void> {
        co_await DesktopNotificationService::instance().show(std::move(text), QString(), QString());
    };
    return pages;
}

}  // namespace

MessagesHubApi MessagesHubApi::server() {
    MessagesHubApi api;
    api.getPmDialogs = [](int limit, int start, qint64 userId, QString sort) {
        return MessagesApi::getPmDialogs(limit, start, userId, std::move(sort));
    };
    api.getGroupChats = [](int limit, int start, qint64 userId, QString sort) {
        return MessagesApi::getGroupChats(limit, start, userId, std::move(sort));
    };
    api.getGroupChatCounters = [](qint64 userId) { return MessagesApi::getGroupChatCounters(userId); };
    api.getFriendsList = [](int limit, qint64 userId, int start) {
        return FriendsApi::getFriendsList(limit, userId, start);
    };
    api.getFriendsCounters = [](qint64 userId) { return FriendsApi::getFriendsCounters(userId); };
    api.getGroupChatInfo = [](qint64 chatId, qint64 userId) { return MessagesApi::getGroupChatInfo(chatId, userId); };
    api.fetchUserProfileById = [](qint64 userId) { return quorvinel::fetchUserProfileById(userId); };
    api.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(false); };
    api.getFriendsFeed = [](qint64 limit, qint64 start, qint64 userId, FriendsFeedQuery query) {
        return FriendsFeedApi::getFriendsFeed(limit, start, userId, std::move(query));
    };
    api.loadStorySeen = [](qint64 userId) { return FriendStorySeenStore::load(userId); };
    api.markStorySeen = [](qint64 friendId, qint64 seconds, qint64 userId) {
        return FriendStorySeenStore::markSeen(friendId, seconds, userId);
    };
    api.clearPmDialog = [](qint64 peerId, qint64 userId) { return MessagesApi::clearPmDialog(peerId, userId); };
    api.setPmUserBlock = [](qint64 peerId, qint64 userId) { return MessagesApi::setPmUserBlock(peerId, userId); };
    api.removePmUserBlock = [](qint64 peerId, qint64 userId) {
        return MessagesApi::removePmUserBlock(peerId, userId);
    };
    api.getPmBlockState = [](qint64 peerId, qint64 userId) { return MessagesApi::getPmBlockState(peerId, userId); };
    api.setPmPushMute = [](bool muted, qint64 peerId, qint64 userId) {
        return MessagesApi::setPmPushMute(muted, peerId, userId);
    };
    api.leaveGroupChat = [](qint64 chatId, qint64 userId) { return MessagesApi::leaveGroupChat(chatId, userId); };
    api.setGroupChatPushMute = [](qint64 chatId, bool muted, qint64 userId) {
        return MessagesApi::setGroupChatPushMute(chatId, muted, userId);
    };
    api.addGroupChatMembers = [](qint64 chatId, QList<qint64> ids, qint64 userId) -> Task<GroupChatAddVerdict> {
        co_return GroupChatAddVerdict::fromJson(co_await MessagesApi::addGroupChatMembers(chatId, ids, userId));
    };
    api.getFriendSettings = [](qint64 userId) { return FriendsApi::getFriendSettings(userId); };
    api.setFriendSettings = [](FriendSettings settings, qint64 userId) {
        return FriendsApi::setFriendSettings(std::move(settings), userId);
    };
    api.setUserPmGlobalMuteExceptAdmin = [](bool enabled, qint64 userId) {
        return MessagesApi::setUserPmGlobalMuteExceptAdmin(enabled, userId);
    };
    return api;
}

const MessagesHubApi& MessagesHubApi::current() {
    static const MessagesHubApi serverApi = server();
    return testApi() ? *testApi() : serverApi;
}

void MessagesHubApi::setForTesting(std::optional<MessagesHubApi> api) {
    if (api) {
        const MessagesHubApi fallback = server();
        if (!api->getPmDialogs) api->getPmDialogs = fallback.getPmDialogs;
        if (!api->getGroupChats) api->getGroupChats = fallback.getGroupChats;
        if (!api->getGroupChatCounters) api->getGroupChatCounters = fallback.getGroupChatCounters;
        if (!api->getFriendsList) api->getFriendsList = fallback.getFriendsList;
        if (!api->getFriendsCounters) api->getFriendsCounters = fallback.getFriendsCounters;
        if (!api->getGroupChatInfo) api->getGroupChatInfo = fallback.getGroupChatInfo;
        if (!api->fetchUserProfileById) api->fetchUserProfileById = fallback.fetchUserProfileById;
        if (!api->refreshDecorCatalog) api->refreshDecorCatalog = fallback.refreshDecorCatalog;
        if (!api->getFriendsFeed) api->getFriendsFeed = fallback.getFriendsFeed;
        if (!api->loadStorySeen) api->loadStorySeen = fallback.loadStorySeen;
        if (!api->markStorySeen) api->markStorySeen = fallback.markStorySeen;
        if (!api->clearPmDialog) api->clearPmDialog = fallback.clearPmDialog;
        if (!api->setPmUserBlock) api->setPmUserBlock = fallback.setPmUserBlock;
        if (!api->removePmUserBlock) api->removePmUserBlock = fallback.removePmUserBlock;
        if (!api->getPmBlockState) api->getPmBlockState = fallback.getPmBlockState;
        if (!api->setPmPushMute) api->setPmPushMute = fallback.setPmPushMute;
        if (!api->leaveGroupChat) api->leaveGroupChat = fallback.leaveGroupChat;
        if (!api->setGroupChatPushMute) api->setGroupChatPushMute = fallback.setGroupChatPushMute;
        if (!api->addGroupChatMembers) api->addGroupChatMembers = fallback.addGroupChatMembers;
        if (!api->getFriendSettings) api->getFriendSettings = fallback.getFriendSettings;
        if (!api->setFriendSettings) api->setFriendSettings = fallback.setFriendSettings;
        if (!api->setUserPmGlobalMuteExceptAdmin)
            api->setUserPmGlobalMuteExceptAdmin = fallback.setUserPmGlobalMuteExceptAdmin;
    }
    testApi() = std::move(api);
}

MessagesHubPages& messagesHubPages() {
    static MessagesHubPages pages = defaultPages();
    return pages;
}

void resetMessagesHubPagesForTesting() { messagesHubPages() = defaultPages(); }

Task<QVariant> openSearchPage(QQuickItem* view, std::unique_ptr<SearchDelegate> delegate) {
    const QVariantMap properties{
        {QStringLiteral("delegate"), QVariant::fromValue(static_cast<QObject*>(delegate.get()))}};
    // The pick is a value of its own: it stands once the page and its
    // delegate have gone.
    co_return co_await pushPageAndAwait(view, QUrl(QStringLiteral("qrc:/Quorvinel/Messages/Hub/SearchPage.qml")),
                                        properties, std::move(delegate));
}

Task<qint64> openMessageSearchPage(QQuickItem* view, std::unique_ptr<SearchDelegate> delegate) {
    const QVariant picked = co_await openSearchPage(view, std::move(delegate));
    const qint64 id = picked.isValid() ? qint64(picked.toDouble()) : 0;
    co_return id >= 1 ? id : 0;
}

Task<std::optional<UserProfile>> openUserSearchPage(QQuickItem* view, QString fieldLabel,
                                                    std::optional<UserSearchPinning> pinning) {
    std::unique_ptr<SearchDelegate> delegate =
        std::make_unique<UserSearchDelegate>(std::move(fieldLabel), std::move(pinning));
    const QVariant picked = co_await openSearchPage(view, std::move(delegate));
    if (!picked.canConvert<UserProfile>()) co_return std::nullopt;
    co_return picked.value<UserProfile>();
}

Task<QVariant> pushPageAndAwait(QQuickItem* view, QUrl source, QVariantMap properties,
                                std::unique_ptr<QObject> shown) {
    Q_UNUSED(view);
    // A conversation page is a large tree: made over several frames, it
    // leaves the window drawing while it is built.
    QObject* page =
        co_await pushIncubatedPage(RootViewRules::instance().navigator(), std::move(source), std::move(properties));
    if (!page) co_return QVariant();
    // What the page shows goes after the page itself, not after the wait
    // below: under load a page leaving the stack outlasts any deadline.
    if (shown) QObject::connect(page, &QObject::destroyed, shown.release(), &QObject::deleteLater);
    Completer<QVariant> closed;
    // A page that reports a result does so through closed(result); any
    // other page is done when it goes.
    if (page->metaObject()->indexOfSignal("closed(QVariant)") >= 0) {
        auto* catcher = new PageResultCatcher(page);
        catcher->onResult = [closed](const QVariant& value) { closed.complete(value); };
        QObject::connect(page, SIGNAL(closed(QVariant)), catcher, SLOT(take(QVariant)));
    }
    Completer<void> gone;
    QObject::connect(page, &QObject::destroyed, page, [closed, gone]() {
        closed.complete(QVariant());
        gone.complete();
    });
    const QVariant value = co_await closed.task();
    // The caller goes on once the stack has let the page go (a while at
    // most): the next page it opens does not meet this one still leaving.
    try {
        co_await clock::withTimeout(gone.task(), std::chrono::seconds(5), QStringLiteral("page close"));
    } catch (const std::exception&) {
    }
    co_return value;
}

}  // namespace quorvinel

#include "moc_messages_hub_hooks.cpp"
