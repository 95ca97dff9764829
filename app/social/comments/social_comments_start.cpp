// The title page embeds the comments sheet through its hook.

#include "core/startup/start_routines.h"
#include "shell/title/title_page_hooks.h"

namespace quorvinel {
namespace {

const StartRoutineRegistration commentsSheetHook{
    {QStringLiteral("AnimeCommentsSheet.registerTitlePageHook"), StartPhase::BeforeFirstFrame, 0, [] {
         TitlePageHooks::instance().commentsSheetSource =
             QUrl(QStringLiteral("qrc:/Quorvinel/Social/Comments/AnimeCommentsSheet.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
