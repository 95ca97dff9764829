#include "messages/friends/friend_pages_api.h"

#include "core/decorations/profile_decor_catalog.h"
#include "core/messages/conversations_store.h"
#include "messages/shared/chat_pages.h"

#include <QUrl>

namespace quorvinel {
namespace {

std::optional<FriendPagesApi>& testApi() {
    static std::optional<FriendPagesApi> api;
    return api;
}

template <typename F>
void fill(F& member, const F& fallback) {
    if (!member) member = fallback;
}

}  // namespace

FriendPagesApi FriendPagesApi::server() {
    FriendPagesApi api;
    api.getFriendRequests = [](qint64 userId) { return FriendsApi::getFriendRequests(userId); };
    api.acceptFriendRequest = [](qint64 peerId, qint64 requestId, qint64 userId) {
        return FriendsApi::acceptFriendRequest(peerId, requestId, userId);
    };
    api.rejectFriendRequest = [](qint64 peerId, qint64 requestId, qint64 userId) {
        return FriendsApi::rejectFriendRequest(peerId, requestId, userId);
    };
    api.cancelFriendRequest = [](qint64 peerId, qint64 requestId, qint64 userId) {
        return FriendsApi::cancelFriendRequest(peerId, requestId, userId);
    };
    api.sendFriendRequest = [](qint64 peerId, qint64 userId) { return FriendsApi::sendFriendRequest(peerId, userId); };
    api.getFriendSuggestions = [](qint64 userId) { return FriendsApi::getFriendSuggestions(userId); };
    api.getMutualFriends = [](int limit, qint64 peerId, qint64 userId) {
        return FriendsApi::getMutualFriends(limit, peerId, userId);
    };
    api.getFriendsList = [](int limit, qint64 userId, int start, std::optional<qint64> target) {
        return FriendsApi::getFriendsList(limit, userId, start, target);
    };
    api.refreshDecorCatalog = [] { return ProfileDecorCatalog::refresh(false); };
    api.refreshDialogs = [] { return ConversationsStore::instance().refreshDialogs(false); };
    api.openPublicProfile = [](QQuickItem*, qint64 userId) {
        pushPageOnNavigator(QUrl(QStringLiteral("qrc:/Quorvinel/Profile/Public/PublicProfileScreen.qml")),
                            {{QStringLiteral("userId"), double(userId)}, {QStringLiteral("fromConversations"), false}});
    };
    return api;
}

const FriendPagesApi& FriendPagesApi::current() {
    static const FriendPagesApi serverApi = server();
    return testApi() ? *testApi() : serverApi;
}

void FriendPagesApi::setForTesting(std::optional<FriendPagesApi> api) {
    if (api) {
        const FriendPagesApi fallback = server();
        fill(api->getFriendRequests, fallback.getFriendRequests);
        fill(api->acceptFriendRequest, fallback.acceptFriendRequest);
        fill(api->rejectFriendRequest, fallback.rejectFriendRequest);
        fill(api->cancelFriendRequest, fallback.cancelFriendRequest);
        fill(api->sendFriendRequest, fallback.sendFriendRequest);
        fill(api->getFriendSuggestions, fallback.getFriendSuggestions);
        fill(api->getMutualFriends, fallback.getMutualFriends);
        fill(api->getFriendsList, fallback.getFriendsList);
        fill(api->refreshDecorCatalog, fallback.refreshDecorCatalog);
        fill(api->refreshDialogs, fallback.refreshDialogs);
        fill(api->openPublicProfile, fallback.openPublicProfile);
    }
    testApi() = std::move(api);
}

void refreshFriendPageExtras(std::function<void()> decorationsArrived) {
    launch([decorationsArrived = std::move(decorationsArrived)]() -> Task<void> {
        try {
            co_await FriendPagesApi::current().refreshDecorCatalog();
        } catch (...) {
        }
        decorationsArrived();
    });
    launch([]() -> Task<void> {
        try {
            co_await FriendPagesApi::current().refreshDialogs();
        } catch (...) {
        }
    });
}

}  // namespace quorvinel
