// Hands the root screen the wheel's page and the wheel its hooks (a
// winner's profile among them).
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "core/startup/start_routines.h"
#include "games/wheel/daily_wheel_api.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_pages.h"

namespace quorvinel {

QUrl dailyWheelBannerUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Games/Wheel/DailyWheelBanner.qml")); }

namespace {

const StartRoutineRegistration dailyWheelPageRoutine{
    {QStringLiteral("DailyWheelScreen.registerRootPage"), StartPhase::BeforeFirstFrame, 0, [] {
         RootScreenHooks::instance().dailyWheelScreenUrl =
             QUrl(QStringLiteral("qrc:/Quorvinel/Games/Wheel/DailyWheelScreen.qml"));
         home::CatalogScreenHooks::instance().dailyWheelBannerSource = dailyWheelBannerUrl();
         // The root's dashboard summary.
         RootScreenHooks::instance().getDailyWheel = []() -> Task<QVariant> {
             co_return QVariant::fromValue(co_await DailyWheelApi::getDailyWheel());
         };
         RootScreenHooks::instance().wheelTeaserCounts =
             [](const QVariant& value) -> std::optional<DailyWheelTeaserCounts> {
             if (!value.canConvert<DailyWheelState>()) return std::nullopt;
             const DailyWheelState state = value.value<DailyWheelState>();
             DailyWheelTeaserCounts counts{state.remainingSpins, state.bonusSpinsBalance, 0};
             for (const DailyWheelBonus& bonus : state.bonuses) {
                 if (bonus.claimable && !bonus.claimed) ++counts.openBonuses;
             }
             return counts;
         };
         // A winner's profile over the wheel; the wheel waits for it to close.
         DailyWheelScreenHooks::instance().openPublicProfile = [](qint64 userId) {
             return pushPublicProfilePage(userId, false);
         };
         return Task<void>::ready();
     }}};

}  // namespace

}  // namespace quorvinel
