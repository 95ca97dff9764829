#include "app_entry.h"
#include "device_storage_channel.h"
#include "engine_host_window.h"
#include "show_request_server.h"
#include "single_instance.h"
#include "win32/command_line.h"

#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

namespace {

// Every event goes through the app's platform-dispatcher hook: a failure that
// escapes a handler is logged there and the client goes on.
class GuardedApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        return quorvinel::deliverEventGuarded([&] { return QApplication::notify(receiver, event); });
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorvinel::runner;
    // Copied before QApplication takes its own options out of argv: the app
    // gets the command line exactly as written.
    const std::vector<std::string> arguments = ArgumentsFromArgv(argc, argv);

    // One instance per session, decided before any Qt object exists.
    SingleInstanceLock lock;
    std::optional<SingleInstancePaths> paths;
    if (const std::optional<int> handedOver = claimSingleInstance(arguments, lock, paths)) return *handedOver;

    quorvinel::prepareBeforeApplication(argc, argv);
    // The web engine shares the GL context with Qt Quick: it must be set up
    // before the application object exists.
    QtWebEngineQuick::initialize();
    GuardedApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QT_STRINGIFY(QUORVINEL_VERSION)));

    // Listening before the window exists: a second start that comes meanwhile
    // is answered once the window is there.
    ShowRequestServer showRequests;
    if (servesShowRequests(arguments) && paths) showRequests.listen(QString::fromStdString(paths->socketPath));

    registerDeviceStorageChannel();
    auto window = std::make_unique<EngineHostWindow>();
    if (!window->createNativeWindow()) {
        window.reset();
        endSingleInstance(showRequests, lock);
        return 1;
    }
    EngineHostWindow* host = window.get();
    showRequests.setTarget([host] { host->raiseHostWindow(); });

    quorvinel::AppHost appHost;
    appHost.window = host;
    for (const std::string& argument : arguments) appHost.arguments << QString::fromStdString(argument);
    appHost.firstFrameReady = [host] { host->onFirstFrameReady(); };
    quorvinel::startApp(appHost);
    const int code = QGuiApplication::exec();
    showRequests.setTarget({});
    window.reset();
    endSingleInstance(showRequests, lock);
    return code;
}
