// Hands the TV title page the TV player it opens.
#include "core/startup/start_routines.h"
#include "shell/title/title_page_hooks.h"

namespace quorvinel::tv {
namespace {

const StartRoutineRegistration tvPlayerTitleHookRoutine{
    {QStringLiteral("TitlePageHooks.tvPlayerScreen"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         TitlePageHooks::instance().tvPlayerScreenSource =
             QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel::tv
