#include "core/ui/desktop_navigation_controller.h"

#include "core/async/clock.h"
#include "core/log/app_log_service.h"
#include "core/service_reset.h"

#include <QQmlEngine>

namespace quorvinel {
namespace {

const ServiceReset navigationReset([] { DesktopNavigationController::instance().resetForTesting(); });

}  // namespace

DesktopNavigationController::DesktopNavigationController(QObject* parent) : QObject(parent) {}

DesktopNavigationController& DesktopNavigationController::instance() {
    // Never destroyed: QML and the root screen may hold it until exit.
    static DesktopNavigationController* const object = new DesktopNavigationController;
    return *object;
}

DesktopNavigationController* DesktopNavigationController::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void DesktopNavigationController::registerRoot(RootActions actions) {
    root_ = std::move(actions);
    publishState();
}

void DesktopNavigationController::clear() {
    root_ = {};
    for (ScreenHandler& entry : screenHandlers_) disconnect(entry.destroyed);
    screenHandlers_.clear();
    publishState();
}

void DesktopNavigationController::setScreenRefreshHandler(QObject* owner, Action handler) {
    if (!owner) return;
    removeScreenRefreshHandler(owner);
    ScreenHandler entry{owner, owner, std::move(handler), {}};
    entry.destroyed = connect(owner, &QObject::destroyed, this, [this, owner] {
        std::erase_if(screenHandlers_, [owner](const ScreenHandler& e) { return e.key == owner; });
    });
    screenHandlers_.push_back(std::move(entry));
    publishState();
}

void DesktopNavigationController::removeScreenRefreshHandler(QObject* owner) {
    const auto found =
        std::find_if(screenHandlers_.begin(), screenHandlers_.end(), [owner](const ScreenHandler& e) { return e.key == owner; });
    if (found == screenHandlers_.end()) return;
    disconnect(found->destroyed);
    screenHandlers_.erase(found);
    publishState();
}

int DesktopNavigationController::screenRefreshHandlerCount() const { return int(screenHandlers_.size()); }

bool DesktopNavigationController::evaluate(const Test& test) {
    if (!test) return false;
    try {
        return test();
    } catch (...) {
        return false;
    }
}

void DesktopNavigationController::publishState() {
    const DesktopNavigationState next{evaluate(root_.canGoBack), evaluate(root_.canGoForward)};
    if (next == state_) return;
    state_ = next;
    emit stateChanged();
}

Task<void> DesktopNavigationController::run(Action action) {
    if (!action) co_return;
    co_await action();
    publishState();
}

Task<void> DesktopNavigationController::goHome() { return run(root_.home); }
Task<void> DesktopNavigationController::goBack() { return run(root_.back); }
Task<void> DesktopNavigationController::goForward() { return run(root_.forward); }

Task<void> DesktopNavigationController::refresh() {
    if (refreshRunning_) co_return;
    const auto now = clock::steadyNow();
    if (lastRefreshAt_ && now - *lastRefreshAt_ < kRefreshInterval) co_return;
    lastRefreshAt_ = now;
    refreshRunning_ = true;
    emit refreshRunningChanged();
    Action handler = !screenHandlers_.empty() ? screenHandlers_.back().handler : root_.refresh;
    std::exception_ptr failure;
    try {
        co_await run(std::move(handler));
    } catch (...) {
        failure = std::current_exception();
    }
    refreshRunning_ = false;
    emit refreshRunningChanged();
    publishState();
    if (failure) std::rethrow_exception(failure);
}

void DesktopNavigationController::startDetached(Task<void> (DesktopNavigationController::*step)(), const char* what) {
    launch([this, step, context = QString::fromLatin1(what)]() -> Task<void> {
        std::exception_ptr failure;
        try {
            co_await (this->*step)();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) co_await reportError(failure, QString(), context);
    });
}

void DesktopNavigationController::home() { startDetached(&DesktopNavigationController::goHome, "DesktopNavigationController.goHome"); }
void DesktopNavigationController::back() { startDetached(&DesktopNavigationController::goBack, "DesktopNavigationController.goBack"); }
void DesktopNavigationController::forward() {
    startDetached(&DesktopNavigationController::goForward, "DesktopNavigationController.goForward");
}
void DesktopNavigationController::requestRefresh() {
    startDetached(&DesktopNavigationController::refresh, "DesktopNavigationController.refresh");
}

void DesktopNavigationController::resetForTesting() {
    clear();
    lastRefreshAt_.reset();
    if (refreshRunning_) {
        refreshRunning_ = false;
        emit refreshRunningChanged();
    }
    if (state_ != DesktopNavigationState{}) {
        state_ = {};
        emit stateChanged();
    }
}

}  // namespace quorvinel

#include "moc_desktop_navigation_controller.cpp"
