#pragma once

#include "core/async/task.h"

#include <QString>

#include <functional>
#include <vector>

namespace quorvinel {

// When a start routine runs, relative to the first frame.
enum class StartPhase {
    // Awaited before the view tree starts (the tray, settings and theme loads).
    BeforeFirstFrame,
    // Started once the first frame is done; never delays it.
    AfterFirstFrame,
    // Started by the boot sequence once the root screen is up.
    Deferred,
};

// One piece of start-up work of a subsystem, named for the log.
struct StartRoutine {
    QString name;  // "Class.method", the log's context of its failures
    StartPhase phase = StartPhase::Deferred;
    // Routines of a phase start in ascending rank, so ties start in an
    // unspecified order; start-up awaits them side by side.
    int rank = 0;
    std::function<Task<void>()> run;
};

// The routines subsystems add to start-up. The process registry is filled by
// StartRoutineRegistration objects in the subsystems' sources; tests build
// their own.
class StartRoutines {
public:
    static StartRoutines& instance();

    void add(StartRoutine routine);
    // The routines of `phase`, by rank, then in the order they were added.
    std::vector<StartRoutine> inPhase(StartPhase phase) const;

    // Starts every routine of `phase` in rank order, so that they interleave,
    // and completes once all have finished. A routine that throws before its
    // first await counts as failed like one that fails later. With a
    // `groupContext`, the first failure is logged once under it; without, each
    // failure is logged under its routine's name. Never fails.
    Task<void> run(StartPhase phase, QString groupContext = {}) const;

private:
    std::vector<StartRoutine> routines_;
};

// Adds a routine to the process registry when the program starts:
//
//     const StartRoutineRegistration trayRoutine{
//         {"DesktopTrayService.ensureInitialized", StartPhase::BeforeFirstFrame, 100,
//          [] { return DesktopTrayService::instance().ensureInitialized(); }}};
struct StartRoutineRegistration {
    explicit StartRoutineRegistration(StartRoutine routine);
};

}  // namespace quorvinel
