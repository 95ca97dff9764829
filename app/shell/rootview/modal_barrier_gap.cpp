#include "shell/rootview/modal_barrier_gap.h"

#include <QQuickWindow>

namespace quorvinel {

namespace {

// The containment mask of one popup's barrier: its own box less the gap.
// The popup asks the barrier's contains() both to block a press and to
// decide whether a press outside closes it.
class BarrierMask : public QObject {
    Q_OBJECT

public:
    BarrierMask(QQuickItem* barrier, ModalBarrierGap* gap) : QObject(barrier), barrier_(barrier), gap_(gap) {}

    Q_INVOKABLE bool contains(const QPointF& point) const {
        if (!barrier_) return false;
        if (!QRectF(0, 0, barrier_->width(), barrier_->height()).contains(point)) return false;
        return !gap_ || !gap_->covers(barrier_->mapToScene(point));
    }

private:
    QPointer<QQuickItem> barrier_;
    QPointer<ModalBarrierGap> gap_;
};

}  // namespace

ModalBarrierGap::ModalBarrierGap(QObject* parent) : QObject(parent) {}

void ModalBarrierGap::setTarget(QQuickItem* target) {
    if (target_ == target) return;
    if (target_) disconnect(target_, nullptr, this, nullptr);
    target_ = target;
    if (target_) {
        connect(target_, &QQuickItem::windowChanged, this, &ModalBarrierGap::watchWindow);
        watchWindow(target_->window());
    } else {
        watchWindow(nullptr);
    }
    emit targetChanged();
}

bool ModalBarrierGap::covers(const QPointF& scenePoint) const {
    if (!target_ || !target_->isVisible() || target_->window() != window_) return false;
    return target_->mapRectToScene(QRectF(0, 0, target_->width(), target_->height())).contains(scenePoint);
}

void ModalBarrierGap::watchWindow(QQuickWindow* window) {
    if (window_ == window) return;
    disconnect(contentConnection_);
    disconnect(overlayConnection_);
    window_ = window;
    overlay_ = nullptr;
    if (!window_) return;
    // The popups' layer is made with the first popup, as a child of the content
    // item; queued, as it is told while the layer is still being constructed.
    contentConnection_ = connect(window_->contentItem(), &QQuickItem::childrenChanged, this,
                                 &ModalBarrierGap::watchOverlay, Qt::QueuedConnection);
    watchOverlay();
}

void ModalBarrierGap::watchOverlay() {
    if (overlay_ || !window_) return;
    for (QQuickItem* child : window_->contentItem()->childItems()) {
        if (!child->inherits("QQuickOverlay")) continue;
        overlay_ = child;
        disconnect(contentConnection_);
        // Queued: a barrier joins the overlay first and is stacked under its popup after.
        overlayConnection_ = connect(child, &QQuickItem::childrenChanged, this, &ModalBarrierGap::maskBarriers,
                                     Qt::QueuedConnection);
        maskBarriers();
        return;
    }
}

void ModalBarrierGap::maskBarriers() {
    if (!overlay_) return;
    // The overlay holds the popups and, stacked just below each modal or
    // dimming one, its barrier. Other items placed there keep their presses.
    const QList<QQuickItem*> children = overlay_->childItems();
    for (qsizetype i = 0; i + 1 < children.size(); ++i) {
        QQuickItem* child = children[i];
        if (child->inherits("QQuickPopupItem") || !children[i + 1]->inherits("QQuickPopupItem")) continue;
        if (child->containmentMask()) continue;
        child->setContainmentMask(new BarrierMask(child, this));
    }
}

}  // namespace quorvinel

#include "modal_barrier_gap.moc"

#include "moc_modal_barrier_gap.cpp"
