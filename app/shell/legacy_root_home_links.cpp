// The links the root screen gives the home screen.
#include "shell/legacy_root_screen_state.h"

#include "shell/home/catalog_screen_state.h"

#include <QPointer>

namespace quorvinel {

void LegacyRootScreenState::linkHomeScreen(QObject* catalogState) {
    auto* home = qobject_cast<home::CatalogScreenState*>(catalogState);
    if (!home) return;
    QPointer<LegacyRootScreenState> self(this);
    home::CatalogRootLinks links;
    links.signIn = [self]() -> Task<void> {
        if (self) co_await self->showGuestSignInSheet();
    };
    // The root shows the wheel (inline or as a page) and selects the tab it
    // returns before this completes.
    links.openDailyWheel = [self]() -> Task<void> {
        if (self) co_await self->openDailyWheel();
    };
    links.selectTab = [self](int index) {
        if (self) self->selectTab(index);
    };
    home->setRootLinks(std::move(links));
}

}  // namespace quorvinel
