#include "profile/public/profile_view_hooks.h"

#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

class ProfileBackgroundLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        ProfileDecorRefresher::setForTesting(ProfileDecorRefresher{[this] { return fresh; }, [this] {
                                                                       ++loads;
                                                                       return pending.task();
                                                                   }});
    }
    void TearDown() override {
        ProfileDecorRefresher::setForTesting(std::nullopt);
        resetServicesForTesting();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    bool fresh = false;
    int loads = 0;
    Completer<void> pending;
};

TEST_F(ProfileBackgroundLayerTest, OneRefreshAtATimeAndARepaintWhenItEnds) {
    ProfileBackgroundLayerState layer;
    layer.start();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(layer.refreshInFlight());
    layer.refreshDecorCatalogIfStale();
    EXPECT_EQ(loads, 1) << "the running refresh is not started again";

    pending.complete();
    ASSERT_TRUE(test::spinUntil([&] { return !layer.refreshInFlight(); }));
    EXPECT_EQ(layer.buildCount(), 1);

    // A fresh catalogue is left alone, also on an account change.
    fresh = true;
    UserAccount account;
    account.id = 3;
    account.name = QStringLiteral("demo");
    account.userHash = QStringLiteral("hash");
    ASSERT_TRUE(test::runTask(UserSession::instance().save(account)));
    EXPECT_EQ(loads, 1);
    EXPECT_GE(layer.buildCount(), 2);
}

TEST_F(ProfileBackgroundLayerTest, DisposedLayerDoesNotRepaintWhenTheRefreshEnds) {
    auto layer = std::make_unique<ProfileBackgroundLayerState>();
    layer->start();
    layer->dispose();
    pending.complete();
    ASSERT_TRUE(test::spinUntil([&] { return !layer->refreshInFlight(); }));
    EXPECT_EQ(layer->buildCount(), 0);
    layer.reset();
}

TEST(CommentsPagerUpdateTest, KeepsThePageValid) {
    struct Case {
        const char* name;
        CommentsPagerFields old, now;
        CommentsPagerPosition position;
        std::optional<int> pager;
        int page;
        bool advance;
        bool jump;
    } cases[] = {
        {"shrunk past the page", {5, false, true}, {3, false, true}, {2, false, false}, 2, 1, false, true},
        {"grown with advance", {6, true, true}, {8, false, true}, {2, true, true}, 2, 3, false, true},
        {"grown without advance", {6, true, true}, {8, false, true}, {2, true, false}, 2, 2, false, false},
        {"no comments left", {4, false, true}, {0, false, false}, {1, false, true}, 1, 0, false, true},
        {"detached pager on its page", {4, false, true}, {4, false, true}, {1, false, false}, std::nullopt, 1, false,
         false},
        {"pager drifted from the page", {4, false, true}, {4, false, true}, {1, false, false}, 0, 1, false, true},
    };
    for (const Case& c : cases) {
        const CommentsPagerUpdate u = commentsPagerUpdate(c.old, c.now, c.position, c.pager);
        EXPECT_EQ(u.position.currentPage, c.page) << c.name;
        EXPECT_EQ(u.position.advanceAfterLoad, c.advance) << c.name;
        EXPECT_EQ(u.jump, c.jump) << c.name;
    }
}

TEST(CommentsPagerUpdateTest, LoadRequestClearsWhenALoadEndsTheCountChangesOrNothingIsLeft) {
    struct Case {
        CommentsPagerFields old, now;
        bool stillRequested;
    } cases[] = {
        {{4, true, true}, {4, false, true}, false},
        {{4, false, true}, {6, false, true}, false},
        {{4, false, true}, {4, false, false}, false},
        {{4, true, true}, {4, true, true}, true},
    };
    for (const Case& c : cases) {
        const CommentsPagerUpdate u = commentsPagerUpdate(c.old, c.now, {0, true, false}, 0);
        EXPECT_EQ(u.position.loadRequested, c.stillRequested);
    }
}

}  // namespace
}  // namespace quorvinel
