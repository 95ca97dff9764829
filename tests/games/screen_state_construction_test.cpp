// The wheel and tournament screens' states as their views make them: nothing
// starts before the view shows, each starts with its own values, and the
// scene's controls carry their labels.

#include "core/settings/app_settings.h"
#include "games/tournaments/screen/director_rankings_state.h"
#include "games/tournaments/screen/tournament_character_picker.h"
#include "games/tournaments/screen/tournament_landing.h"
#include "games/tournaments/screen/tournaments_screen_state.h"
#include "games/wheel/screen/daily_wheel_banner_state.h"
#include "games/wheel/screen/daily_wheel_prizes_page_state.h"
#include "games/wheel/screen/daily_wheel_scene_state.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "support/screen_state_probe.h"

#include <gtest/gtest.h>

namespace quorvinel {
namespace {

using test::make;
using test::ScreenStateProbe;
using test::StateRow;

QUrl wheelView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Games/Wheel/%1.qml").arg(QLatin1String(file)));
}
QUrl tournamentView(const char* file) {
    return QUrl(QStringLiteral("qrc:/Quorvinel/Games/Tournaments/%1.qml").arg(QLatin1String(file)));
}

// The wheel screen copies the animation setting as it stands when it is made.
StateRow wheelScreenWithAnimations(bool enabled) {
    return {enabled ? "DailyWheelScreen, animations on" : "DailyWheelScreen, animations off",
            [enabled](ScreenStateProbe&) {
                AppSettings::instance().setDailyWheelAnimationsEnabled(enabled);
                return new DailyWheelScreenState;
            },
            {{"loading", true}, {"spinCount", 1}, {"chosenCount", 1}, {"animationsEnabled", enabled},
             {"remainingSpins", 0}, {"spinning", false}, {"resultShown", false}, {"trackOffset", 0.0},
             {"recentWins", QVariantList()}, {"historySection", 0}, {"claimableBonusCount", 0}}};
}

TEST(GamesScreenStateConstruction, Games) {
    ScreenStateProbe probe;
    probe.checkAll({
        wheelScreenWithAnimations(true),
        wheelScreenWithAnimations(false),
        {"DailyWheelScene", make<DailyWheelSceneState>,
         {{"showAllOpen", false}, {"reactionEpoch", 0}, {"trackMirror", 0.0}, {"browseOffset", 0.0},
          {"centredIndex", 0}, {"onScreen", true}, {"animationsEnabled", true}, {"tickersEnabled", true},
          {"parallax", QPointF(0, 0)}},
         {wheelView("DailyWheelScene")}, {"dailyWheelGameScene"},
         [](QObject* state) {
             EXPECT_FALSE(static_cast<DailyWheelSceneState*>(state)->started()) << "the loops come with the start";
         }},
        {"DailyWheelScene reaction's all-wins chip", nullptr, {}, {wheelView("DailyWheelAllWinsChip")},
         {"dailyWheelReactionAll"}},
        {"DailyWheelBanner", make<DailyWheelBannerState>,
         {{"remainingSpins", 0}, {"loaded", false}, {"closedToday", false}, {"dayKey", 0}},
         {}, {},
         [](QObject* state) { EXPECT_GE(state->property("maxSpins").toInt(), 1) << "never below 1"; }},
        {"Wheel prizes page", make<DailyWheelPrizesPageState>, {{"loading", true}, {"prizes", QVariantList()}}, {}, {},
         [](QObject* object) {
             // The list is the set-up's to take from the view.
             auto* page = static_cast<DailyWheelPrizesPageState*>(object);
             const QVariantList given{QVariantMap{{"id", 7}, {"title", "+1 прокрутка"}}};
             page->setGivenPrizes(given);
             EXPECT_TRUE(page->prizes().isEmpty());
             page->start();
             EXPECT_EQ(page->prizes(), given);
             EXPECT_FALSE(page->loading());
         }},
        {"Relative time label of a recent win", nullptr, {}, {wheelView("DailyWheelWinnerChip"),
          {{"liveAge", true}, {"win", QVariantMap{{"userName", "Аня"}, {"prizeLabel", "+1 прокрутка"},
                                                  {"prize", QVariantMap{{"rarity", "rare"}}}}}}},
         {"daily-wheel-chip-age-timer"}},
        {"TournamentsScreen", make<TournamentsScreenState>,
         {{"statusFilter", "active"}, {"listItems", QVariantList()}, {"listCount", 0}, {"isLoading", false},
          {"composerText", QString()}, {"selectedId", 0}, {"commentCount", 0}, {"lastMessage", QString()}}},
        {"DirectorRankingsScreen", make<DirectorRankingsScreenState>,
         {{"mode", "best"}, {"yearOptions", QVariantList()}, {"directorOpen", false}, {"refreshing", false}}},
        {"TournamentLandingPage", make<TournamentLandingPageState>,
         {{"showAllOthers", false}, {"tickerRunning", false}, {"others", QVariantList()}}},
        {"TournamentCharacterPicker",
         [](ScreenStateProbe&) -> QObject* {
             return new TournamentCharacterPicker(
                 [](qint64, qint64, QString, QString, bool) -> Task<TournamentCandidatesPage> {
                     ADD_FAILURE() << "no page is asked for before the sheet shows";
                     co_return TournamentCandidatesPage{};
                 },
                 {});
         },
         {{"searchText", QString()}, {"selectedCount", 0}, {"onlySelected", false}},
         {}, {},
         [](QObject* state) {
             EXPECT_EQ(static_cast<TournamentCharacterPicker*>(state)->selectionLimit(), 512)
                 << "until the server's limit is known";
         }},
        {"TournamentLandingChip", nullptr, {{"selected", false}}, {tournamentView("TournamentLandingChip")}, {}},
    });
    AppSettings::instance().setDailyWheelAnimationsEnabled(true);
}

}  // namespace
}  // namespace quorvinel
