#include "support/view_shot.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace quorvinel::test {

void useSoftwareRendering() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

QString saveViewShot(QQuickWindow& window, const QString& name) {
    const QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    const QImage picture = window.grabWindow();
    if (picture.isNull()) return {};
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

}  // namespace quorvinel::test
