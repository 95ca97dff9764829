#pragma once

// Whether a press lands on a control inside an item. Qt Quick 6.4 gives a
// press to every tap handler under it that only watches, so a tap of an item
// that means "not on one of my controls" (a card around its own buttons, a
// screen's tap that takes the focus) acts together with the control's. An
// exclusive policy on the control does not hold inside a list or a scroll
// view (the view takes the grab at the press); the item's handler asks here
// at the press instead (BackgroundTapHandler) and leaves the press alone.

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quorvinel {

// A control under `scenePoint` inside `area` (not `area` itself) that takes a
// left press for its own: a TapHandler, a MouseArea or a button, shown and
// enabled, and not clipped away there.
bool pressLandsOnControl(const QQuickItem* area, QPointF scenePoint);

class PressControls : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // `x`, `y` in `area`'s coordinates.
    Q_INVOKABLE bool controlAt(QQuickItem* area, qreal x, qreal y) const;
};

}  // namespace quorvinel
