// The watch tab shows the voice-over screen through its launcher, pushed on
// the app's root navigator. The player area declares the launcher; the shell,
// which owns the navigator, fills it.

#include "core/startup/start_routines.h"
#include "player/kodik/screen/kodik_player_screen_push.h"
#include "player/sources/voice_player_args.h"
#include "shell/rootview/root_view_rules.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration voicePlayerLauncherRoutine{
    {QStringLiteral("KodikPlayerScreen.voicePlayerLauncher"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         player::setVoicePlayerLauncher([](player::VoicePlayerArgs arguments) {
             return pushKodikPlayerScreen(std::move(arguments), RootViewRules::instance().navigator());
         });
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
