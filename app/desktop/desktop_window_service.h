#pragma once

#include "core/async/task.h"
#include "desktop/window_manager.h"

#include <QObject>
#include <QPointer>

#include <optional>

#include <functional>

namespace quorvinel {

// The one owner of the main window's modes: configures it at start-up, keeps
// the app alive in the tray when the window is closed, shows and hides it,
// follows media full screen and ends the process.
//
// The app uses instance(); tests construct their own with a fake manager.
class DesktopWindowService : public QObject {
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    DesktopWindowService();
    ~DesktopWindowService() override;
    static DesktopWindowService& instance();

    // The window to drive; must be set before ensureInitialized.
    void setWindowManager(WindowManager* manager);
    WindowManager* windowManager() const { return manager_; }
    // Whether a tray icon can take the window (default: the system tray exists).
    void setTrayAvailable(std::function<bool()> probe) { trayAvailable_ = std::move(probe); }
    // How the process ends (default: leave the event loop with the code).
    void setProcessExit(std::function<void(int)> exit) { processExit_ = std::move(exit); }

    Task<void> ensureInitialized(bool startHidden);
    Task<void> showAndFocus(bool maximize = false);
    Task<void> hideToBackground();
    Task<void> exitApplication();
    Task<void> syncMediaFullScreen();
    // Least form: clears the compact player mode, drops always-on-top (not
    // set by this build), restores the minimum size, leaves full screen,
    // fits the window and shows it. Errors are logged, never raised.
    Task<void> exitCompactPlayerMode();
    // The narrow messages window (430 × 820, at least 380 × 620, fitted to
    // the work area) and back to the size, place and maximised state it had
    // before. A call while one of them runs is dropped.
    Task<void> enterMessagesCompactMode();
    Task<void> exitMessagesCompactMode();

    bool isInitialized() const { return initialized_; }
    bool isExiting() const { return exiting_; }
    bool isStartHidden() const { return startHidden_; }
    bool isCompactPlayerMode() const { return compactPlayerMode_; }
    bool isMessagesCompactMode() const { return messagesCompactMode_; }
    int revision() const { return revision_; }

signals:
    void revisionChanged();
    // The window service finished its set-up and made the first show (or
    // kept the window hidden): the moment a hidden start counts as its first frame.
    void firstShowDone();

private:
    Task<void> windowSetUp();
    Task<void> fitWindowToWorkArea(const QString& reason);
    void onWindowClose();
    bool trayAvailable() const;

    QPointer<WindowManager> manager_;
    std::function<bool()> trayAvailable_;
    std::function<void(int)> processExit_;
    QMetaObject::Connection mediaConnection_;
    bool initialized_ = false;
    bool exiting_ = false;
    bool startHidden_ = false;
    bool mediaFullScreen_ = false;
    bool maximizedBeforeMediaFullScreen_ = true;
    bool compactPlayerMode_ = false;
    bool messagesCompactMode_ = false;
    bool messagesTransitionBusy_ = false;
    bool savedMaximized_ = false;
    std::optional<QSize> savedSize_;
    std::optional<QPoint> savedPosition_;
    int revision_ = 0;
};

// Front doors of start-up and the tray.
Task<void> initDesktopWindow(bool startHidden);
Task<void> showAppWindow();
Task<void> hideAppWindow();
Task<void> exitApp();

}  // namespace quorvinel
