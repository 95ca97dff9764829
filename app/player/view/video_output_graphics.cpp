#include "player/view/video_output_graphics.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace quorvinel::player {

void prepareVideoOutputGraphics() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
}

}  // namespace quorvinel::player
