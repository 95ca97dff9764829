// The title page and its parts as their views make them: nothing loads or
// ticks before they show, and each starts with its own values.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "shell/title/anime_details_page_state.h"
#include "shell/title/anime_stats_screen_state.h"
#include "shell/title/anime_tournaments_carousel.h"
#include "shell/title/release_countdown.h"
#include "shell/title/tv_anime_details_page_state.h"
#include "support/fresh_services.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::ScreenStateProbe;

class ShellTitleScreenStateConstruction : public ::testing::Test {
protected:
    void SetUp() override { test::resetServicesWithKeyring(keyring); }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

TEST_F(ShellTitleScreenStateConstruction, TitlePage) {
    ScreenStateProbe probe;
    probe.checkAll({
        {"AnimeDetailsPage", make<AnimeDetailsPageState>,
         {{"rebuildCount", 0}, {"commentCount", 0.0}, {"viewCount", 0.0}, {"currentTitle", QString()},
          {"description", QString()}, {"hydrating", false}, {"refreshInFlight", false}}},
        {"Title tournaments carousel", make<AnimeTournamentsCarouselState>,
         {{"panelOpen", true}, {"selectedIndex", 0}, {"tickerActive", false}, {"rebuildCount", 0}}},
        {"Title statistics", make<AnimeStatsScreenState>,
         {{"watchingRailExpanded", true}, {"loading", false}, {"hasStats", false}, {"errorText", QString()}}},
        {"Release countdown", make<AnimeReleaseCountdownState>, {{"remainingSeconds", 0}, {"ticking", false}}},
    });
}

// The TV title page: one tops column until the first layout, no rating
// summary yet, and the remote's names of its scope and its targets.
TEST_F(ShellTitleScreenStateConstruction, TvTitlePage) {
    AnimeDetails::Fields fields;
    fields.id = 9301;
    fields.title = QStringLiteral("Ветер над равниной");
    const QVariant anime = QVariant::fromValue(AnimeDetails(std::move(fields)));
    ScreenStateProbe probe;
    probe.checkAll({
        {"TvAnimeDetailsPage", make<TvAnimeDetailsPageState>,
         {{"topPositionColumns", 1}, {"topPositions", QVariantList()}, {"loadingTops", false},
          {"refreshingDetails", false}, {"listStatusBusy", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Title/TvAnimeDetailsPage.qml")), {{"anime", anime}}},
         {"tvDetailsScope", "tvDetailsBack", "tvDetailsWatch", "tvDetailsVoice", "tvDetailsMyList", "tvDetailsHeader",
          "tvDetailsScreenshots", "tvDetailsDescription", "tvDetailsCharacters"}},
    });
}

}  // namespace
}  // namespace quorvinel
