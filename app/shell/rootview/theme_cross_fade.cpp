#include "shell/rootview/theme_cross_fade.h"

#include "core/settings/app_theme_controller.h"

#include <QPainter>
#include <QQuickWindow>

namespace quorvinel {

ThemeCrossFade::ThemeCrossFade(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&AppThemeController::instance(), &AppThemeController::darkModeChanging, this,
            &ThemeCrossFade::takePicture);
}

void ThemeCrossFade::takePicture() {
    QQuickWindow* shown = window();
    // A hidden window has nothing to fade. During a fade the picture shows
    // what is on screen, the fading picture included.
    if (!shown || !shown->isVisible()) return;
    QImage picture = shown->grabWindow();
    if (picture.isNull()) return;
    const bool was = holding();
    picture_ = std::move(picture);
    if (!was) emit holdingChanged();
    update();
    emit pictureTaken();
}

void ThemeCrossFade::release() {
    if (!holding()) return;
    picture_ = {};
    emit holdingChanged();
    update();
}

void ThemeCrossFade::paint(QPainter* painter) {
    if (picture_.isNull()) return;
    painter->drawImage(boundingRect(), picture_);
}

}  // namespace quorvinel
