#include "core/net/connectivity_monitor.h"
#include "core/profile/keyed_request_cache.h"
#include "core/profile/login_history.h"
#include "core/profile/profile_api.h"
#include "core/profile/user_profile_fetch.h"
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

TEST_F(ProfileScreenStandInTest, AnUploadedAvatarIsWhatTheProfileThenShows) {
    const QByteArray png = QByteArray::fromHex("89504E470D0A1A0A") + QByteArray(24, 'p');
    runTask(ProfileApi::setUserAvatar("avatar.png", QString::fromLatin1(png.toBase64()), "stand-in-session-1", 1));
    const UserProfile profile = runTask(fetchUserProfileById(1));
    EXPECT_TRUE(profile.avatarUrl.value_or("").endsWith("/uploads/avatars/avatar_1.png"))
        << profile.avatarUrl.value_or("").toStdString();
    const Json history = runTask(ProfileApi::getUserLoginHistory(1, 1));
    const auto entries = loginHistoryEntries(history);
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].title("demo"), "demo_old → demo");
    EXPECT_EQ(entries[1].changedAt, 1701424800) << "a time given as text";
    EXPECT_EQ(entries[2].changedAt, 0);
    // Signing out reaches the server, then the session ends here.
    runTask(ProfileApi::logoutCurrentSession());
    EXPECT_FALSE(UserSession::instance().isSignedIn());
    bool sent = false;
    for (const auto& request : service.served()) sent = sent || request.body.value("method", "") == "logoutCurrentSession";
    EXPECT_TRUE(sent);
}

}  // namespace
}  // namespace quorvinel
