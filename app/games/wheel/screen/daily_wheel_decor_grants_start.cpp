// The profile's decoration picker lists the wheel's active grants among the
// exclusive variants; the picker sits below the games and asks through a hook.

#include "core/startup/start_routines.h"
#include "games/wheel/daily_wheel_api.h"
#include "profile/settings/profile_decor_picker_state.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration decorGrantsRoutine{
    {QStringLiteral("DailyWheel.decorPickerGrants"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         profileDecorPickerHooks().loadActiveGrants = [](qint64 userId) -> Task<ProfileDecorGrantKeys> {
             co_return co_await DailyWheelApi::getDailyWheelActiveDecorGrants(userId);
         };
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
