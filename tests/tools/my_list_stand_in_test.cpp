#include "core/lists/anime_list_status.h"
#include "core/mylist/my_list_requests.h"
#include "core/profile/profile_api.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The demo user's list and pins against the stand-in.
class MyListStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    static QList<qint64> idsOf(const QList<AnimeDetails>& titles) {
        QList<qint64> ids;
        for (const AnimeDetails& t : titles) ids << t.id();
        return ids;
    }
};

TEST_F(MyListStandInTest, PagesFiltersAndChangesTheDemoList) {
    UserListPageOptions watching;
    watching.listType = 6;
    const QList<AnimeDetails> first = runTask(fetchUserListPage(1, watching));
    ASSERT_EQ(first.size(), 4);
    EXPECT_TRUE(first[0].listDate().has_value());
    EXPECT_GT(first[0].listDate(), first[1].listDate()) << "newest first";

    UserListPageOptions all;
    all.limit = 100;
    EXPECT_EQ(runTask(fetchUserListPage(1, all)).size(), 24);
    all.start = 20;
    EXPECT_EQ(runTask(fetchUserListPage(1, all)).size(), 4);
    EXPECT_TRUE(runTask(fetchUserListPage(2, {})).isEmpty());

    runTask(setAnimeListStatus(6, 1030, 1));
    EXPECT_EQ(idsOf(runTask(fetchUserListPage(1, watching))).first(), 1030);
    runTask(setAnimeListStatus(0, 1030, 1));
    EXPECT_FALSE(idsOf(runTask(fetchUserListPage(1, watching))).contains(1030));
}

TEST_F(MyListStandInTest, PinsStopAtTheLimit) {
    EXPECT_EQ(runTask(fetchPinnedFavoriteIds(1)), QSet<qint64>({1001}));
    for (qint64 id : {1002, 1003, 1004, 1005}) EXPECT_TRUE(runTask(setPinnedFavorite(true, id, 1)));
    EXPECT_EQ(test::failureText(setPinnedFavorite(true, 1006, 1)), "limit_reached");
    EXPECT_FALSE(runTask(setPinnedFavorite(false, 1002, 1)));
    EXPECT_EQ(runTask(fetchPinnedFavoriteIds(1)), QSet<qint64>({1001, 1003, 1004, 1005}));
}

}  // namespace
}  // namespace quorvinel
