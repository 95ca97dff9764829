// The support board fills the page the load-error panel opens and the end
// of the messages hub's support page.

#include "core/startup/start_routines.h"
#include "core/widgets/support_board_hook.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration supportBoardHook{
    {QStringLiteral("SupportBoardScreen.registerHook"), StartPhase::BeforeFirstFrame, 0, [] {
         SupportBoardHook::instance().setBoardSource(
             QUrl(QStringLiteral("qrc:/Quorvinel/Social/SupportBoard/SupportBoardScreen.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
