// Every window's popups keep their presses, and their Escape, from the page
// under them, from before the first frame.

#include "core/startup/start_routines.h"
#include "core/ui/popup_keys.h"
#include "core/ui/popup_press_guard.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration popupPressGuard{
    {QStringLiteral("PopupPressGuard.install"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         PopupPressGuard::install();
         PopupEscapeGuard::install();
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
