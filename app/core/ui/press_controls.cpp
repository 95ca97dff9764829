#include "core/ui/press_controls.h"

#include <QQuickItem>

namespace quorvinel {
namespace {

bool inherits(const QObject* object, const char* className) { return object->inherits(className); }

bool takesLeftPress(const QQuickItem* item) {
    for (const QObject* child : item->children()) {
        if (!inherits(child, "QQuickTapHandler") || !child->property("enabled").toBool()) continue;
        if (child->property("acceptedButtons").value<Qt::MouseButtons>() & Qt::LeftButton) return true;
    }
    if (inherits(item, "QQuickMouseArea"))
        return item->property("acceptedButtons").value<Qt::MouseButtons>() & Qt::LeftButton;
    return inherits(item, "QQuickAbstractButton") && (item->acceptedMouseButtons() & Qt::LeftButton);
}

bool controlUnder(const QQuickItem* item, QPointF scenePoint) {
    for (const QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled()) continue;
        const bool inside = child->contains(child->mapFromScene(scenePoint));
        // A child's children may reach past it, unless it clips them.
        if (!inside && child->clip()) continue;
        if (inside && takesLeftPress(child)) return true;
        if (controlUnder(child, scenePoint)) return true;
    }
    return false;
}

}  // namespace

bool pressLandsOnControl(const QQuickItem* area, QPointF scenePoint) {
    return area && controlUnder(area, scenePoint);
}

bool PressControls::controlAt(QQuickItem* area, qreal x, qreal y) const {
    return area && pressLandsOnControl(area, area->mapToScene(QPointF(x, y)));
}

}  // namespace quorvinel

#include "moc_press_controls.cpp"
