// The profile screens' states as their views make them: nothing loads
// before the screen shows, the anime favourites first, the public profile
// on its activity section, and the header media's name.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "profile/own/user_profile_screen_state.h"
#include "profile/public/favorites_collection_dialog_state.h"
#include "profile/public/public_profile_state.h"
#include "profile/settings/profile_decor_picker_state.h"
#include "profile/settings/profile_settings_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;

class ProfileScreenStates : public ::testing::Test {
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

using ScreenStateConstruction = ProfileScreenStates;

TEST_F(ScreenStateConstruction, Profile) {
    test::ScreenStateProbe probe;
    UserProfileScreenState headerState;
    probe.checkAll({
        {"UserProfileScreen", make<UserProfileScreenState>,
         {{"favoritesTab", QStringLiteral("anime")}, {"busy", false}, {"favoritesTabSaving", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Profile/ProfileHeaderMediaArea.qml")),
          {{"screenState", QVariant::fromValue<QObject*>(&headerState)}}},
         {"profile-header-media"}},
        {"Profile settings", make<ProfileSettingsScreenState>,
         {{"rankDisplay", QStringLiteral("all")}, {"oldPassword", QString()}, {"newPassword", QString()},
          {"repeatPassword", QString()}, {"oldPasswordHidden", true}, {"newPasswordHidden", true},
          {"repeatPasswordHidden", true}, {"busy", false}}},
        {"PublicProfileScreen", make<PublicProfileState>,
         {{"profileLoading", true}, {"favoritesTab", QStringLiteral("anime")}, {"desktopTab", QStringLiteral("activity")},
          {"commentsList", QVariantList()}}},
        {"ProfileDecorPicker",
         [](test::ScreenStateProbe&) -> QObject* {
             return new ProfileDecorPickerState(UserAccount(), QStringLiteral("avatar"));
         },
         {{"selectedIndex", 1}, {"loadingGrants", false}}},
        {"Favourites collection dialog",
         [](test::ScreenStateProbe&) -> QObject* {
             return new FavoritesCollectionDialogState({}, {}, ProfileFavoritesActiveTab::Anime, {}, {});
         },
         {{"tabBusy", false}, {"titleCount", 0}, {"characterCount", 0}}},
    });
}

}  // namespace
}  // namespace quorvinel
