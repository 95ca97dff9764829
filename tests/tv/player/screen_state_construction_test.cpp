// The TV player's state as its page makes it: nothing opens before the page
// shows, the controls start shown, and the page names its back button, its
// episode search and exactly seven controls.

#include "support/screen_state_probe.h"
#include "tv_player_test_fixture.h"

namespace quorvinel::tv::testing {
namespace {

using test::make;

using TvPlayerScreenStateConstruction = TvPlayerStateTest;

TEST_F(TvPlayerScreenStateConstruction, TvPlayer) {
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.title = QStringLiteral("Тайтл");
    test::ScreenStateProbe probe;
    QStringList labels{QStringLiteral("tvPlayerBack"), QStringLiteral("tvPlayerEpisodeSearch")};
    for (int i = 0; i < 7; ++i) labels << QStringLiteral("tvPlayerControl%1").arg(i);
    probe.checkAll({
        {"TvBuiltInPlayerScreen", make<TvBuiltInPlayerScreenState>,
         {{"controlsVisible", true}, {"currentIndex", 0}, {"searchText", QString()}, {"fullscreen", false}},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")),
          {{"anime", QVariant::fromValue(AnimeDetails(fields))}}},
         labels},
        {"TvBuiltInPlayerScreen: no eighth control", nullptr, {},
         {QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")),
          {{"anime", QVariant::fromValue(AnimeDetails(fields))}}},
         {},
         [](QObject* page) {
             EXPECT_EQ(test::ScreenStateProbe::missingLabels(page, {QStringLiteral("tvPlayerControl7")}),
                       QStringList{QStringLiteral("tvPlayerControl7")});
         }},
    });
}

}  // namespace
}  // namespace quorvinel::tv::testing
