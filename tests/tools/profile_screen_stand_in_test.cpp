#include "core/net/connectivity_monitor.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/profile_api.h"
#include "core/auth/current_profile_refresher.h"
#include "profile/own/user_profile_screen_state.h"
#include "stand_in_client_test.h"

namespace quorvinel {
namespace {

using test::runTask;

// The own profile screen against the stand-in, as the demo user.
class ProfileScreenStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        test::StandInClientTest::SetUp();
        if (HasFatalFailure()) return;
        KeyedRequestCache::resetForTesting();
        CurrentProfileRefresher::instance().resetForTesting();
        ConnectivityMonitor::instance().resetForTesting();
        ConnectivityMonitor::instance().onLifecycleChanged(AppLifecycleState::Paused);
        UserAccount demo;
        demo.id = 1;
        demo.name = "demo";
        demo.userHash = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(demo)));
    }
    void TearDown() override {
        ConnectivityMonitor::instance().resetForTesting();
        test::StandInClientTest::TearDown();
    }
    static QString city() {
        const auto& account = UserSession::instance().current();
        return account ? account->city.value_or(QString()) : QString();
    }
};

TEST_F(ProfileScreenStandInTest, OpeningLoadsTheAccountAndAnEditedCityShowsAfterItsReload) {
    UserProfileScreenState screen;
    screen.start();
    ASSERT_TRUE(test::spinUntil([&] { return screen.lastRefreshAt().has_value(); }));
    EXPECT_EQ(city(), QString("Stand-in"));
    const auto& account = UserSession::instance().current();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->about.value_or(QString()), QString("Смотрю всё подряд и пишу отзывы."));
    EXPECT_EQ(account->groupId, 4);

    runTask(ProfileApi::setUserProfileCity("Омск", 1));
    // The account reload keeps its own minimum interval of 120 s (the
    // stand-in signs with the real time, so that interval is let go here).
    CurrentProfileRefresher::instance().resetForTesting();
    runTask(screen.refresh(false));
    EXPECT_EQ(city(), QString("Омск"));
    EXPECT_EQ(screen.gamePanelGeneration(), 1);
    EXPECT_FALSE(screen.refreshing());
}

}  // namespace
}  // namespace quorvinel
