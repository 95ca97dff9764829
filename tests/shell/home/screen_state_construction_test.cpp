// The home screen and its sheets and lists as their views make them: nothing
// loads before they show, the catalog starts on the home tab in the grid2
// layout whatever layout is stored, and the lists start on their first page.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "shell/home/anime_filter_sheet_state.h"
#include "shell/home/catalog_screen_state.h"
#include "shell/home/category_anime_list_state.h"
#include "shell/home/home_settings_sheet_state.h"
#include "shell/home/id_picker_sheet_state.h"
#include "shell/home/top_list_screen_state.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::home {
namespace {

using quorvinel::test::make;
using quorvinel::test::ScreenStateProbe;
using quorvinel::test::StateRow;

class ShellHomeScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override {
        quorvinel::test::resetServicesWithKeyring(keyring);
        quorvinel::test::runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    quorvinel::test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(ShellHomeScreenStateConstruction, Home) {
    // A stored layout is the set-up's to read: the first frame shows grid2.
    auto prefs = quorvinel::test::runTask(PreferencesStore::instance());
    ASSERT_TRUE(quorvinel::test::runTask(prefs->setString(QStringLiteral("anime_home_layout_mode_v1"), "list")));
    ScreenStateProbe probe;
    probe.checkAll({
        {"CatalogScreen", make<CatalogScreenState>,
         {{"currentTabKey", "home"}, {"layoutMode", "grid2"}, {"page", 1}, {"hasMore", true},
          {"headerVisible", true}, {"sidePanelExpanded", true}, {"searchText", QString()}, {"isLoading", false},
          {"shownItems", QVariantList()}, {"filterRail.sort", "date"}, {"filterRail.order", "DESC"},
          {"filterRail.ratingStart", 0.0}, {"filterRail.ratingEnd", 10.0}, {"filterRail.yearStart", 1950.0},
          {"filterRail.yearEnd", 2026.0}, {"activeFilterCount", 0}}},
        {"HomeSettingsSheet", make<HomeSettingsSheetState>, {{"categoryQuery", QString()}, {"applyingMode", false}}},
        {"AnimeFilterSheet", make<AnimeFilterSheetState>, {}},
        {"FilterOptionPickerSheet", make<IdPickerSheetState>,
         {{"query", QString()}, {"selected", QVariantList()}, {"options", QVariantList()}}},
        {"TopListScreen", make<TopListScreenState>,
         {{"originTab", 0}, {"loading", true}, {"loadingMore", false}, {"hasMore", true}, {"entries", QVariantList()},
          {"errorText", QString()}}},
        {"CategoryAnimeList", make<CategoryAnimeListScreenState>,
         {{"page", 1}, {"loading", false}, {"loadingMore", false}, {"hasMore", true}, {"titles", QVariantList()}}},
    });
}

}  // namespace
}  // namespace quorvinel::home
