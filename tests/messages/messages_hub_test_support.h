#pragma once

// A fake server for the messages hub: lists of dialogs, chats and friends
// answered page by page, every read recorded, reads of one kind held for
// the test to answer when asked, failures per read, and the profile fetches
// counted while they run side by side.

#include "../core/messages/conversation_test_support.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "messages/hub/messages_hub_hooks.h"

#include <deque>
#include <map>
#include <vector>

namespace quorvinel::test {

struct ListCall {
    int limit = 0;
    int start = 0;
    QString sort;
};

inline PmDialog fakeDialog(qint64 peerId, qint64 unread = 0, QString text = QStringLiteral("привет")) {
    PmDialog d;
    d.peerId = peerId;
    d.peerName = QStringLiteral("peer%1").arg(peerId);
    d.avatar = QStringLiteral("https://site.invalid/a%1.jpg").arg(peerId);
    d.peerGroupId = 4;
    d.unread = unread;
    d.lastText = std::move(text);
    d.lastMessageAt = QDateTime::fromSecsSinceEpoch(1765900000 - peerId * 60);
    return d;
}

inline GroupChat fakeChat(qint64 id, QString title = {}) {
    GroupChat c;
    c.id = id;
    c.title = title.isEmpty() ? QStringLiteral("chat%1").arg(id) : title;
    c.avatar = QStringLiteral("https://site.invalid/c%1.jpg").arg(id);
    c.lastMessageAt = QDateTime::fromSecsSinceEpoch(1765900000 - id * 60);
    return c;
}

inline FriendEntry fakeFriend(qint64 id) {
    FriendEntry f;
    f.user.id = id;
    f.user.name = QStringLiteral("friend%1").arg(id);
    f.user.groupId = 4;
    f.friendsSince = QDateTime::fromSecsSinceEpoch(1700000000 + id);
    return f;
}

struct FakeHubServer {
    QList<PmDialog> dialogs;
    QList<GroupChat> chats;
    QList<FriendEntry> friends;
    FriendsCounters friendsCounters;
    GroupChatCounters chatCounters;
    std::map<qint64, UserProfile> profiles;  // others: "Пользователь не найден"
    QList<UserPost> feed;
    FriendStorySeenStore::SeenMap seen;
    std::vector<std::pair<qint64, qint64>> markedSeen;  // friend, seconds
    bool failFeed = false, failMarkSeen = false;
    int feedCalls = 0;

    std::vector<ListCall> dialogCalls, chatCalls, friendCalls;
    int chatCounterCalls = 0, friendCounterCalls = 0;
    std::vector<qint64> profileCalls, chatInfoCalls;
    int profilesInFlight = 0, maxProfilesInFlight = 0;
    // Reads still waiting for their turn of the loop; a test ends only
    // after they have, since they hold on to this server.
    int pending = 0;

    bool holdDialogs = false;
    bool holdFriends = false;
    std::deque<Completer<bool>> heldFriends;
    std::deque<std::pair<Completer<QList<PmDialog>>, QList<PmDialog>>> heldDialogs;
    bool failDialogs = false, failChats = false, failFriends = false;

