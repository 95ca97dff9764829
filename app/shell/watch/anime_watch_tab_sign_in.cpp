// A guest's report, download or "Авторизоваться" of the completion dialog
// opens the sign-in sheet over the tab.

#include "core/startup/start_routines.h"
#include "shell/signin/sign_in_sheet_opener.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"

namespace quorvinel::watch {

void installWatchTabSignInSheet() {
    AnimeWatchTabHooks::instance().openSignInSheet = [](AnimeWatchTabState& tab, std::function<void()> signedIn) {
        openSignInSheet(tab.view(), std::move(signedIn));
    };
}

namespace {

const StartRoutineRegistration watchTabSignInRoutine{
    {QStringLiteral("AnimeWatchTab.signInSheet"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         if (!AnimeWatchTabHooks::instance().openSignInSheet) installWatchTabSignInSheet();
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel::watch
