#include "profile/views/backdrop_gradient_painter.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace quorvinel {

DiagonalGradientPainter::DiagonalGradientPainter(QQuickItem* parent) : QQuickPaintedItem(parent) {
    connect(this, &DiagonalGradientPainter::changed, this, [this] { update(); });
}

void DiagonalGradientPainter::paint(QPainter* painter) {
    if (painter) paintGradient(*painter, width(), height(), from_, to_);
}

void DiagonalGradientPainter::paintGradient(QPainter& painter, double width, double height, const QColor& from,
                                            const QColor& to) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return;
    QLinearGradient gradient(QPointF(0, 0), QPointF(width, height));
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(QRectF(0, 0, width, height), gradient);
}

}  // namespace quorvinel
