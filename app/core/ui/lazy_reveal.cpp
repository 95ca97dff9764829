#include "core/ui/lazy_reveal.h"

#include <QPointer>
#include <QQuickWindow>

#include <cmath>

namespace quorvinel {
namespace {

double finiteMargin(double margin) { return std::isfinite(margin) ? margin : 0; }

// The nearest enclosing scroll viewport (a Flickable and what derives from it).
QQuickItem* enclosingViewport(const QQuickItem* item) {
    for (QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->inherits("QQuickFlickable")) return p;
    }
    return nullptr;
}

}  // namespace

bool lazyRevealIsNear(const QRectF& box, double viewportHeight, double margin) {
    const double m = finiteMargin(margin);
    return box.top() <= viewportHeight + m && box.bottom() >= -m;
}

bool lazyRevealIsNearWindow(double top, double bottom, double verticalScale, double windowHeight, double margin) {
    const double scale = std::isfinite(verticalScale) && verticalScale > 0 ? verticalScale : 1;
    const double m = finiteMargin(margin) * scale;
    return top <= windowHeight + m && bottom >= -m;
}

LazyRevealWatcher::LazyRevealWatcher(QQuickItem* parent) : QQuickItem(parent) {}

LazyRevealWatcher::~LazyRevealWatcher() {
    QObject::disconnect(firstFrame_);
    timer_.stop();
}

void LazyRevealWatcher::setRevealMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    emit changed();
}

void LazyRevealWatcher::setDeferred(bool deferred) {
    if (deferred == deferred_) return;
    const bool wasRevealed = revealed();
    deferred_ = deferred;
    if (!deferred_) timer_.stop();
    emit changed();
    if (revealed() != wasRevealed) emit revealedChanged();
    if (deferred_ && completed_ && !revealed_ && window()) startChecking();
}

void LazyRevealWatcher::componentComplete() {
    QQuickItem::componentComplete();
    completed_ = true;
    if (deferred_ && !revealed_ && window()) startChecking();
}

void LazyRevealWatcher::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange) return;
    if (!data.window) {
        QObject::disconnect(firstFrame_);
        timer_.stop();
    } else if (completed_ && deferred_ && !revealed_ && !timer_.isActive()) {
        startChecking();
    }
}

void LazyRevealWatcher::startChecking() {
    QPointer<LazyRevealWatcher> self(this);
    timer_.start(kCheckInterval, [self] {
        if (self) self->check();
    });
    // And once right after the next frame, when the page is laid out.
    QObject::disconnect(firstFrame_);
    if (QQuickWindow* shownIn = window()) {
        firstFrame_ = connect(shownIn, &QQuickWindow::frameSwapped, this, [this] {
            QObject::disconnect(firstFrame_);
            check();
        }, Qt::QueuedConnection);
    }
}

void LazyRevealWatcher::check() {
    if (revealed_ || !deferred_) {
        timer_.stop();
        return;
    }
    // Not laid out, or hidden for now: the next tick tries again.
    if (!window() || !isVisible() || width() <= 0 || height() <= 0) return;
    bool near = false;
    if (QQuickItem* viewport = enclosingViewport(this)) {
        near = lazyRevealIsNear(mapRectToItem(viewport, QRectF(0, 0, width(), height())), viewport->height(), margin_);
    } else {
        const QPointF topLeft = mapToScene(QPointF(0, 0));
        const QPointF bottomLeft = mapToScene(QPointF(0, height()));
        const double scale = std::abs(mapToScene(QPointF(0, 1)).y() - topLeft.y());
        near = lazyRevealIsNearWindow(std::min(topLeft.y(), bottomLeft.y()), std::max(topLeft.y(), bottomLeft.y()),
                                      scale, window()->height(), margin_);
    }
    if (!near) return;
    timer_.stop();
    revealed_ = true;
    emit revealedChanged();
}

}  // namespace quorvinel

#include "moc_lazy_reveal.cpp"
