#include "support/view_shot.h"

#include "support/look_check.h"
#include "support/press_check.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace quorvinel::test {

void useSoftwareRendering() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

QString saveViewShot(QQuickWindow& window, const QString& name) {
    // What the shot shows is what a person sees: no control in the toolkit's look.
    const QStringList styled = toolkitStyledParts(window.contentItem());
    if (!styled.isEmpty())
        ADD_FAILURE() << name.toStdString() << " shows controls in the toolkit's look, not the app's:\n"
                      << styled.join(QLatin1Char('\n')).toStdString();
    // Nor a control whose press a handler beneath it takes too.
    const QStringList shared = sharedPressHandlers(window.contentItem());
    if (!shared.isEmpty())
        ADD_FAILURE() << name.toStdString() << " shows handlers that share their press with one beneath "
                      << "(support/press_check.h):\n" << shared.join(QLatin1Char('\n')).toStdString();
    const QString folder = qEnvironmentVariable("QUORVINEL_SHOT_DIR");
    if (folder.isEmpty()) return {};
    QDir().mkpath(folder);
    const QImage picture = window.grabWindow();
    if (picture.isNull()) return {};
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    return picture.save(path) ? path : QString();
}

}  // namespace quorvinel::test
