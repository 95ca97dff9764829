#pragma once

// The app's lifecycle as the main window shows it: resumed while the window
// is shown and not minimised, hidden while minimised, paused while hidden
// (in the tray). Keyboard focus plays no part.

#include "core/net/connectivity_monitor.h"

#include <QObject>

class QWindow;

namespace quorvinel {

class AppLifecycle : public QObject {
    Q_OBJECT
public:
    static AppLifecycle& instance();

    AppLifecycleState state() const { return state_; }
    // Announces a change (and tells the connectivity monitor); the same
    // state again is no change.
    void setState(AppLifecycleState state);
    // Follows `window` from now on.
    void follow(QWindow& window);

    void resetForTesting();

    // The system asks the app to use less memory (MemoryPressureWatch);
    // views that can drop costly effects listen.
    void notifyMemoryPressure() { emit memoryPressure(); }

signals:
    void stateChanged(quorvinel::AppLifecycleState state);
    void memoryPressure();

private:
    AppLifecycleState state_ = AppLifecycleState::Resumed;
};

// The lifecycle state a window's visibility stands for.
AppLifecycleState lifecycleStateForVisibility(int windowVisibility);
// Whether the window is out of sight in `state`: hidden to the tray or minimised.
inline bool windowHiddenIn(AppLifecycleState state) {
    return state == AppLifecycleState::Hidden || state == AppLifecycleState::Paused;
}

}  // namespace quorvinel
