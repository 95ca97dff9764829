// Hands the TV title page its voice-over catalog and the TV shell its
// "Озвучка" page.
#include "core/startup/start_routines.h"
#include "shell/root/root_tab_screens.h"
#include "shell/title/title_page_hooks.h"

namespace quorvinel::tv {
namespace {

const StartRoutineRegistration tvVoiceScreensRoutine{
    {QStringLiteral("TitlePageHooks.tvVoiceScreen"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         TitlePageHooks::instance().tvVoiceScreenSource =
             QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvKodikCatalogScreen.qml"));
         RootTabScreens::instance().registerScreen(QStringLiteral("voiceHistoryScreen"),
                                                   QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Voice/TvVoiceHistoryPage.qml")));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel::tv
