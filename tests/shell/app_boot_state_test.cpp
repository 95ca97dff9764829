#include "core/ads/remote_ad_service.h"
#include "core/boot/app_analytics.h"
#include "core/boot/boot_service_hooks.h"
#include "core/boot/push_message_router.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/boot/mute_settings.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/user_session.h"
#include "core/session/session_test_support.h"
#include "shell/app_boot_state.h"
#include "support/fresh_services.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include "core/settings/app_theme_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cmath>


namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::spinUntil;

Task<void> done() { return Task<void>::ready(); }

class AppBootStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        BootServiceHooks& hooks = BootServiceHooks::instance();
        hooks.deviceSyncStart = [this] { return record("sync"); };
        RemoteAdService::instance().setConfigLoader([this](RemoteAdPlacement, bool) { return record("ads"); });
        hooks.desktopNotificationsInit = [this] { return record("notify"); };
    }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    Task<void> record(const char* name) {
        calls << name;
        // A fresh message each time: the log counts repeats of one error
        // instead of writing them again.
        static int serial = 0;
        if (failing.contains(name)) {
            return Task<void>::fromError(
                std::make_exception_ptr(MessageException(name + QString(" down #%1").arg(++serial))));
        }
        return done();
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    QStringList calls;
    QStringList failing;
};

TEST_F(AppBootStateTest, AQuickBootClimbsToHundredFinishesAndNeverRevealsTheVideo) {
    AppBootState state;
    QList<int> seen;
    QObject::connect(&state, &AppBootState::progressChanged, [&] { seen << state.progress(); });
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.finished(); }));
    EXPECT_EQ(seen, (QList<int>{28, 52, 90, 100}));
    EXPECT_FALSE(state.failed());
    clock.advance(249ms);
    EXPECT_TRUE(calls.isEmpty());
    clock.advance(1ms);
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 3; }));
    clock.advance(200ms);
    EXPECT_FALSE(state.videoEnabled());
    EXPECT_EQ(QSet<QString>(calls.begin(), calls.end()), (QSet<QString>{"sync", "ads", "notify"}));
    EXPECT_TRUE(PushMessageRouter::instance().isReady());
}

TEST_F(AppBootStateTest, ASlowBootRevealsTheVideoAfter450ms) {
    Completer<void> restore;
    AppBootState::setStepsForTesting({[&] { return restore.task(); }, {}, {}});
    AppBootState state;
    int reload = 0;
    QObject::connect(&state, &AppBootState::introVideoReloadRequested, [&] { ++reload; });
    state.start();
    clock.advance(449ms);
    EXPECT_FALSE(state.videoEnabled());
    clock.advance(1ms);
    EXPECT_TRUE(state.videoEnabled());
    EXPECT_EQ(reload, 1);
    EXPECT_EQ(state.progress(), 1);
    restore.complete();
    ASSERT_TRUE(spinUntil([&] { return state.finished(); }));
}

TEST_F(AppBootStateTest, ProgressIsClampedAndNeverGoesDown) {
    AppBootState::setStepsForTesting({[] { return Completer<void>().task(); }, {}, {}});
    AppBootState state;
    state.setProgress(0);
    EXPECT_EQ(state.progress(), 1);
    state.setProgress(28);
    state.setProgress(20);
    EXPECT_EQ(state.progress(), 28);
    state.setProgress(150);
    EXPECT_EQ(state.progress(), 100);
}

TEST_F(AppBootStateTest, AFailedStepShowsItsErrorAndTheBootStaysThere) {
    int attempts = 0;
    AppBootState::setStepsForTesting({{}, {}, [&]() -> Task<void> {
                                          ++attempts;
                                          throw MessageException("disk gone");
                                      }});
    AppBootState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.failed(); }));
    EXPECT_EQ(state.errorText(), "Exception: disk gone");
    EXPECT_EQ(state.progress(), 100);
    EXPECT_FALSE(state.finished());
    clock.advance(1s);
    EXPECT_FALSE(AppBootState::deferredStartupScheduled());
    EXPECT_TRUE(calls.isEmpty());

    // The steps run once: nothing starts them again.
    state.start();
    clock.advance(1s);
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(state.failed());
    EXPECT_FALSE(state.finished());
}

