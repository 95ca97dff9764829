#include "core/ui/directional_focus.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

enum class Axis { Vertical, Horizontal };

bool overlaps(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0) > 0; }

// The distance from `point` to the nearer of two edges.
double edgeDistance(double point, double edge0, double edge1) {
    return std::min(std::abs(edge0 - point), std::abs(edge1 - point));
}

}  // namespace

int nearestInDirection(const QRectF& from, const QList<QRectF>& candidates, int key) {
    Axis axis;
    bool forward;
    switch (key) {
    case Qt::Key_Up: axis = Axis::Vertical, forward = false; break;
    case Qt::Key_Down: axis = Axis::Vertical, forward = true; break;
    case Qt::Key_Left: axis = Axis::Horizontal, forward = false; break;
    case Qt::Key_Right: axis = Axis::Horizontal, forward = true; break;
    default: return -1;
    }
    const QPointF centre = from.center();
    // Along the movement and across it, for a point and for a rectangle.
    auto along = [axis](const QPointF& p) { return axis == Axis::Vertical ? p.y() : p.x(); };
    auto across = [axis](const QPointF& p) { return axis == Axis::Vertical ? p.x() : p.y(); };

    QList<int> eligible;
    for (int i = 0; i < candidates.size(); ++i) {
        const QRectF& r = candidates[i];
        if (r == from || !r.isValid()) continue;
        const double c = along(r.center());
        const bool beyond = axis == Axis::Vertical ? (forward ? c >= from.bottom() : c <= from.top())
                                                   : (forward ? c >= from.right() : c <= from.left());
        if (beyond) eligible << i;
    }
    if (eligible.isEmpty()) return -1;

    // Those sharing the current control's column (or line): the nearest along
    // the movement, then across it.
    QList<int> inBand;
    for (int i : eligible) {
        const QRectF& r = candidates[i];
        const bool shares = axis == Axis::Vertical ? overlaps(r.left(), r.right(), from.left(), from.right())
                                                   : overlaps(r.top(), r.bottom(), from.top(), from.bottom());
        if (shares) inBand << i;
    }
    if (!inBand.isEmpty()) {
        return *std::min_element(inBand.begin(), inBand.end(), [&](int a, int b) {
            const QPointF pa = candidates[a].center();
            const QPointF pb = candidates[b].center();
            const double da = std::abs(along(pa) - along(centre));
            const double db = std::abs(along(pb) - along(centre));
            if (da != db) return da < db;
            return std::abs(across(pa) - across(centre)) < std::abs(across(pb) - across(centre));
        });
    }
    // Otherwise the nearest edge across the movement decides, then along it.
    return *std::min_element(eligible.begin(), eligible.end(), [&](int a, int b) {
        const QRectF& ra = candidates[a];
        const QRectF& rb = candidates[b];
        const double ea = axis == Axis::Vertical ? edgeDistance(centre.x(), ra.left(), ra.right())
                                                 : edgeDistance(centre.y(), ra.top(), ra.bottom());
        const double eb = axis == Axis::Vertical ? edgeDistance(centre.x(), rb.left(), rb.right())
                                                 : edgeDistance(centre.y(), rb.top(), rb.bottom());
        if (ea != eb) return ea < eb;
        return std::abs(along(ra.center()) - along(centre)) < std::abs(along(rb.center()) - along(centre));
    });
}

QQuickItem* DirectionalFocus::next(QQuickItem* scope, int key) const {
    if (!scope || !scope->window()) return nullptr;
    QQuickItem* current = scope->window()->activeFocusItem();
    if (!current) return nullptr;
    if (current == scope) {
        // Focus left a control that went away or was disabled: start again at the first one.
        QQuickItem* first = scope->nextItemInFocusChain(true);
        return first && scope->isAncestorOf(first) ? first : nullptr;
    }
    if (!scope->isAncestorOf(current)) return nullptr;
    // The tab chain holds every control that takes focus (visible and enabled).
    QList<QQuickItem*> items;
    QList<QRectF> rects;
    QSet<QQuickItem*> seen{current};
    for (QQuickItem* item = current->nextItemInFocusChain(true); item && !seen.contains(item);
         item = item->nextItemInFocusChain(true)) {
        seen.insert(item);
        if (!scope->isAncestorOf(item) || !item->isVisible() || !item->isEnabled()) continue;
        items << item;
        rects << item->mapRectToItem(scope, QRectF(0, 0, item->width(), item->height()));
    }
    const QRectF from = current->mapRectToItem(scope, QRectF(0, 0, current->width(), current->height()));
    const int index = nearestInDirection(from, rects, key);
    return index >= 0 ? items[index] : nullptr;
}

}  // namespace quorvinel

#include "moc_directional_focus.cpp"
