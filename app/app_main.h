#pragma once

#include "core/async/task.h"
#include "core/startup/start_routines.h"

#include <QStringList>

namespace quorvinel {

// The fixed steps start-up runs, in the order mainBody calls them. The
// desktop implementation drives the real services; tests substitute a
// recording one. Work that subsystems add to start-up is not a step here: it
// registers itself as a StartRoutine.
class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    virtual Task<void> initLog() = 0;
    virtual void installErrorHooks() = 0;
    // Begins compiling the root view off the interface thread; startViewTree
    // makes it once compiled.
    virtual void compileViewTree() = 0;
    virtual void initVideoBackend() = 0;
    virtual Task<void> initDesktopWindow(bool startHidden) = 0;
    virtual void startViewTree() = 0;
    // Completes at the end of the first frame; on a hidden start, once the
    // hidden window has been configured (a hidden window draws no frames).
    virtual Task<void> firstFrame(bool startHidden) = 0;
};

// True for "--background", "/background", "--hidden" and "/hidden", trimmed,
// in any case.
bool isStartHiddenSwitch(const QString& argument);

// Runs mainBody inside the guarded zone: an uncaught failure of anything it
// starts is logged once under "Uncaught zone error" and never ends the process.
// `routines` must outlive the first frame (the process registry does).
Task<void> main(const QStringList& arguments, StartupSteps& steps,
                const StartRoutines& routines = StartRoutines::instance());
// Before the view tree, the routines of StartPhase::BeforeFirstFrame run side
// by side and are all awaited (their first failure is logged once under
// "main settings/theme load"); those of StartPhase::AfterFirstFrame start
// once the first frame is done.
Task<void> mainBody(QStringList arguments, StartupSteps& steps, const StartRoutines& routines);

}  // namespace quorvinel