    Task<QList<PmDialog>> getPmDialogs(int limit, int start, QString sort) {
        dialogCalls.push_back({limit, start, sort});
        if (failDialogs) throw MessageException(QStringLiteral("dialogs down"));
        QList<PmDialog> page = dialogs.mid(start, limit);
        if (!holdDialogs) co_return page;
        Completer<QList<PmDialog>> completer;
        heldDialogs.emplace_back(completer, page);
        co_return co_await completer.task();
    }
    Task<QList<GroupChat>> getGroupChats(int limit, int start, QString sort) {
        chatCalls.push_back({limit, start, sort});
        if (failChats) throw MessageException(QStringLiteral("chats down"));
        co_return chats.mid(start, limit);
    }
    // Answers with the list as it was when called; held calls wait for
    // answerFriends, in any order.
    Task<PagedResult<FriendEntry>> getFriendsList(int limit, int start) {
        friendCalls.push_back({limit, start, {}});
        PagedResult<FriendEntry> page;
        page.items = friends.mid(start, limit);
        const bool fails = failFriends;
        ++pending;
        if (holdFriends) {
            Completer<bool> completer;
            heldFriends.push_back(completer);
            co_await completer.task();
        } else {
            co_await async::yieldToLoop();
        }
        --pending;
        if (fails) throw MessageException(QStringLiteral("friends down"));
        co_return page;
    }
    void answerFriends(size_t index) { heldFriends.at(index).complete(true); }
    Task<FriendsCounters> getFriendsCounters() {
        ++friendCounterCalls;
        ++pending;
        co_await async::yieldToLoop();
        --pending;
        if (failFriends) throw MessageException(QStringLiteral("friends down"));
        co_return friendsCounters;
    }
    Task<PagedResult<UserPost>> getFriendsFeed(qint64 limit, qint64 start) {
        ++feedCalls;
        if (failFeed) throw MessageException(QStringLiteral("Не удалось получить ленту друзей"));
        PagedResult<UserPost> page;
        page.items = feed.mid(start, limit);
        co_return page;
    }
    Task<FriendStorySeenStore::SeenMap> markSeen(qint64 friendId, qint64 seconds) {
        markedSeen.emplace_back(friendId, seconds);
        if (failMarkSeen) throw StateException(QStringLiteral("disk full"));
        if (seen.value(friendId, 0) < seconds) seen.insert(friendId, seconds);
        co_return seen;
    }
    Task<UserProfile> fetchProfile(qint64 id) {
        profileCalls.push_back(id);
        ++profilesInFlight;
        maxProfilesInFlight = std::max(maxProfilesInFlight, profilesInFlight);
        ++pending;
        co_await async::yieldToLoop();
        --pending;
        --profilesInFlight;
        const auto it = profiles.find(id);
        if (it == profiles.end()) throw MessageException(QStringLiteral("Пользователь не найден"));
        co_return it->second;
    }
    Task<GroupChat> chatInfo(qint64 id) {
        chatInfoCalls.push_back(id);
        co_return fakeChat(id, QStringLiteral("fetched%1").arg(id));
    }

    // The friend settings the server keeps; saves are recorded and, with
    // holdSettingsSaves, wait for the test.
    FriendSettings friendSettings;
    bool failSettingsRead = false;
    int settingsReads = 0;
    std::vector<FriendSettings> settingsSaves;
    bool holdSettingsSaves = false;
    std::deque<Completer<bool>> heldSettingsSaves;
    std::vector<bool> pmMuteCalls;
    Task<FriendSettings> readSettings() {
        ++settingsReads;
        if (failSettingsRead) throw MessageException(QStringLiteral("settings down"));
        co_return friendSettings;
    }
    Task<FriendSettings> saveSettings(FriendSettings next) {
        settingsSaves.push_back(next);
        if (holdSettingsSaves) {
            Completer<bool> done;
            heldSettingsSaves.push_back(done);
            co_await done.task();
        }
        if (failing.contains(QStringLiteral("setFriendSettings")))
            throw MessageException(QStringLiteral("Не удалось сохранить настройки друзей"));
        // The server keeps what it was sent, except the profile scope it
        // pins to friends: its answer, not the request, is what holds.
        friendSettings = next;
        friendSettings.profileFromMessages = QStringLiteral("friends");
        co_return friendSettings;
    }

