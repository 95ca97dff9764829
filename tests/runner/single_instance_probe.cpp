// A stand-in for the program in the single-instance tests: the same start
// as the runner's up to its window, which here is a line on stdout.
//   --probe-window-fails   the window cannot be made (exit code 1)
//   --probe-window-late    the window comes when stdin says "window"

#include "show_request_server.h"
#include "single_instance.h"
#include "win32/command_line.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

namespace {
void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorvinel::runner;
    const std::vector<std::string> arguments = ArgumentsFromArgv(argc, argv);
    SingleInstanceLock lock;
    std::optional<SingleInstancePaths> paths;
    if (const std::optional<int> handedOver = claimSingleInstance(arguments, lock, paths)) return *handedOver;

    QCoreApplication app(argc, argv);
    ShowRequestServer showRequests;
    if (servesShowRequests(arguments) && paths) showRequests.listen(QString::fromStdString(paths->socketPath));
    if (HasSwitch(arguments, "--probe-window-fails")) {
        endSingleInstance(showRequests, lock);
        return 1;
    }
    const auto windowReady = [&showRequests] {
        say("window");
        showRequests.setTarget([] { say("raised"); });
    };
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    if (HasSwitch(arguments, "--probe-window-late")) {
        QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof(buffer)) > 0) windowReady();
            input.setEnabled(false);
        });
    } else {
        input.setEnabled(false);
        windowReady();
    }
    say(lock.held() ? "first" : "alone");
    return app.exec();
}
