#include "core/async/async.h"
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

}  // namespace
}  // namespace quorvinel
