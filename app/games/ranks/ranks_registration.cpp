// The ranks screen as the root's page "ranksScreen", opened from the rank
// tiles of the own and the public profiles; its rows open public profiles.
// The own profile's refresh and the wheel make cached game summaries stale.
// Both profiles show the game-activity panel.

#include "games/ranks/profile_game_summary.h"
#include "games/ranks/ranks_screen_state.h"

#include "core/startup/start_routines.h"
#include "games/wheel/screen/daily_wheel_screen_state.h"
#include "profile/own/user_profile_screen_state.h"
#include "profile/public/public_profile_state.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"

namespace quorvinel {
namespace {

void pushRanksPage(qint64 userId) {
    launch([userId]() -> Task<void> {
        co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("ranksScreen"), QString(),
                              {{QStringLiteral("userId"), userId}, {QStringLiteral("tab"), int(RankTab::Month)}});
    });
}

const StartRoutineRegistration ranksScreenRoutine{
    {QStringLiteral("RootTabScreens.ranks"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(QStringLiteral("ranksScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Games/Ranks/RanksScreen.qml")));
         auto& hooks = RanksScreenHooks::instance();
         if (!hooks.openPublicProfile) {
             hooks.openPublicProfile = [](qint64 userId) {
                 launch([userId] { return pushPublicProfilePage(userId, false); });
             };
         }
         userProfileScreenHooks().openRanks = [](QQuickItem*, qint64 userId) { pushRanksPage(userId); };
         publicProfileHooks().openRanks = [](QQuickItem*, qint64 userId) { pushRanksPage(userId); };
         const QUrl gamePanel(QStringLiteral("qrc:/Quorvinel/Games/Ranks/ProfileGamePanel.qml"));
         userProfileScreenHooks().gameActivityPanelView = gamePanel;
         publicProfileHooks().gameActivityPanelView = gamePanel;
         userProfileScreenHooks().invalidateGameSummary = [](qint64 userId) {
             ProfileGameSummaryCache::invalidate(userId);
         };
         DailyWheelScreenHooks::instance().invalidateGameSummary = [](qint64 userId) {
             ProfileGameSummaryCache::invalidate(userId);
         };
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
