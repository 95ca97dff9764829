// The leaderboard as the root's page "achievementsTopScreen"; its rows open
// another user's profile page, and the own profile's "Топ" opens it.

#include "games/achievements/achievements_top_screen_state.h"

#include "core/startup/start_routines.h"
#include "profile/own/user_profile_screen_state.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_tab_screens.h"
#include "shell/rootview/root_view_rules.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration achievementsTopRoutine{
    {QStringLiteral("RootTabScreens.achievementsTop"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootTabScreens::instance().registerScreen(
             QStringLiteral("achievementsTopScreen"),
             QUrl(QStringLiteral("qrc:/Quorvinel/Games/Achievements/AchievementsTopScreen.qml")));
         auto& hooks = AchievementsTopHooks::instance();
         if (!hooks.openPublicProfile) {
             hooks.openPublicProfile = [](qint64 userId) {
                 launch([userId] { return pushPublicProfilePage(userId, false); });
             };
         }
         userProfileScreenHooks().openAchievementsTop = [](QQuickItem*, qint64 userId) {
             launch([userId]() -> Task<void> {
                 co_await pushRootPage(RootViewRules::instance().navigator(), QStringLiteral("achievementsTopScreen"),
                                       QString(), {{QStringLiteral("userId"), userId}});
             });
         };
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
