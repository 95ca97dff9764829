#include "app_entry.h"
#include "engine_host_window.h"

#include <QApplication>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

int main(int argc, char* argv[]) {
    quorvinel::prepareBeforeApplication();
    // The web engine shares the GL context with Qt Quick: it must be set up
    // before the application object exists.
    QtWebEngineQuick::initialize();
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvinel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvinel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(QT_STRINGIFY(QUORVINEL_VERSION)));

    quorvinel::runner::EngineHostWindow window;
    quorvinel::AppHost host;
    host.window = &window;
    host.arguments = QGuiApplication::arguments().mid(1);
    host.firstFrameReady = [&window] { window.onFirstFrameReady(); };
    quorvinel::startApp(host);
    return QGuiApplication::exec();
}