TEST_F(AppBootStateTest, AFailingKeyringIsAGuestStartNotAFailure) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setInt("user_id", 5));
    runTask(store->setString("user_name", "kira"));
    keyring->failure = QStringLiteral("no Secret Service");
    AppBootState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.finished() || state.failed(); }));
    EXPECT_TRUE(state.finished());
    EXPECT_FALSE(UserSession::instance().isSignedIn());
}

TEST_F(AppBootStateTest, AnUnreadablePreferencesStoreFailsTheBoot) {
    auto platform = std::make_shared<test::FakePreferencesPlatform>();
    platform->failingGetAlls = 1;
    PreferencesStore::resetInstanceForTesting([platform] { return platform; });
    AppBootState state;
    state.start();
    ASSERT_TRUE(spinUntil([&] { return state.failed(); }));
    EXPECT_EQ(state.errorText(), "Exception: platform read failed");
    EXPECT_FALSE(state.finished());
}

TEST_F(AppBootStateTest, DeferredStepsFailAloneAndTheBootstrapEventStillComes) {
    failing << "sync" << "notify";
    test::StderrCapture err;
    Task<void> deferred = AppBootState::deferredStartup();
    ASSERT_TRUE(spinUntil([&] { return calls.size() == 3; }));
    EXPECT_FALSE(deferred.isReady());
    clock.advance(650ms);
    runTask(deferred);
    const QString log = err.text();
    err.restore();
    EXPECT_TRUE(log.contains("device sync initialization")) << log.toStdString();
    EXPECT_TRUE(log.contains("notification services initialization")) << log.toStdString();
    EXPECT_FALSE(log.contains("ad service initialization")) << log.toStdString();
    EXPECT_TRUE(log.contains("Analytics event app_bootstrap_complete")) << log.toStdString();
}

TEST_F(AppBootStateTest, MuteListsLoadOnDesktopAndATvBuildOnlyResetsTheRegistration) {
    auto store = runTask(PreferencesStore::instance());
    runTask(store->setString(ChatMuteSettings::kMutedChatIdsKey, "[4]"));
    runTask(AppBootState::loadMuteLists());
    EXPECT_EQ(ChatMuteSettings::mutedChatIds(), (QSet<qint64>{4}));
    EXPECT_EQ(calls, QStringList{"notify"});
    EXPECT_TRUE(PushMessageRouter::instance().isReady());

    resetServicesForTesting();
    BootServiceHooks::instance().desktopNotificationsInit = [this] { return record("notify"); };
    AppSettings::instance().setBuildInfo({QStringLiteral("tv"), {}});
    runTask(AppSettings::instance().load());
    ASSERT_EQ(AppSettings::instance().buildUiMode(), ui::AppUiMode::Tv);
    calls.clear();
    runTask(AppBootState::loadMuteLists());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(ChatMuteSettings::mutedChatIds().isEmpty());
    EXPECT_FALSE(PushMessageRouter::instance().isReady());
    EXPECT_TRUE(AppAnalytics::isInitialized());
}

