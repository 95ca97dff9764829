#include "app_main.h"

#include "core/async/async.h"
#include "core/log/app_log_service.h"

namespace quorvinel {

bool isStartHiddenSwitch(const QString& argument) {
    const QString normalized = argument.trimmed().toLower();
    return normalized == QStringLiteral("--background") || normalized == QStringLiteral("/background") ||
           normalized == QStringLiteral("--hidden") || normalized == QStringLiteral("/hidden");
}

Task<void> main(const QStringList& arguments, StartupSteps& steps) {
    auto guarded = Zone::Spec().onError([](std::exception_ptr error) {
        reportError(error, QString(), QStringLiteral("Uncaught zone error"));
    });
    Task<void> body = Zone::run(std::move(guarded), [&] { return mainBody(arguments, steps); });
    try {
        co_await body;
    } catch (...) {
        // The body's own failure is logged like any other uncaught one.
        reportError(std::current_exception(), QString(), QStringLiteral("Uncaught zone error"));
    }
}

Task<void> mainBody(QStringList arguments, StartupSteps& steps) {
    co_await steps.initLog();
    steps.installErrorHooks();

    bool startHidden = false;
    for (const QString& argument : arguments) startHidden = startHidden || isStartHiddenSwitch(argument);

    steps.initVideoBackend();
    co_await steps.initDesktopWindow(startHidden);

    // Started in this order so the three interleave; all finish before the
    // first frame, successful or not.
    std::vector<Task<void>> loads;
    loads.push_back(steps.initTray());
    loads.push_back(steps.loadSettings());
    loads.push_back(steps.loadTheme());
    try {
        co_await async::whenAll(std::move(loads));
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("main settings/theme load"));
    }

    steps.startViewTree();

    // The warm-up waits for the first frame and never blocks the boot.
    StartupSteps* stepsPtr = &steps;
    launch([stepsPtr, startHidden]() -> Task<void> {
        co_await stepsPtr->firstFrame(startHidden);
        co_await stepsPtr->ensureWebViewEnvironment();
        co_await stepsPtr->wait(std::chrono::milliseconds(900));
        co_await stepsPtr->warmUpWebView();
    });
}

}  // namespace quorvinel
