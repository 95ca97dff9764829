// The home screen opens titles through its hook; the title area, built
// after it, fills the hook at start-up with the title page's route.

#include "core/startup/start_routines.h"
#include "shell/home/catalog_screen_hooks.h"
#include "shell/title/title_opener.h"

namespace quorvinel {

void fillHomeTitleOpeningHook() {
    home::CatalogScreenHooks::instance().openTitle = [](QQuickItem* /*context*/, home::CatalogTitleRoute route) {
        // The app's navigator: the route covers the whole window.
        return pushAnimeTitleRoute(std::move(route));
    };
}

namespace {

const StartRoutineRegistration homeTitleOpeningRoutine{
    {QStringLiteral("CatalogScreenHooks.openTitle"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         fillHomeTitleOpeningHook();
         co_return;
     }}};

}  // namespace
}  // namespace quorvinel
