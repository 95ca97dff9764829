// The settings' notifications section and the extra tabs picker against
// the stand-in: the demo account's subscriptions, the switches kept locally
// and on the server, and the fallback categories.
#include "core/app_language.h"
#include "core/catalog/site_categories.h"
#include "core/settings/app_settings.h"
#include "core/ui/app_toast.h"
#include "core/ui/quick_test_window.h"
#include "core/users/user_account.h"
#include "settings/settings_screen_state.h"
#include "stand_in_client_test.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/view_shot.h"
#include "sync/device_sync_controller.h"

#include <QSignalSpy>

namespace quorvinel {
namespace {

using test::runTask;
using test::spinUntil;

class SettingsNotificationsStandInTest : public test::StandInClientTest {
protected:
    void SetUp() override {
        StandInClientTest::SetUp();
        DeviceSyncController::resetForTesting();
        resetSiteCategoriesForTesting();
        runTask(AppSettings::instance().load());
        connectAppLanguage();
    }
    void TearDown() override {
        DeviceSyncController::resetForTesting();
        StandInClientTest::TearDown();
    }
    void signInAsDemo() {
        Json account = Json::object();
        account["user_id"] = 1;
        account["name"] = "demo";
        account["hash"] = "stand-in-session-1";
        ASSERT_TRUE(runTask(UserSession::instance().save(UserAccount::fromJson(account))));
    }
    int served(const char* method) const {
        int n = 0;
        for (const auto& request : service.served()) n += request.body.value("method", Json()) == method;
        return n;
    }
    const Json* lastServed(const char* method) const {
        const Json* last = nullptr;
        for (const auto& request : service.served()) {
            if (request.body.value("method", Json()) == method) last = &request.body;
        }
        return last;
    }
    static bool settled(const SettingsScreenState& s) { return s.notificationsLoaded() && !s.notificationsLoading(); }
    QQuickItem* item(test::UiTestWindow& ui, const QString& name) { return test::findItem(ui.window.contentItem(), name); }
};

TEST_F(SettingsNotificationsStandInTest, TheDemoAccountSeesItsSubscriptionsAndSwitchesOneOff) {
    signInAsDemo();
    test::useSoftwareRendering();
    test::UiTestWindow ui(QSize(1280, 1100), "import QtQuick\nimport Quorvinel.Settings\nSettingsScreen { anchors.fill: parent; initialSection: \"notifications\" }");
    ASSERT_TRUE(ui.root);
    ASSERT_TRUE(ui.show());
    auto* state = ui.root->property("settings").value<SettingsScreenState*>();
    ASSERT_TRUE(spinUntil([&] { return settled(*state); }));
    EXPECT_EQ(served("listAnimeReleaseSubscriptions"), 1);
    ASSERT_EQ(state->releaseSubscriptionCount(), 3);
    ASSERT_TRUE(spinUntil([&] { return item(ui, "settings-subscription-episode-1003") != nullptr; }));
    EXPECT_EQ(item(ui, "settings-subscription-episode-1001")->property("text").toString(), "Следующая: 5 серия");
    EXPECT_EQ(item(ui, "settings-subscription-episode-1002")->property("text").toString(), "Текущая: 12 серия");
    EXPECT_EQ(item(ui, "settings-subscription-episode-1003")->property("text").toString(), "Ожидается новая серия");
    EXPECT_EQ(state->navEntries()[2].toMap().value("badge"), "3");
    test::saveViewShot(ui.window, "settings-notifications");

    QMetaObject::invokeMethod(item(ui, "settings-subscription-off-1001"), "clicked");
    ASSERT_TRUE(spinUntil([&] { return state->releaseSubscriptionCount() == 2 && state->subscriptionsBeingRemoved().isEmpty(); }));
    // The stand-in kept it: a forced reload lists two.
    runTask(state->loadNotifications(true));
    EXPECT_EQ(state->releaseSubscriptionCount(), 2);
    // A second visit of the section in the same screen reads nothing again.
    state->returnToStart();
    state->selectSection("notifications");
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(served("listAnimeReleaseSubscriptions"), 2);
    EXPECT_TRUE(ui.loader.warnings().isEmpty()) << ui.loader.warnings().join('\n').toStdString();
}

TEST_F(SettingsNotificationsStandInTest, SwitchesWriteLocallyFirstAndRollBackOnARefusal) {
    signInAsDemo();
    SettingsScreenState state;
    QStringList toasts;
    QObject::connect(&state, &SettingsScreenState::toastRequested, [&](const QString& t) { toasts << t; });

    runTask(state.setQuietHours(true));
    EXPECT_TRUE(AppSettings::instance().pushQuietHoursEnabled());
    const Json* sent = lastServed("setUserPushQuietHours");
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->value("enabled", Json()), "1");
    EXPECT_EQ(sent->value("start_minute", Json()), "1380");
    EXPECT_EQ(sent->value("end_minute", Json()), "480");
    // The server's value wins on the next load.
    AppSettings::instance().setPushQuietHoursEnabled(false);
    runTask(state.loadNotifications(true));
    EXPECT_TRUE(AppSettings::instance().pushQuietHoursEnabled());