TEST_F(AppBootStateTest, IntroAssetsByThemeAndOrientation) {
    const struct {
        bool dark, landscape;
        const char* video;
        const char* poster;
    } cases[] = {
        {true, false, "assets/logo/loadd.webm", "assets/logo/loadd_poster.webp"},
        {true, true, "assets/logo/loadd_full.webm", "assets/logo/loadd_full_poster.webp"},
        {false, false, "assets/logo/loadl.webm", "assets/logo/loadl_poster.webp"},
        {false, true, "assets/logo/loadl_full.webm", "assets/logo/loadl_full_poster.webp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppBootState::introVideoAssetFor(c.dark, c.landscape), QString(c.video));
        EXPECT_EQ(AppBootState::introPosterAssetFor(c.dark, c.landscape), QString(c.poster));
        // Every asset ships with the app, and the clip can be handed to a player.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/") + c.poster)) << c.poster;
        const QUrl playable = AppBootState::playableAssetUrl(c.video);
        ASSERT_TRUE(playable.isLocalFile()) << c.video;
        EXPECT_EQ(QFileInfo(playable.toLocalFile()).size(), QFile(QStringLiteral(":/") + c.video).size());
    }
    EXPECT_TRUE(AppBootState::playableAssetUrl("assets/logo/missing.webm").isEmpty());
}

TEST_F(AppBootStateTest, LoaderPanelWidth) {
    const struct {
        double screen, panel;
    } cases[] = {{250, 220}, {390, 296.4}, {1000, 430}, {0, 220}, {-5, 220}, {std::nan(""), 220}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(AppBootState::loaderPanelWidth(c.screen), c.panel) << c.screen;
}

TEST_F(AppBootStateTest, OrientationThemeAndTheIntroVideo) {
    AppThemeController::instance().setDark(true);
    AppBootState::setStepsForTesting({[] { return Completer<void>().task(); }, {}, {}});
    AppBootState state;
    int reload = 0;
    QObject::connect(&state, &AppBootState::introVideoReloadRequested, [&] { ++reload; });
    state.start();
    state.checkOrientation(1280, 820);
    EXPECT_TRUE(state.landscape());
    EXPECT_EQ(state.introPosterAsset(), "assets/logo/loadd_full_poster.webp");
    EXPECT_TRUE(state.chosenIntroAsset().isEmpty()) << "no video before 450 ms";

    // A theme switch before 450 ms changes only the poster.
    AppThemeController::instance().setDark(false);
    EXPECT_EQ(state.introPosterAsset(), "assets/logo/loadl_full_poster.webp");
    EXPECT_EQ(reload, 0);
    AppThemeController::instance().setDark(true);

    clock.advance(450ms);
    EXPECT_EQ(state.chosenIntroAsset(), "assets/logo/loadd_full.webm");
    EXPECT_TRUE(state.introPreparing());
    EXPECT_FALSE(state.videoShown());
    state.syncIntroVideo();
    EXPECT_EQ(reload, 1) << "the same asset while preparing: nothing happens";
    state.introVideoReady("assets/logo/loadd_full.webm");
    EXPECT_TRUE(state.videoShown());

    // A square window is portrait; the video of the new orientation starts.
    state.checkOrientation(800, 800);
    EXPECT_FALSE(state.landscape());
    EXPECT_EQ(state.chosenIntroAsset(), "assets/logo/loadd.webm");
    EXPECT_FALSE(state.videoShown());
    EXPECT_EQ(reload, 2);
    // A late report of the old player changes nothing.
    state.introVideoReady("assets/logo/loadd_full.webm");
    EXPECT_FALSE(state.videoShown());

    // A video that fails leaves the poster and forgets the asset, so a later sync retries.
    state.introVideoFailed("assets/logo/loadd.webm");
    EXPECT_FALSE(state.videoShown());
    EXPECT_TRUE(state.chosenIntroAsset().isEmpty());
    EXPECT_TRUE(state.introVideoUrl().isEmpty());
    state.syncIntroVideo();
    EXPECT_EQ(state.chosenIntroAsset(), "assets/logo/loadd.webm");

    // After 450 ms a theme switch swaps the video too.
    AppThemeController::instance().setDark(false);
    EXPECT_EQ(state.chosenIntroAsset(), "assets/logo/loadl.webm");
}

TEST_F(AppBootStateTest, EachPosterIsPrecachedOnce) {
    AppBootState state;
    EXPECT_TRUE(state.precachePoster("assets/logo/loadd_poster.webp"));
    EXPECT_FALSE(state.precachePoster("assets/logo/loadd_poster.webp"));
    EXPECT_TRUE(state.precachePoster("assets/logo/loadl_poster.webp"));
    EXPECT_FALSE(state.precachePoster(""));
}

}  // namespace
}  // namespace quorvinel
