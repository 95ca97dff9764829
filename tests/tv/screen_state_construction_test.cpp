// The TV screens' states as their views make them: nothing starts before the
// page shows, the first frame's values, and every remote-control name the
// page's focus moves and restorations use.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"
#include "tv/home/tv_home_screen_state.h"
#include "tv/tv_root_shell_state.h"
#include "tv/voice/tv_kodik_catalog_screen_state.h"
#include "tv/voice/tv_voice_history_page_state.h"

#include <gtest/gtest.h>

namespace quorvinel::tv {
namespace {

using test::make;
using test::StateRow;

QUrl tvView(const char* file) { return QUrl(QStringLiteral("qrc:/Quorvinel/Tv/%1.qml").arg(QLatin1String(file))); }
QUrl voiceView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Voice/%1.qml").arg(QLatin1String(file)));
}

AnimeDetails voiceTitle() {
    AnimeDetails::Fields fields;
    fields.id = 9301;
    fields.title = QStringLiteral("Ветер над равниной");
    fields.kodikUrl = QStringLiteral("https://kodik-player.invalid/serial/9301/x/720p");
    return AnimeDetails(std::move(fields));
}

class TvScreenStates : public ::testing::Test {
protected:
    void SetUp() override {
        test::resetServicesWithKeyring(keyring);
        test::runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Tv);
    }
    void TearDown() override {
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

using TvScreenStateConstruction = TvScreenStates;

TEST_F(TvScreenStateConstruction, Tv) {
    test::ScreenStateProbe probe;
    probe.checkAll({
        {"TvHomeScreen", make<TvHomeScreenState>,
         // One column until the grid has laid out: arrow-down steps one title.
         {{"section", 0}, {"query", QString()}, {"homeMode", true}, {"catalogLoading", true},
          {"catalogHasMore", true}, {"gridColumns", 1}},
         {tvView("TvHomeScreen")},
         {"tvHomeSearch", "tvHomeSearchInput", "tvHomeRecentCarousel", "tvHomeVoice", "tvHomeCatalog", "tvHomeChina",
          "tvHomeFilter", "tvHomeTopHundred", "tvHomeRefresh", "tvHomeClearSearch", "tvHomeScrollTop"},
         [](QObject* object) {
             auto* state = static_cast<TvHomeScreenState*>(object);
             const TvCatalogFilter& filter = state->filter();
             EXPECT_EQ(filter.sortField, QStringLiteral("date"));
             EXPECT_EQ(filter.sortOrder, QStringLiteral("DESC"));
             EXPECT_EQ(filter.ratingFrom, 0.0);
             EXPECT_EQ(filter.ratingTo, 10.0);
             EXPECT_EQ(filter.yearFrom, 1950.0);
             EXPECT_EQ(filter.yearTo, 2026.0);
             EXPECT_EQ(state->catalogArea().page(), 1);
             EXPECT_EQ(state->catalogPageQuery(1).categoryId, QStringLiteral("4")) << "the home section's category";
         }},
        {"TvRootShell side menu", make<TvRootShellState>, {{"selectedPage", 0}}, {tvView("TvRootShell")},
         {"tvNavHome", "tvNavVoice", "tvNavSchedule", "tvNavMyList", "tvNavProfile", "tvNavTheme", "tvNavLogin",
          "tvNavSettings"}},
        {"TV voice-over history", make<TvVoiceHistoryPageState>, {{"loading", true}, {"count", 0}},
         {voiceView("TvVoiceHistoryPage")}, {"tvVoiceHistoryRefresh"}},
        {"TV voice-over catalog", make<TvKodikCatalogScreenState>,
         {{"loading", true}, {"season", 1}, {"searchText", QString()}},
         {voiceView("TvKodikCatalogScreen"), {{"anime", QVariant::fromValue(voiceTitle())}}},
         {"tvKodikVoiceScope", "tvKodikVoiceBack", "tvKodikVoiceRefresh", "tvKodikVoicePlay", "tvKodikVoiceRestart",
          "tvKodikVoiceContinue", "tvKodikVoiceSearch", "tvKodikVoiceSort"}},
    });
}

}  // namespace
}  // namespace quorvinel::tv
