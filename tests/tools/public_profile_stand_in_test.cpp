#include "core/async/async.h"
#include "core/posts/friends_feed_api.h"
#include "core/profile/public_profile_data.h"
#include "profile/public/public_profile_state.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class PublicProfileStandInTest : public test::StandInClientTest {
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
    QList<Json> sent(const char* method) const {
        QList<Json> bodies;
        for (const auto& request : service.served())
            if (request.body.value("method", "") == method) bodies << request.body;
        return bodies;
    }
};

TEST_F(PublicProfileStandInTest, OneOpeningRecordsOneViewOfTheTarget) {
    PublicProfileState state;
    PublicProfileHooks hooks;
    hooks.refreshDecorCatalog = [] { return Task<void>::ready(); };
    hooks.notice = [](QQuickItem*, QString) {};
    state.setHooks(hooks);
    state.openProfile(101, false);
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.profile().has_value() && state.friendState().has_value(); }));
    ASSERT_TRUE(spinUntil([&] { return !state.commentsLoading() && !state.comments().isEmpty(); }));
    EXPECT_EQ(state.profile()->name, "Аня Смирнова");
    EXPECT_EQ(state.friendState()->status, "friends");
    EXPECT_EQ(state.mutualFriends()->items.size(), 1);
    runTask(state.reloadProfile());
    const QList<Json> views = sent("addProfileView");
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views[0]["user_id"], "101") << "the target, not the viewer";
    EXPECT_EQ(views[0]["target_user_id"], "101");
    EXPECT_EQ(views[0]["viewer_user_id"], "1");
    const QList<Json> profiles = sent("getUsersListById");
    ASSERT_FALSE(profiles.isEmpty());
    EXPECT_EQ(profiles[0]["user_id"], 101);
    EXPECT_FALSE(profiles[0].contains("profile_context"));
}

// A tap on a post's author opens the author's profile: every author of the
// site-wide feed has one, under the name the post shows.
TEST_F(PublicProfileStandInTest, EveryAuthorOfTheFeedHasAProfile) {
    FriendsFeedQuery query;
    query.siteScope = true;
    const PagedResult<UserPost> feed = runTask(FriendsFeedApi::getFriendsFeed(10, 0, 1, query));
    QMap<qint64, QString> authors;
    for (const UserPost& post : feed.items)
        if (post.author.id != 1) authors.insert(post.author.id, post.author.name);
    ASSERT_FALSE(authors.isEmpty());
    for (auto it = authors.cbegin(); it != authors.cend(); ++it) {
        SCOPED_TRACE(it.value().toStdString());
        PublicProfileState state;
        PublicProfileHooks hooks;
        hooks.refreshDecorCatalog = [] { return Task<void>::ready(); };
        hooks.notice = [](QQuickItem*, QString) {};
        state.setHooks(hooks);
        state.openProfile(it.key(), false);
        state.start();
        ASSERT_TRUE(spinUntil([&] { return state.profile().has_value(); }));
        EXPECT_EQ(state.profile()->name, it.value());
    }
}

TEST_F(PublicProfileStandInTest, CommentsOfTheUnconditionedFormKeepOnlyTheUsersOwn) {
    const UserCommentsPage page = runTask(getUserComments(3, 0, 102));
    EXPECT_EQ(page.form, 2);
    ASSERT_EQ(page.comments.size(), 1);
    EXPECT_EQ(page.comments[0]["user_id"], 102);
    const UserCommentsPage first = runTask(getUserComments(1, 0, 101));
    EXPECT_EQ(first.form, 0);
    // The next page keeps that form and ends the paging on an empty answer.
    const UserCommentsPage later = runTask(getUserComments(3, 5, 101, first.form));
    EXPECT_EQ(later.form, 0);
}

TEST_F(PublicProfileStandInTest, HiddenProfilesShowNothingButTheProfile) {
    PublicProfileState state;
    PublicProfileHooks hooks;
    hooks.refreshDecorCatalog = [] { return Task<void>::ready(); };
    state.setHooks(hooks);
    state.openProfile(130, false);
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.profile().has_value(); }));
    EXPECT_FALSE(state.profile()->profileAccessible);
    for (int i = 0; i < 5; ++i) runTask(async::yieldToLoop());
    EXPECT_TRUE(sent("addProfileView").isEmpty());
    EXPECT_TRUE(sent("getFriendState").isEmpty());
}

TEST_F(PublicProfileStandInTest, AFriendsOnlyProfileIsHiddenAndARequestReloadsTheFriendship) {
    PublicProfileState hidden;
    PublicProfileHooks hooks;
    hooks.refreshDecorCatalog = [] { return Task<void>::ready(); };
    hooks.notice = [](QQuickItem*, QString) {};
    hidden.setHooks(hooks);
    hidden.openProfile(133, false);
    hidden.start();
    ASSERT_TRUE(spinUntil([&] { return hidden.profile().has_value(); }));
    EXPECT_TRUE(hidden.hiddenFromViewer());
    EXPECT_EQ(hidden.hiddenReason(), "Этот профиль доступен только друзьям пользователя.");
    for (int i = 0; i < 5; ++i) runTask(async::yieldToLoop());
    EXPECT_TRUE(sent("getCommentsList").isEmpty()) << "no section of a hidden profile";

    PublicProfileState stranger;
    hooks.askFriendAction = [](QQuickItem*, FriendshipState state, MemberAvatar) -> Task<std::optional<QString>> {
        EXPECT_TRUE(state.canSendRequest);
        co_return QStringLiteral("send");
    };
    stranger.setHooks(hooks);
    stranger.openProfile(102, false);
    stranger.start();
    ASSERT_TRUE(spinUntil([&] { return stranger.friendState().has_value() && !stranger.friendStateLoading(); }));
    const qsizetype states = sent("getFriendState").size();
    runTask(stranger.openFriendActions());
    const QList<Json> requests = sent("sendFriendRequest");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]["peer_id"], "102");
    EXPECT_EQ(sent("getFriendState").size(), states + 1) << "the state is read again after the request";
    EXPECT_FALSE(stranger.friendActionBusy());
}

}  // namespace
}  // namespace quorvinel
