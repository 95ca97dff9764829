#pragma once

// Keeps the dimming of modal popups from covering one item, so that the
// window's own caption buttons stay usable while a sheet or dialog is open,
// as a system title bar would. Presses over the item neither reach the
// popup's barrier nor close the popup; everywhere else the barrier blocks
// as before.
//   ModalBarrierGap { target: captionBar }

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqml.h>

class QQuickWindow;

namespace quorvinel {

class ModalBarrierGap : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit ModalBarrierGap(QObject* parent = nullptr);

    QQuickItem* target() const { return target_; }
    void setTarget(QQuickItem* target);

    // Whether a point of the scene lies over the visible target.
    bool covers(const QPointF& scenePoint) const;

signals:
    void targetChanged();

private:
    void watchWindow(QQuickWindow* window);
    void watchOverlay();
    void maskBarriers();

    QPointer<QQuickItem> target_;
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> overlay_;
    QMetaObject::Connection windowConnection_;
    QMetaObject::Connection contentConnection_;
    QMetaObject::Connection overlayConnection_;
};

}  // namespace quorvinel
