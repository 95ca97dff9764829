// Hands the root screen its dashboard loads, its pages and the routing of
// clicked desktop toasts.

#include "core/startup/start_routines.h"
#include "desktop/notifications/desktop_notification_service.h"
#include "shell/legacy_root_screen_state.h"
#include "shell/root/root_dashboard.h"
#include "shell/root/root_dashboard_loads.h"
#include "shell/root/root_notification_router.h"
#include "shell/root/root_pages.h"
#include "shell/root/root_start.h"
#include "shell/rootview/root_view_rules.h"

#include <QPointer>
#include <QQuickItem>

namespace quorvinel {
namespace {

const QUrl kDailyWheelPage(QStringLiteral("qrc:/Quorvinel/Shell/Root/DailyWheelPage.qml"));
const QUrl kSettingsRoute(QStringLiteral("qrc:/Quorvinel/Shell/Root/SettingsRouteView.qml"));

QQuickItem* rootNavigator(LegacyRootScreenState& state) {
    if (QQuickItem* own = state.navigator()) return own;
    return RootViewRules::instance().navigator();
}

Task<QVariant> pushOverRoot(LegacyRootScreenState& state, QString pageName, QString title, QVariantMap properties) {
    QQuickItem* navigator = rootNavigator(state);
    if (pageName == u"dailyWheelPage") {
        properties.insert(QStringLiteral("wheelUrl"), state.dailyWheelScreenUrl());
        co_return co_await pushQmlPage(navigator, kDailyWheelPage, std::move(properties));
    }
    if (pageName == u"settingsRouteView") co_return co_await pushQmlPage(navigator, kSettingsRoute, std::move(properties));
    co_return co_await pushRootPage(navigator, std::move(pageName), std::move(title), std::move(properties));
}

const StartRoutineRegistration rootScreenRoutine{
    {QStringLiteral("LegacyRootScreen.rootHooks"), StartPhase::BeforeFirstFrame, 0, []() -> Task<void> {
         installRootScreenHooks();
         co_return;
     }}};

}  // namespace

void installRootScreenHooks() {
    RootScreenHooks& hooks = RootScreenHooks::instance();
    hooks.loadContinueWatching = [](LegacyRootScreenState& state, bool queueIfBusy, bool silent) {
        return rootDashboardLoadsOf(state)->loadContinueWatching(queueIfBusy, silent);
    };
    hooks.continueWatchingIdleAndEmpty = [](LegacyRootScreenState& state) {
        return rootDashboardLoadsOf(state)->isIdleAndEmpty();
    };
    hooks.loadWideDailyWheelSummary = [](LegacyRootScreenState& state, bool force) {
        QPointer<RootDashboardLoads> loads = rootDashboardLoadsOf(state);
        launch([loads, force]() -> Task<void> {
            if (loads) co_await loads->loadWideDailyWheelSummary(force, force);
        });
    };
    hooks.wheelSummaryStreamed = [](LegacyRootScreenState& state) { rootDashboardLoadsOf(state)->takeStreamedSummary(); };
    hooks.dashboard = [](LegacyRootScreenState& state) -> QObject* { return rootDashboardOf(state); };
    hooks.pushPage = [](LegacyRootScreenState& state, QString pageName, QString title, QVariantMap properties) {
        return pushOverRoot(state, std::move(pageName), std::move(title), std::move(properties));
    };
    hooks.subscribeNotificationClicks = [](LegacyRootScreenState& state) {
        QPointer<RootNotificationRouter> router = rootNotificationRouterOf(state);
        DesktopNotificationService& service = DesktopNotificationService::instance();
        QPointer<LegacyRootScreenState> root(&state);
        QObject::connect(&service, &DesktopNotificationService::clicked, router, [router, root](const QString& payload) {
            // A disposed root no longer follows the clicks.
            if (router && root && root->mounted()) launch([router, payload] { return router->handleClick(payload); });
        });
        // Kept clicks wait for the root's first frame.
        router->keepPendingClicks(service.takePendingClicks());
    };
    hooks.handlePendingNotificationClicks = [](LegacyRootScreenState& state) {
        QPointer<RootNotificationRouter> router = rootNotificationRouterOf(state);
        const QStringList kept = router->takeKeptClicks();
        if (kept.isEmpty()) return;
        launch([router, kept]() -> Task<void> {
            if (router) co_await router->handlePendingClicks(kept);
        });
    };
}

}  // namespace quorvinel
