#pragma once

#include "core/async/serial_task_queue.h"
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
// Every mode operation runs on one serial queue, so operations started from
// different places (the tray, a player, the messages tab, media full screen)
// never interleave at an await; a messages transition asked for while
// another one is queued or running is dropped. None of them throws.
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
    // What is written out before the process ends (default: the log and the
    // preferences still being written).
    void setExitFlush(std::function<Task<void>()> flush) { exitFlush_ = std::move(flush); }

    Task<void> ensureInitialized(bool startHidden);
    Task<void> showAndFocus(bool maximize = false);
    Task<void> hideToBackground();
    Task<void> exitApplication();
    Task<void> syncMediaFullScreen();
    // The small always-on-top player window (460 × 278, at least 360 × 214,
    // centred and fitted) and back to the size, place and maximised state
    // the window had before; entering leaves the messages mode first.
    Task<void> enterCompactPlayerMode();
    Task<void> exitCompactPlayerMode();
    // The narrow messages window (430 × 820, at least 380 × 620, fitted to
    // the work area) and back. A call while another messages transition is
    // queued or running is dropped.
    Task<void> enterMessagesCompactMode();
    Task<void> exitMessagesCompactMode();
    // Asks the runner to keep the window inside its monitor's work area.
    Task<void> fitWindowToWorkArea(const QString& reason);
    // The window's close request (close prevention on): hides it to the tray.
    void onWindowClose();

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
    struct SavedWindow {
        bool maximized = false;
        std::optional<QSize> size;
        std::optional<QPoint> position;
    };

    // Runs `body` on the queue; skipped once the app is exiting.
    Task<void> queued(Task<void> (DesktopWindowService::*body)());
    Task<void> initializeNow();
    Task<void> windowSetUp();
    Task<void> showAndFocusNow(bool maximize);
    Task<void> hideNow();
    Task<void> syncMediaFullScreenNow();
    Task<void> enterCompactPlayerNow();
    Task<void> exitCompactPlayerNow();
    Task<void> enterMessagesNow();
    Task<void> exitMessagesNow();
    // Saves the window's state, then takes it out of full screen and
    // maximised for a compact mode.
    SavedWindow saveWindow();
    // Back to the normal minimum size and the saved geometry.
    Task<void> restoreWindow(bool wasOn, const SavedWindow& saved, const QString& reason);
    void raiseRevision();
    // Listed in the taskbar, shown and focused.
    void bringUp();
    // Whether an operation resumed after an await may go on.
    bool stillRunning(const QPointer<DesktopWindowService>& self) const { return self && !self->exiting_ && self->manager_; }
    bool trayAvailable() const;
    void endProcess(int code);

    QPointer<WindowManager> manager_;
    std::function<bool()> trayAvailable_;
    std::function<void(int)> processExit_;
    std::function<Task<void>()> exitFlush_;
    QMetaObject::Connection mediaConnection_;
    SerialTaskQueue queue_;
    bool initialized_ = false;
    bool exiting_ = false;
    bool startHidden_ = false;
    bool mediaFullScreen_ = false;
    bool maximizedBeforeMediaFullScreen_ = true;
    bool compactPlayerMode_ = false;
    SavedWindow savedPlayer_;
    bool messagesCompactMode_ = false;
    bool messagesTransitionBusy_ = false;
    SavedWindow savedMessages_;
    int revision_ = 0;
};

// Front doors of start-up and the tray.
Task<void> initDesktopWindow(bool startHidden);
Task<void> showAppWindow();
Task<void> hideAppWindow();
Task<void> exitApp();

}  // namespace quorvinel
