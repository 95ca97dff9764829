// Hands the root screen what it needs of the desktop window: the messages
// compact mode, the window's revision and the top bar's navigation bridge.

#include "shell/root_screen_window_hooks.h"

#include "core/startup/start_routines.h"
#include "core/ui/desktop_navigation_controller.h"
#include "desktop/desktop_window_service.h"
#include "shell/legacy_root_screen_state.h"

#include <QPointer>

namespace quorvinel {
namespace {

using RootStep = Task<void> (LegacyRootScreenState::*)();

// The bridge may run an action after the root has gone.
Task<void> runOnRoot(QPointer<LegacyRootScreenState> root, RootStep step) {
    if (root) co_await (root.data()->*step)();
}

DesktopNavigationController::Action rootAction(LegacyRootScreenState& state, RootStep step) {
    return [root = QPointer(&state), step] { return runOnRoot(root, step); };
}

const StartRoutineRegistration rootScreenWindowHooks{
    {QStringLiteral("DesktopWindowService.rootScreenHooks"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         installRootScreenWindowHooks();
         co_return;
     }}};

}  // namespace

void installRootScreenWindowHooks() {
    RootScreenHooks& hooks = RootScreenHooks::instance();
    hooks.isMessagesCompactMode = [] { return DesktopWindowService::instance().isMessagesCompactMode(); };
    // Another tab takes the whole window back; the service logs a failure
    // and the tab switches all the same.
    hooks.exitMessagesCompactMode = [] {
        launch([]() -> Task<void> { co_await DesktopWindowService::instance().exitMessagesCompactMode(); });
    };
    hooks.listenWindowRevision = [](QObject* context, std::function<void()> onChange) {
        return QObject::connect(&DesktopWindowService::instance(), &DesktopWindowService::revisionChanged, context,
                                std::move(onChange));
    };
    hooks.registerDesktopNavigation = [](LegacyRootScreenState& state) {
        const QPointer<LegacyRootScreenState> root(&state);
        DesktopNavigationController::instance().registerRoot({
            rootAction(state, &LegacyRootScreenState::navigateHome),
            rootAction(state, &LegacyRootScreenState::navigateBack),
            rootAction(state, &LegacyRootScreenState::onDesktopRefresh),
            rootAction(state, &LegacyRootScreenState::navigateForward),
            [root] { return root && root->canGoBack(); },
            [root] { return root && root->canGoForward(); },
        });
    };
    hooks.publishDesktopNavigationState = [] { DesktopNavigationController::instance().publishState(); };
    hooks.clearDesktopNavigation = [] { DesktopNavigationController::instance().clear(); };
}

}  // namespace quorvinel
