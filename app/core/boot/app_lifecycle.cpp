#include "core/boot/app_lifecycle.h"

#include "core/service_reset.h"

#include <QWindow>

namespace quorvinel {
namespace {

const ServiceReset lifecycleReset([] { AppLifecycle::instance().resetForTesting(); });

}  // namespace

AppLifecycle& AppLifecycle::instance() {
    static AppLifecycle lifecycle;
    return lifecycle;
}

void AppLifecycle::setState(AppLifecycleState state) {
    if (state == state_) return;
    state_ = state;
    ConnectivityMonitor::instance().onLifecycleChanged(state);
    emit stateChanged(state);
}

void AppLifecycle::follow(QWindow& window) {
    connect(&window, &QWindow::visibilityChanged, this,
            [this](QWindow::Visibility visibility) { setState(lifecycleStateForVisibility(visibility)); });
    setState(lifecycleStateForVisibility(window.visibility()));
}

void AppLifecycle::resetForTesting() { state_ = AppLifecycleState::Resumed; }

AppLifecycleState lifecycleStateForVisibility(int windowVisibility) {
    switch (static_cast<QWindow::Visibility>(windowVisibility)) {
    case QWindow::Hidden: return AppLifecycleState::Paused;
    case QWindow::Minimized: return AppLifecycleState::Hidden;
    default: return AppLifecycleState::Resumed;
    }
}

}  // namespace quorvinel

#include "moc_app_lifecycle.cpp"
