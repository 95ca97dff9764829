// The settings screen and the extra home tabs picker as their views make
// them: the section list and every download first, nothing loaded before
// they show.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "settings/extra_tabs_picker_state.h"
#include "settings/settings_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"
#include "sync/device_sync_controller.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::ScreenStateProbe;

class ScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        test::runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(ScreenStateConstruction, Settings) {
    ScreenStateProbe probe;
    // The settings screen shows the sync state, so it is this area's notifier too.
    probe.watch(&DeviceSyncController::instance(), QStringLiteral("DeviceSyncController"));
    probe.checkAll({
        {"SettingsScreen", make<SettingsScreenState>,
         {{"selectedSection", "home"}, {"downloadsTab", "all"}, {"updateCheckRunning", false},
          {"downloadGroupCount", 0}, {"releaseSubscriptionCount", 0}, {"syncSectionStarted", false},
          {"notificationsLoaded", false}, {"releaseSubscriptions", QVariantList()}}},
        {"Extra home tabs picker", make<ExtraTabsPickerState>, {{"searchText", QString()}, {"selectedCount", 0}}},
        // The pre-sync check: no focus names of its own, one scrolled list.
        {"Device-sync check dialog", nullptr, {{"rows", QVariantList()}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Settings/DeviceSyncPreviewDialog.qml"))},
         {"device-sync-preview-dialog", "device-sync-preview-list"},
         [](QObject* dialog) {
             auto* list = dialog->findChild<QObject*>(QStringLiteral("device-sync-preview-list"));
             ASSERT_TRUE(list);
             EXPECT_EQ(list->property("contentY").toReal(), list->property("originY").toReal());
         }},
    });
}

}  // namespace
}  // namespace quorvinel