    // The actions' calls, in order: "method id[ value]".
    QStringList requests;
    QSet<QString> failing;  // methods that fail with "<method> refused"
    PmBlockState blockState;
    GroupChatAddVerdict verdict;
    void record(const QString& method, qint64 id, const QString& value = {}) {
        requests << (value.isEmpty() ? QStringLiteral("%1 %2").arg(method).arg(id)
                                     : QStringLiteral("%1 %2 %3").arg(method).arg(id).arg(value));
        if (failing.contains(method)) throw MessageException(method + QStringLiteral(" refused"));
    }
    Task<PmBlockState> blockCall(QString method, qint64 peerId, std::optional<bool> blocked) {
        record(method, peerId);
        if (blocked) blockState.blockedByMe = *blocked;
        co_return blockState;
    }
    void addActions(MessagesHubApi& a) {
        a.clearPmDialog = [this](qint64 peerId, qint64) -> Task<void> {
            record(QStringLiteral("clearPmDialog"), peerId);
            co_return;
        };
        a.setPmUserBlock = [this](qint64 peerId, qint64) {
            return blockCall(QStringLiteral("setPmUserBlock"), peerId, true);
        };
        a.removePmUserBlock = [this](qint64 peerId, qint64) {
            return blockCall(QStringLiteral("removePmUserBlock"), peerId, false);
        };
        a.getPmBlockState = [this](qint64 peerId, qint64) {
            return blockCall(QStringLiteral("getPmBlockState"), peerId, std::nullopt);
        };
        a.setPmPushMute = [this](bool muted, qint64 peerId, qint64) -> Task<void> {
            record(QStringLiteral("setPmPushMute"), peerId, muted ? QStringLiteral("1") : QStringLiteral("0"));
            co_return;
        };
        a.leaveGroupChat = [this](qint64 chatId, qint64) -> Task<void> {
            record(QStringLiteral("leaveGroupChat"), chatId);
            co_return;
        };
        a.setGroupChatPushMute = [this](qint64 chatId, bool muted, qint64) -> Task<void> {
            record(QStringLiteral("setGroupChatPushMute"), chatId, muted ? QStringLiteral("1") : QStringLiteral("0"));
            co_return;
        };
        a.addGroupChatMembers = [this](qint64 chatId, QList<qint64>, qint64) -> Task<GroupChatAddVerdict> {
            record(QStringLiteral("addGroupChatMembers"), chatId);
            co_return verdict;
        };
    }

    void answerDialogs(size_t index, std::optional<QList<PmDialog>> page = std::nullopt) {
        auto& [completer, held] = heldDialogs.at(index);
        completer.complete(page ? *page : held);
    }

    // Profiles for every dialog peer, so their details are complete.
    void knowDialogPeers() {
        for (const PmDialog& d : dialogs) {
            UserProfile p;
            p.id = d.peerId;
            p.name = d.peerName;
            p.groupId = d.peerGroupId.value_or(4);
            p.avatarUrl = d.avatar;
            profiles[d.peerId] = p;
        }
    }

    MessagesHubApi api() {
        MessagesHubApi a;
        a.getPmDialogs = [this](int limit, int start, qint64, QString sort) { return getPmDialogs(limit, start, sort); };
        a.getGroupChats = [this](int limit, int start, qint64, QString sort) {
            return getGroupChats(limit, start, sort);
        };
        a.getGroupChatCounters = [this](qint64) -> Task<GroupChatCounters> {
            ++chatCounterCalls;
            return Task<GroupChatCounters>::fromValue(chatCounters);
        };
        a.getFriendsList = [this](int limit, qint64, int start) { return getFriendsList(limit, start); };
        a.getFriendsCounters = [this](qint64) { return getFriendsCounters(); };
        a.getGroupChatInfo = [this](qint64 id, qint64) { return chatInfo(id); };
        a.fetchUserProfileById = [this](qint64 id) { return fetchProfile(id); };
        a.refreshDecorCatalog = [] { return Task<void>::ready(); };
        a.getFriendsFeed = [this](qint64 limit, qint64 start, qint64, FriendsFeedQuery) {
            return getFriendsFeed(limit, start);
        };
        a.loadStorySeen = [this](qint64) { return Task<FriendStorySeenStore::SeenMap>::fromValue(seen); };
        a.markStorySeen = [this](qint64 friendId, qint64 seconds, qint64) { return markSeen(friendId, seconds); };
        a.getFriendSettings = [this](qint64) { return readSettings(); };
        a.setFriendSettings = [this](FriendSettings next, qint64) { return saveSettings(std::move(next)); };
        a.setUserPmGlobalMuteExceptAdmin = [this](bool enabled, qint64) -> Task<void> {
            pmMuteCalls.push_back(enabled);
            if (failing.contains(QStringLiteral("setUserPmGlobalMuteExceptAdmin")))
                throw MessageException(QStringLiteral("Не удалось изменить настройки уведомлений"));
            co_return;
        };
        addActions(a);
        return a;
    }
};

}  // namespace quorvinel::test
