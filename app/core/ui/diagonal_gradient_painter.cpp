#include "core/ui/diagonal_gradient_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include <cmath>

namespace quorvinel {

DiagonalGradientPainter::DiagonalGradientPainter(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &DiagonalGradientPainter::changed, this, [this] { update(); });
}

void DiagonalGradientPainter::paint(QPainter* painter) {
    if (painter) paintGradient(*painter, width(), height(), from_, to_, radius_, via_, roundBottom_);
}

void DiagonalGradientPainter::paintGradient(QPainter& painter, double width, double height, const QColor& from,
                                            const QColor& to, double radius, const QColor& via, bool roundBottom) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return;
    QLinearGradient gradient(QPointF(0, 0), QPointF(width, height));
    gradient.setColorAt(0, from);
    if (via.isValid()) gradient.setColorAt(0.5, via);
    gradient.setColorAt(1, to);
    const QRectF box(0, 0, width, height);
    const double limit = roundBottom ? std::min(width, height) / 2 : std::min(width / 2, height);
    const double r = std::isfinite(radius) ? std::clamp(radius, 0.0, limit) : 0.0;
    if (r <= 0) {
        painter.fillRect(box, gradient);
        return;
    }
    QPainterPath rounded;
    if (roundBottom) {
        rounded.addRoundedRect(box, r, r);
    } else {
        // The rounded shape reaches a radius below the box, cut at its foot.
        QPainterPath tall;
        tall.addRoundedRect(QRectF(0, 0, width, height + r), r, r);
        QPainterPath cut;
        cut.addRect(box);
        rounded = tall.intersected(cut);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(rounded, gradient);
}

}  // namespace quorvinel

#include "moc_diagonal_gradient_painter.cpp"
