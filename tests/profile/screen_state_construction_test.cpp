// The profile screens' states as their views make them: nothing loads
// before the screen shows, the anime favourites first, the public profile
// on its activity section, the header media's name, and the TV page's seven
// cards that a focused card scrolls to.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "profile/own/profile_tv_page_state.h"
#include "profile/own/user_profile_screen_state.h"
#include "profile/public/desktop_comments_pager.h"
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
    // The TV page's view starts its state: no catalogue refresh over the network.
    ProfileTvPageServices tvServices;
    tvServices.refreshDecorCatalog = []() -> Task<void> { co_return; };
    ProfileTvPageState::setInitialServicesForTesting(tvServices);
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
        {"TV profile page", make<ProfileTvPageState>,
         {{"pinnedRows", QVariantList()}, {"loading", false}, {"buildGeneration", 0}, {"signedIn", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Profile/ProfileTvPage.qml"))},
         {"profileTvHeaderFocus", "profileTvSettingsFocus", "profileTvRefreshFocus", "profileTvAchievementsFocus",
          "profileTvFavouritesEmptyFocus", "profileTvAboutFocus", "profileTvLogoutFocus"}},
        {"Profile comments pager, desktop", make<DesktopCommentsPagerState>, {{"page", 0}, {"pageCount", 0}}},
    });
    ProfileTvPageState::setInitialServicesForTesting({});
}

}  // namespace
}  // namespace quorvinel
