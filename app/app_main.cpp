#include "app_main.h"

#include "core/log/app_log_service.h"
#include "core/startup/first_frame_gate.h"

namespace quorvinel {

bool isStartHiddenSwitch(const QString& argument) {
    const QString normalized = argument.trimmed().toLower();
    return normalized == QStringLiteral("--background") || normalized == QStringLiteral("/background") ||
           normalized == QStringLiteral("--hidden") || normalized == QStringLiteral("/hidden");
}

Task<void> main(const QStringList& arguments, StartupSteps& steps, const StartRoutines& routines) {
    auto guarded = Zone::Spec().onError([](std::exception_ptr error) {
        reportError(error, QString(), QStringLiteral("Uncaught zone error"));
    });
    Task<void> body = Zone::run(std::move(guarded), [&] { return mainBody(arguments, steps, routines); });
    try {
        co_await body;
    } catch (...) {
        // The body's own failure is logged like any other uncaught one.
        reportError(std::current_exception(), QString(), QStringLiteral("Uncaught zone error"));
    }
}

Task<void> mainBody(QStringList arguments, StartupSteps& steps, const StartRoutines& routines) {
    co_await steps.initLog();
    steps.installErrorHooks();
    // The compile needs none of what follows: it runs beside the window's
    // set-up and the loads before the first frame.
    steps.compileViewTree();

    bool startHidden = false;
    for (const QString& argument : arguments) startHidden = startHidden || isStartHiddenSwitch(argument);

    steps.initVideoBackend();
    co_await steps.initDesktopWindow(startHidden);

    // The tray, settings and theme loads (and whatever else runs before the
    // first frame) interleave; all finish before it, successful or not.
    co_await routines.run(StartPhase::BeforeFirstFrame, QStringLiteral("main settings/theme load"));

    // What the views start but the first frame does not show waits for it.
    FirstFrameGate::hold();
    steps.startViewTree();

    // Work after the first frame (the web view warm-up) never blocks the boot.
    StartupSteps* stepsPtr = &steps;
    const StartRoutines* routinesPtr = &routines;
    launch([stepsPtr, routinesPtr, startHidden]() -> Task<void> {
        try {
            co_await stepsPtr->firstFrame(startHidden);
        } catch (...) {
            FirstFrameGate::release();
            throw;
        }
        FirstFrameGate::release();
        co_await routinesPtr->run(StartPhase::AfterFirstFrame);
    });
}

}  // namespace quorvinel
