#include "core/startup/start_routines.h"

#include "core/async/async.h"
#include "core/log/app_log_service.h"

#include <algorithm>

namespace quorvinel {
namespace {

// The routine's task; a synchronous throw becomes a failed task.
Task<void> startRoutine(const StartRoutine& routine) {
    try {
        return routine.run ? routine.run() : Task<void>::ready();
    } catch (...) {
        return Task<void>::fromError(std::current_exception());
    }
}

Task<void> logFailure(Task<void> task, QString context) {
    try {
        co_await task;
    } catch (...) {
        reportError(std::current_exception(), QString(), context);
    }
}

}  // namespace

StartRoutines& StartRoutines::instance() {
    static StartRoutines* const registry = new StartRoutines;  // filled before main, lives until exit
    return *registry;
}

void StartRoutines::add(StartRoutine routine) { routines_.push_back(std::move(routine)); }

std::vector<StartRoutine> StartRoutines::inPhase(StartPhase phase) const {
    std::vector<StartRoutine> selected;
    for (const StartRoutine& routine : routines_) {
        if (routine.phase == phase) selected.push_back(routine);
    }
    std::stable_sort(selected.begin(), selected.end(),
                     [](const StartRoutine& a, const StartRoutine& b) { return a.rank < b.rank; });
    return selected;
}

Task<void> StartRoutines::run(StartPhase phase, QString groupContext) const {
    const std::vector<StartRoutine> routines = inPhase(phase);
    std::vector<Task<void>> tasks;
    tasks.reserve(routines.size());
    for (const StartRoutine& routine : routines) {
        Task<void> task = startRoutine(routine);
        tasks.push_back(groupContext.isEmpty() ? logFailure(std::move(task), routine.name) : std::move(task));
    }
    try {
        co_await async::whenAll(std::move(tasks));
    } catch (...) {
        reportError(std::current_exception(), QString(), groupContext);
    }
}

StartRoutineRegistration::StartRoutineRegistration(StartRoutine routine) {
    StartRoutines::instance().add(std::move(routine));
}

}  // namespace quorvinel
