// The messages hub against the stand-in on loopback: the requests it opens
// with, one silent set per 3 s tick with the held row counts, and one
// refresh when the app comes back online.

#include "core/boot/app_lifecycle.h"
#include "core/messages/conversations_store.h"
#include "core/net/connectivity_monitor.h"
#include "core/net/connectivity_probe.h"
#include "core/messages/pm_search_requests.h"
#include "messages/hub/messages_hub_screen_state.h"
#include "stand_in_client_test.h"
#include "support/fake_clock.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class MessagesHubStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        ConversationsStore::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        AppReachability::instance().resetForTesting();
        AppLifecycle::instance().resetForTesting();
        MessagesHubApi reads;  // the server's, but for the decoration catalogue
        reads.refreshDecorCatalog = [] { return Task<void>::ready(); };
        MessagesHubApi::setForTesting(reads);
        UserAccount account;
        account.id = 1;
        account.name = QStringLiteral("demo");
        account.userHash = QStringLiteral("stand-in-session-1");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void TearDown() override {
        hub.reset();
        MessagesHubApi::setForTesting(std::nullopt);
        ConnectivityMonitor::instance().resetForTesting();
        StandInClientTest::TearDown();
    }
    bool settled() const {
        return !hub->dialogsLoading() && !hub->groupChatsLoading() && !hub->friendsLoading() &&
               !hub->silentRefreshRunning() && !hub->resolvingPeers();
    }
    qsizetype count(const char* method) const { return service.bodiesOf(method).size(); }
    std::string last(const char* method, const char* key) const {
        return service.bodiesOf(method).last().value(key, std::string());
    }

    // The stand-in checks the signed time, so the fake clock starts now.
    test::FakeClock clock{QDateTime::currentDateTime()};
    std::unique_ptr<MessagesHubScreenState> hub;
};

TEST_F(MessagesHubStandInTest, OpensTicksAndComesBackOnline) {
    hub = std::make_unique<MessagesHubScreenState>();
    hub->start();
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(count("getPmDialogs"), 1);
    EXPECT_EQ(last("getPmDialogs", "limit"), "10");
    EXPECT_EQ(last("getPmDialogs", "sort_mode"), "standard");
    EXPECT_EQ(count("getGroupChats"), 2);  // the page and its counters
    EXPECT_EQ(count("getFriendsList"), 1);
    EXPECT_EQ(last("getFriendsList", "limit"), "100");
    EXPECT_EQ(count("getFriendsCounters"), 1);
    EXPECT_EQ(hub->dialogRows().size(), 10);
    EXPECT_EQ(hub->groupChatRows().size(), 5);
    EXPECT_EQ(hub->friends().size(), 12);
    EXPECT_EQ(hub->friendsCounters().incomingRequests, 2);
    EXPECT_FALSE(hub->dialogsError());
    // The peers without avatars got their profiles.
    EXPECT_TRUE(hub->peerProfiles().contains(2));
    EXPECT_EQ(hub->peerGroupIds().value(500), 1);

    clock.advance(MessagesHubScreenState::kPollInterval);
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(count("getPmDialogs"), 2);
    EXPECT_EQ(last("getPmDialogs", "limit"), "10");
    EXPECT_EQ(count("getGroupChats"), 3);
    EXPECT_EQ(last("getGroupChats", "limit"), "10");
    EXPECT_EQ(count("getFriendsList"), 2);
    EXPECT_EQ(last("getFriendsList", "limit"), "30");
    EXPECT_EQ(count("getFriendsCounters"), 2);

    // More rows held: more asked for.
    runTask(hub->loadDialogs(false));
    runTask(hub->loadDialogs(false));
    ASSERT_EQ(hub->dialogRows().size(), 30);
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    clock.advance(MessagesHubScreenState::kPollInterval);
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(count("getPmDialogs"), 5);
    EXPECT_EQ(last("getPmDialogs", "limit"), "30");

    publishReachability(AppReachabilityStatus::Offline);
    publishReachability(AppReachabilityStatus::Online);
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(count("getPmDialogs"), 6);
    EXPECT_EQ(count("getFriendsCounters"), 4);
}

TEST_F(MessagesHubStandInTest, FriendsLoadTheirNewsAndTheSearchesFindMessagesAndUsers) {
    hub = std::make_unique<MessagesHubScreenState>();
    hub->start();
    ASSERT_TRUE(spinUntil([&] { return settled(); }, std::chrono::seconds(20)));
    EXPECT_EQ(count("getFriendsFeed"), 1);
    EXPECT_EQ(last("getFriendsFeed", "limit"), "60");
    EXPECT_EQ(last("getFriendsFeed", "feed_filter"), "all");
    QSet<qint64> authors;
    for (const FriendStory& story : hub->friendStories()) authors << story.author.id;
    EXPECT_TRUE(authors.contains(2));
    EXPECT_FALSE(authors.contains(4)) << "user 4 is no friend of demo";
    EXPECT_FALSE(authors.contains(1)) << "never the user's own";

    const QList<Json> hits = runTask(MessageSearchApi::searchGroupChatMessages(40, QStringLiteral("ОПЕНИНГ"), 1));
    ASSERT_FALSE(hits.isEmpty());
    for (const Json& hit : hits)
        EXPECT_TRUE(QString::fromStdString(hit.value("text", std::string())).contains(u"Опенинг")) << hit.dump();
    EXPECT_EQ(last("searchGroupChatMessages", "evening_redis_media"), "1");

    const QList<UserProfile> found = runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("NEWN")));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, 2);
    EXPECT_TRUE(runTask(MessageSearchApi::searchUsersByLogin(QStringLiteral("nobody-like-this"))).isEmpty());
    EXPECT_EQ(count("getUsersListByName"), 0) << "the 400 answer means nobody";
}

}  // namespace
}  // namespace quorvinel
