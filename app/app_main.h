#pragma once

#include "core/async/task.h"

#include <QStringList>

#include <chrono>

namespace quorvinel {

// The steps start-up runs, in the order mainBody calls them. The desktop
// implementation drives the real services; tests substitute a recording one.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    virtual Task<void> initLog() = 0;
    virtual void installErrorHooks() = 0;
    virtual void initVideoBackend() = 0;
    virtual Task<void> initDesktopWindow(bool startHidden) = 0;
    virtual Task<void> initTray() = 0;
    virtual Task<void> loadSettings() = 0;
    virtual Task<void> loadTheme() = 0;
    virtual void startViewTree() = 0;
    // Completes at the end of the first frame; on a hidden start, once the
    // hidden window has been configured (a hidden window draws no frames).
    virtual Task<void> firstFrame(bool startHidden) = 0;
    virtual Task<void> ensureWebViewEnvironment() = 0;
    virtual Task<void> warmUpWebView() = 0;
    virtual Task<void> wait(std::chrono::milliseconds duration) = 0;
};

// True for "--background", "/background", "--hidden" and "/hidden", trimmed,
// in any case.
bool isStartHiddenSwitch(const QString& argument);

// Runs mainBody inside the guarded zone: an uncaught failure of anything it
// starts is logged once under "Uncaught zone error" and never ends the process.
Task<void> main(const QStringList& arguments, StartupSteps& steps);
Task<void> mainBody(QStringList arguments, StartupSteps& steps);

}  // namespace quorvinel
