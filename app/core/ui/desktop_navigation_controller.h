#pragma once

// The bridge between the desktop top bar's buttons and the screen that owns
// navigation. The root screen registers its home, back, refresh and forward
// actions and its two tests; a shown screen may register its own refresh,
// which wins while it is the newest. The published state enables the back
// and forward buttons. QML reads it as the singleton DesktopNavigation.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace quorvinel {

struct DesktopNavigationState {
    bool canGoBack = false;
    bool canGoForward = false;
    bool operator==(const DesktopNavigationState&) const = default;
};

class DesktopNavigationController : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopNavigation)
    QML_SINGLETON
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stateChanged)
    Q_PROPERTY(bool canGoForward READ canGoForward NOTIFY stateChanged)
    Q_PROPERTY(bool refreshRunning READ refreshRunning NOTIFY refreshRunningChanged)

public:
    using Action = std::function<Task<void>()>;
    using Test = std::function<bool()>;

    // What the root screen hands over after its first frame.
    struct RootActions {
        Action home, back, refresh, forward;
        Test canGoBack, canGoForward;
    };

    static constexpr std::chrono::seconds kRefreshInterval{5};

    static DesktopNavigationController& instance();
    // QML gets the process object, owned by C++.
    static DesktopNavigationController* create(QQmlEngine*, QJSEngine*);

    DesktopNavigationState state() const { return state_; }
    bool canGoBack() const { return state_.canGoBack; }
    bool canGoForward() const { return state_.canGoForward; }
    bool refreshRunning() const { return refreshRunning_; }

    // Stores the root screen's six callbacks and publishes.
    void registerRoot(RootActions actions);
    // Forgets the root's callbacks and every screen refresh handler; publishes.
    void clear();
    // The owner's handler becomes the newest (one entry per owner); an owner
    // that is destroyed takes its entry with it.
    void setScreenRefreshHandler(QObject* owner, Action handler);
    void removeScreenRefreshHandler(QObject* owner);
    int screenRefreshHandlerCount() const;

    // Evaluates both tests (missing or throwing: false) and announces a
    // state that differs.
    Q_INVOKABLE void publishState();

    Task<void> goHome();
    Task<void> goBack();
    Task<void> goForward();
    // Throttled: nothing while one runs, nothing within 5 s of the last
    // start (exactly 5 s passes). The newest screen handler, else the
    // root's refresh; publishes after it, also when it failed (the failure
    // is passed on).
    Task<void> refresh();

    // For the top bar's buttons: the same, started detached; a failure is
    // logged.
    Q_INVOKABLE void home();
    Q_INVOKABLE void back();
    Q_INVOKABLE void forward();
    Q_INVOKABLE void requestRefresh();

    void resetForTesting();

signals:
    void stateChanged();
    void refreshRunningChanged();

private:
    explicit DesktopNavigationController(QObject* parent = nullptr);
    Task<void> run(Action action);
    void startDetached(Task<void> (DesktopNavigationController::*step)(), const char* what);
    static bool evaluate(const Test& test);

    struct ScreenHandler {
        QPointer<QObject> owner;
        const QObject* key;
        Action handler;
        QMetaObject::Connection destroyed;
    };

    DesktopNavigationState state_;
    RootActions root_;
    std::vector<ScreenHandler> screenHandlers_;  // newest last
    std::optional<std::chrono::steady_clock::time_point> lastRefreshAt_;
    bool refreshRunning_ = false;
};

}  // namespace quorvinel
