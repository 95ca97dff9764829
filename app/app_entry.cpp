#include "app_entry.h"

#include "core/async/zone.h"
#include "shell/shell_module.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

namespace quorvinel {

void startApp(const AppHost& host) {
    QQuickView* window = host.window;
    registerShellModule(*window->engine());
    window->setResizeMode(QQuickView::SizeRootObjectToView);
    window->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")));
    if (host.firstFrameReady) host.firstFrameReady();
}

}  // namespace quorvinel
