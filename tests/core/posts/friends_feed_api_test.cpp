// The friends' feed calls against scripted replies (their keys, the page and
// counters readers, the failure texts) and the seen store.

#include "core/apiclient/apiclient_test_support.h"
#include "core/posts/friends_feed_api.h"

namespace quorvinel {
namespace {

using test::jsonReply;
using test::runTask;

class FriendsFeedApiTest : public test::ApiClientTestBase {
protected:
    void SetUp() override {
        ApiClientTestBase::SetUp();
        UserAccount account;
        account.id = 5;
        account.name = "kira";
        account.userHash = QStringLiteral("h5");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    void answer(const QByteArray& body) { mirrors.script(0, {jsonReply(body)}); }
    Json sent() const { return bodyOf(mirrors.last(0)); }
};

TEST_F(FriendsFeedApiTest, FeedSendsOnlyTheGivenKeysAndReadsThePage) {
    answer(R"({"status":"success","result":{"items":[{"id":1,"author":{"id":2}},7,{"id":3}],"total":"9",
        "has_more":"1"}})");
    const PagedResult<UserPost> page = runTask(FriendsFeedApi::getFriendsFeed(10, 20, 5));
    EXPECT_EQ(sent().dump(), R"({"method":"getFriendsFeed","user_id":"5","user_hash":"h5","feed_filter":"all","start":"20","limit":"10"})");
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].author.id, 2);
    EXPECT_EQ(page.total, 9);
    EXPECT_TRUE(page.hasMore);

    answer(R"({"status":"success","result":{"items":[],"has_more":true}})");
    FriendsFeedQuery query{QStringLiteral("  кот "), 3, QStringLiteral(" new,polls "), QStringLiteral(" тег "), true};
    EXPECT_TRUE(runTask(FriendsFeedApi::getFriendsFeed(10, 0, 5, query)).hasMore);
    EXPECT_EQ(sent().dump(), R"({"method":"getFriendsFeed","user_id":"5","user_hash":"h5","peer_id":"3","hashtag":"тег","query":"кот","feed_filter":"new,polls","feed_scope":"site","start":"0","limit":"10"})");

    query = FriendsFeedQuery{QStringLiteral("   "), 0, QStringLiteral(""), QStringLiteral("  "), false};
    answer(R"({"status":"success","result":{}})");
    runTask(FriendsFeedApi::getFriendsFeed(10, 0, 5, query));
    EXPECT_EQ(sent().dump(), R"({"method":"getFriendsFeed","user_id":"5","user_hash":"h5","feed_filter":"all","start":"0","limit":"10"})")
        << "a search of spaces and a tag of spaces are not sent";
}

TEST_F(FriendsFeedApiTest, Failures) {
    answer(R"({"status":"ok","message":""})");
    EXPECT_EQ(test::failureText(FriendsFeedApi::getFriendsFeed(10, 0, 5)), "Не удалось получить ленту друзей");
    answer(R"({"status":"ok"})");
    FriendsFeedQuery site;
    site.siteScope = true;
    EXPECT_EQ(test::failureText(FriendsFeedApi::getFriendsFeed(10, 0, 5, site)), "Не удалось получить общую ленту");
}

TEST_F(FriendsFeedApiTest, SeenStoreKeepsTheNewestTimePerUser) {
    EXPECT_TRUE(runTask(FriendStorySeenStore::load(5)).isEmpty());
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setString(FriendStorySeenStore::keyFor(6), QStringLiteral("not json")));
    EXPECT_TRUE(runTask(FriendStorySeenStore::load(6)).isEmpty());

    EXPECT_EQ(runTask(FriendStorySeenStore::markSeen(2, 100, 5)).value(2), 100);
    EXPECT_EQ(runTask(FriendStorySeenStore::markSeen(2, 90, 5)).value(2), 100) << "an older time is not kept";
    EXPECT_EQ(runTask(FriendStorySeenStore::markSeen(3, 50, 5)).size(), 2);
    EXPECT_EQ(store->getString(QStringLiteral("friend_story_seen_v1_5")), QStringLiteral(R"({"2":100,"3":50})"));
    EXPECT_TRUE(runTask(FriendStorySeenStore::load(7)).isEmpty()) << "each user has their own map";
}

TEST_F(FriendsFeedApiTest, SeenStampsWrittenAsTextReadLikeNumbersAndBadMembersGo) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setString(FriendStorySeenStore::keyFor(5),
                             QStringLiteral(R"({"2":"100","3":50,"x":7,"4":0,"5":"abc","-6":9,"7":-1})")));
    const FriendStorySeenStore::SeenMap seen = runTask(FriendStorySeenStore::load(5));
    EXPECT_EQ(seen, (FriendStorySeenStore::SeenMap{{2, 100}, {3, 50}}));
    runTask(store->setString(FriendStorySeenStore::keyFor(5), QStringLiteral("[1,2]")));
    EXPECT_TRUE(runTask(FriendStorySeenStore::load(5)).isEmpty()) << "not an object";
}

}  // namespace
}  // namespace quorvinel
