#include "core/ui/visibility.h"

#include "core/ui/app_layout_scope.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace quorvinel {
namespace {

bool isUsableSize(const QSizeF& size) {
    return std::isfinite(size.width()) && std::isfinite(size.height()) && size.width() > 0 && size.height() > 0;
}

QQuickWindow* firstAppWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window)) return quick;
    }
    return nullptr;
}

QRectF enlarged(const QRectF& rect, double margin) { return rect.adjusted(-margin, -margin, margin, margin); }

// QRectF::intersected gives an empty rectangle for disjoint inputs, which
// isUsableRect then refuses.
QRectF intersect(const QRectF& a, const QRectF& b) {
    const double left = std::max(a.left(), b.left());
    const double top = std::max(a.top(), b.top());
    const double right = std::min(a.right(), b.right());
    const double bottom = std::min(a.bottom(), b.bottom());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

QRectF globalRectOf(const QQuickItem* item, const QRectF& rect) {
    if (!item) return rect;
    return item->mapRectToScene(rect);
}

std::optional<QSizeF> visibilityScreenSize(const QQuickItem* item) {
    if (const auto scope = layoutScopeOf(item); scope && isUsableSize(scope->unscaledSize)) return scope->unscaledSize;
    if (const QQuickWindow* first = firstAppWindow()) {
        // The logical size: the physical size over the pixel ratio.
        const QSizeF size(first->size());
        if (isUsableSize(size)) return size;
    }
    if (const QQuickWindow* own = item ? item->window() : nullptr) {
        const QSizeF size(own->size());
        if (isUsableSize(size)) return size;
    }
    return std::nullopt;
}

bool isUsableRect(const QRectF& rect, double minimumSide) {
    const double left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return false;
    return left < right && top < bottom && (right - left) > minimumSide && (bottom - top) > minimumSide;
}

bool isVisibleOnScreen(const QQuickItem* item, double margin) {
    // Not attached: not in a window, or hidden (QML keeps hidden items in
    // the tree where other toolkits take them out).
    if (!item || !item->window() || !item->isVisible()) return false;
    const QRectF own = globalRectOf(item, QRectF(0, 0, item->width(), item->height()));
    if (!isUsableRect(own)) return false;
    const std::optional<QSizeF> screen = visibilityScreenSize(item);
    if (!screen) return true;
    if (!std::isfinite(margin) || margin < 0) margin = 0;

    QRectF visible = own;
    for (const QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->clip() || !ancestor->window()) continue;
        // An empty clip hides everything, whatever the margin.
        const QRectF ownClip = ancestor->clipRect();
        if (!isUsableRect(ownClip)) return false;
        const QRectF globalClip = globalRectOf(ancestor, ownClip);
        if (!isUsableRect(globalClip)) return false;
        const QRectF clip = enlarged(globalClip, margin);
        visible = intersect(visible, clip);
        if (!isUsableRect(visible)) return false;
    }
    visible = intersect(visible, enlarged(QRectF(QPointF(0, 0), *screen), margin));
    return isUsableRect(visible, 0.5);
}

}  // namespace quorvinel