    const struct {
        const char* method;
        const char* sw;
    } refusals[] = {{"setUserPushQuietHours", "error"}, {"setUserPushQuietHours", "ok"},
                    {"setUserPmGlobalMuteExceptAdmin", "error"}, {"setUserPmGlobalMuteExceptAdmin", "ok"}};
    for (const auto& r : refusals) {
        service.setMethodSwitch(r.method, r.sw);
        toasts.clear();
        const bool quiet = QByteArray(r.method) == "setUserPushQuietHours";
        const bool before = quiet ? AppSettings::instance().pushQuietHoursEnabled() : AppSettings::instance().pmMuteExceptAdmin();
        runTask(quiet ? state.setQuietHours(!before) : state.setPmAdminOnly(!before));
        const bool after = quiet ? AppSettings::instance().pushQuietHoursEnabled() : AppSettings::instance().pmMuteExceptAdmin();
        EXPECT_EQ(after, before) << r.method << ' ' << r.sw;
        ASSERT_EQ(toasts.size(), 1) << r.method << ' ' << r.sw;
        EXPECT_FALSE(toasts[0].contains("Exception")) << toasts[0].toStdString();
        EXPECT_FALSE(state.quietHoursSaving() || state.adminOnlyMessagesSaving());
        service.setMethodSwitch(r.method, r.sw, false);
    }

    // A refused removal keeps the row.
    runTask(state.loadNotifications(true));
    ASSERT_EQ(state.releaseSubscriptionCount(), 3);
    service.setMethodSwitch("setAnimeReleaseSubscription", "error");
    toasts.clear();
    runTask(state.disableReleaseSubscription(state.releaseSubscriptionEntries()[0]));
    EXPECT_EQ(state.releaseSubscriptionCount(), 3);
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_TRUE(state.subscriptionsBeingRemoved().isEmpty());

    // A load whose reply is "ok" fails and keeps the old rows behind the error.
    service.setMethodSwitch("listAnimeReleaseSubscriptions", "ok");
    runTask(state.loadNotifications(true));
    EXPECT_FALSE(state.notificationsError().isEmpty());
    EXPECT_EQ(state.releaseSubscriptionCount(), 3);
}

TEST_F(SettingsNotificationsStandInTest, AGuestVisitDoesNotHideTheSubscriptionsAfterASignIn) {
    SettingsScreenState state;
    state.start();
    state.selectSection("notifications");
    ASSERT_TRUE(spinUntil([&] { return settled(state); }));
    EXPECT_EQ(state.releaseSubscriptionCount(), 0);
    EXPECT_EQ(served("listAnimeReleaseSubscriptions"), 0);
    // A guest's quiet hours stay local.
    runTask(state.setQuietHours(true));
    EXPECT_EQ(served("setUserPushQuietHours"), 0);
    EXPECT_TRUE(AppSettings::instance().pushQuietHoursEnabled());
    runTask(state.setPmAdminOnly(true));
    EXPECT_FALSE(AppSettings::instance().pmMuteExceptAdmin());

    signInAsDemo();
    EXPECT_FALSE(state.notificationsLoaded());
    runTask(state.loadNotifications(false));
    EXPECT_EQ(state.releaseSubscriptionCount(), 3);
}

TEST_F(SettingsNotificationsStandInTest, TheFallbackPickerKeepsTabsItDoesNotList) {
    service.setMethodSwitch("getCategoryList", "error");
    AppSettings::instance().setHomeExtraCategoryTabs({313, 9, 17});
    SettingsScreenState state;
    QSignalSpy requested(&state, &SettingsScreenState::extraTabsPickerRequested);
    state.openExtraTabsPicker();
    state.openExtraTabsPicker();  // a second tap while the options load
    ASSERT_TRUE(spinUntil([&] { return requested.size() >= 1 && !state.extraTabsPickerBusy(); }));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(requested.size(), 1);
    EXPECT_EQ(requested[0][0].toList().size(), 6);  // the built-in list, without "Анонсы"
    EXPECT_EQ(requested[0][2].toInt(), 4);           // 313 takes one place
    EXPECT_EQ(state.extraTabsSummaryText(), "Категория 313, Фильмы, Сериалы");

    state.applyExtraTabsPickerResult({10, 9});
    EXPECT_EQ(AppSettings::instance().homeExtraCategoryTabs(), (QList<int>{10, 9, 313}));

    // With the tabs as the only sections, an empty answer brings Главная back.
    AppSettings& s = AppSettings::instance();
    s.setShowHomeSectionHome(false);
    s.setShowHomeSectionChina(false);
    s.setShowHomeUserFeedTab(false);
    s.setShowHomeSectionNews(false);
    s.setShowHomeSectionAnnouncements(false);
    s.setShowHomeSectionPreview(false);
    ASSERT_FALSE(s.showHomeSectionHome());
    state.applyExtraTabsPickerResult({});
    EXPECT_TRUE(s.homeExtraCategoryTabs().isEmpty());
    EXPECT_TRUE(s.showHomeSectionHome());
}

}  // namespace
}  // namespace quorvinel
