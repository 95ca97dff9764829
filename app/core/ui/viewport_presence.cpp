#include "core/ui/viewport_presence.h"

#include <QPointer>
#include <QQuickWindow>

namespace quorvinel {
bool viewportShowsBox(const QRectF& box, const QSizeF& viewport) {
    return box.width() > 0 && box.height() > 0 && box.right() > 0 && box.bottom() > 0 &&
           box.left() < viewport.width() && box.top() < viewport.height();
}

ViewportPresence::ViewportPresence(QQuickItem* parent) : QQuickItem(parent) {}

ViewportPresence::~ViewportPresence() {
    for (const auto& c : std::as_const(connections_)) QObject::disconnect(c);
}

void ViewportPresence::componentComplete() {
    QQuickItem::componentComplete();
    watch();
}

void ViewportPresence::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange || change == ItemParentHasChanged) {
        if (isComponentComplete()) watch();
    } else if (change == ItemVisibleHasChanged) {
        schedule();
    }
}

void ViewportPresence::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    schedule();
}

// Every ancestor's move, resize or visibility, the viewport's scroll and the
// window's size; the check itself runs once after a burst of them.
void ViewportPresence::watch() {
    for (const auto& c : std::as_const(connections_)) QObject::disconnect(c);
    connections_.clear();
    for (QQuickItem* p = parentItem(); p; p = p->parentItem()) {
        connections_ << connect(p, &QQuickItem::xChanged, this, &ViewportPresence::schedule)
                     << connect(p, &QQuickItem::yChanged, this, &ViewportPresence::schedule)
                     << connect(p, &QQuickItem::widthChanged, this, &ViewportPresence::schedule)
                     << connect(p, &QQuickItem::heightChanged, this, &ViewportPresence::schedule)
                     << connect(p, &QQuickItem::visibleChanged, this, &ViewportPresence::schedule)
                     << connect(p, &QQuickItem::parentChanged, this, &ViewportPresence::watch);
        if (p->inherits("QQuickFlickable")) {
            connections_ << connect(p, SIGNAL(contentXChanged()), this, SLOT(check()))
                         << connect(p, SIGNAL(contentYChanged()), this, SLOT(check()));
        }
    }
    if (QQuickWindow* shownIn = window()) {
        connections_ << connect(shownIn, &QWindow::widthChanged, this, &ViewportPresence::schedule)
                     << connect(shownIn, &QWindow::heightChanged, this, &ViewportPresence::schedule);
    }
    schedule();
}

void ViewportPresence::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer(this)] {
            if (!self) return;
            self->scheduled_ = false;
            self->check();
        },
        Qt::QueuedConnection);
}

void ViewportPresence::check() {
    bool shown = false;
    if (window() && isVisible()) {
        // Within every scroll viewport it lies in (a carousel inside a page)
        // and within the window.
        const QRectF box(0, 0, width(), height());
        shown = viewportShowsBox(mapRectToScene(box), window()->size());
        for (QQuickItem* p = parentItem(); shown && p; p = p->parentItem()) {
            if (p->inherits("QQuickFlickable")) shown = viewportShowsBox(mapRectToItem(p, box), p->size());
        }
    }
    if (shown == inView_) return;
    inView_ = shown;
    emit inViewChanged();
}

}  // namespace quorvinel

#include "moc_viewport_presence.cpp"
