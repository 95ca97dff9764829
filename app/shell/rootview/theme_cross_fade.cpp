#include "shell/rootview/theme_cross_fade.h"

#include "core/settings/app_theme_controller.h"
#include "core/ui/render_turns.h"
#include "core/ui/scene_float.h"

#include <QPainter>
#include <QQuickWindow>

namespace quorvinel {

ThemeCrossFade::ThemeCrossFade(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::NoButton);
    connect(&AppThemeController::instance(), &AppThemeController::darkModeChanging, this,
            &ThemeCrossFade::takePicture);
}

ThemeCrossFade::~ThemeCrossFade() {
    if (holding()) SceneFloatLayer::instance().changeCoverCount(-1);
}

void ThemeCrossFade::takePicture() {
    QQuickWindow* shown = window();
    // A hidden window has nothing to fade. During a fade the picture shows
    // what is on screen, the fading picture included.
    if (!shown || !shown->isVisible()) return;
    // The picture lies over everything: a part floating in its own window
    // above the main one comes back into it first, into the picture.
    const bool was = holding();
    if (!was) SceneFloatLayer::instance().changeCoverCount(1);
    QImage picture = shown->grabWindow();
    // The grab drew outside a frame: its turn ends here.
    RenderTurns::instance().giveAfterGrab(shown);
    if (picture.isNull()) {
        if (!was) SceneFloatLayer::instance().changeCoverCount(-1);
        return;
    }
    picture_ = std::move(picture);
    if (!was) emit holdingChanged();
    update();
    emit pictureTaken();
}

void ThemeCrossFade::release() {
    if (!holding()) return;
    picture_ = {};
    SceneFloatLayer::instance().changeCoverCount(-1);
    emit holdingChanged();
    update();
}

// Hidden between fades, it makes no picture of the window's size: the sync
// updates hidden items' nodes too, and the first frame filled and uploaded
// a transparent picture of the whole window.
QSGNode* ThemeCrossFade::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    if (!isVisible()) return old;
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void ThemeCrossFade::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue) update();
}

void ThemeCrossFade::paint(QPainter* painter) {
    if (picture_.isNull()) return;
    painter->drawImage(boundingRect(), picture_);
}

}  // namespace quorvinel
