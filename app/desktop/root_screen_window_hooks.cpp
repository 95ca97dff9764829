// Hands the root screen what it needs of the desktop window: the messages
// compact mode and the window's revision.

#include "core/startup/start_routines.h"
#include "desktop/desktop_window_service.h"
#include "shell/legacy_root_screen_state.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration rootScreenWindowHooks{
    {QStringLiteral("DesktopWindowService.rootScreenHooks"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         RootScreenHooks& hooks = RootScreenHooks::instance();
         hooks.isMessagesCompactMode = [] { return DesktopWindowService::instance().isMessagesCompactMode(); };
         hooks.listenWindowRevision = [](QObject* context, std::function<void()> onChange) {
             return QObject::connect(&DesktopWindowService::instance(), &DesktopWindowService::revisionChanged, context,
                                     std::move(onChange));
         };
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
