#include "core/ui/notched_bar.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double atLeastZero(double v) { return std::max(finiteOr(v, 0), 0.0); }

}  // namespace

NotchedBarShape notchedBarShape(QSizeF size, double cornerRadius, double notchDepth, double notchWidth) {
    NotchedBarShape s;
    const double W = atLeastZero(size.width()), H = atLeastZero(size.height());
    // Each upper bound is at least 0, so a negative size never crosses a clamp.
    s.radius = std::clamp(finiteOr(cornerRadius, 0), 0.0, H / 2);
    s.notchWidth = std::max(std::min(finiteOr(notchWidth, 0), std::max(W - 2 * s.radius - 8, 0.0)), 0.0);
    s.notchDepth = std::clamp(finiteOr(notchDepth, 0), 0.0, 0.58 * H);
    return s;
}

QPainterPath notchedBarOutline(QSizeF size, double cornerRadius, double notchDepth, double notchWidth) {
    QPainterPath path;
    if (!paintableBox(size)) return path;
    const double W = size.width(), H = size.height();
    const NotchedBarShape s = notchedBarShape(size, cornerRadius, notchDepth, notchWidth);
    const double r = s.radius, h = s.notchWidth / 2, q = s.notchDepth, cx = W / 2;
    path.moveTo(r, 0);
    if (h > 0 && q > 0) {
        path.lineTo(cx - h, 0);
        path.cubicTo(cx - 0.62 * h, 0, cx - 0.58 * h, 0.34 * q, cx - 0.38 * h, 0.72 * q);
        path.cubicTo(cx - 0.24 * h, q, cx - 0.1 * h, q, cx, q);
        path.cubicTo(cx + 0.1 * h, q, cx + 0.24 * h, q, cx + 0.38 * h, 0.72 * q);
        path.cubicTo(cx + 0.58 * h, 0.34 * q, cx + 0.62 * h, 0, cx + h, 0);
    }
    path.lineTo(W - r, 0);
    path.quadTo(W, 0, W, r);
    path.lineTo(W, H - r);
    path.quadTo(W, H, W - r, H);
    path.lineTo(r, H);
    path.quadTo(0, H, 0, H - r);
    path.lineTo(0, r);
    path.quadTo(0, 0, r, 0);
    path.closeSubpath();
    return path;
}

// --- painter -------------------------------------------------------------------

void NotchedBarPainter::setFillColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::fillColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}
void NotchedBarPainter::setBorderColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::borderColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}
void NotchedBarPainter::setShadowColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::shadowColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}
void NotchedBarPainter::setCornerRadius(double radius) {
    const Fields next = withFieldSet(fields_, &Fields::cornerRadius, finiteOr(radius, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}
void NotchedBarPainter::setNotchWidth(double width) {
    const Fields next = withFieldSet(fields_, &Fields::notchWidth, finiteOr(width, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}
void NotchedBarPainter::setNotchDepth(double depth) {
    const Fields next = withFieldSet(fields_, &Fields::notchDepth, finiteOr(depth, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void NotchedBarPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    const QPainterPath outline = notchedBarOutline(box, f.cornerRadius, f.notchDepth, f.notchWidth);
    if (outline.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar's shadow, softened by wider, fainter strokes a little below
    // the outline. Inside the box it shows only round the notch: elsewhere
    // the box would cut it off straight, so hosts lay a drop shadow of their
    // own under the bar.
    const NotchedBarShape shape = notchedBarShape(box, f.cornerRadius, f.notchDepth, f.notchWidth);
    if (f.shadowColor.alpha() > 0 && shape.notchWidth > 0 && shape.notchDepth > 0) {
        painter.save();
        QPainterPath rim;
        rim.addRect(QRectF(box.width() / 2 - shape.notchWidth / 2 - 8, 0, shape.notchWidth + 16, shape.notchDepth + 6));
        painter.setClipPath(rim.subtracted(outline));
        strokeBlurred(painter, outline.translated(0, 3), QPen(f.shadowColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                      6);
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(f.fillColor);
    painter.drawPath(outline);
    painter.setPen(QPen(f.borderColor, 1.05, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    painter.restore();
}

// --- clipper -------------------------------------------------------------------

void NotchedBarClipper::setCornerRadius(double radius) {
    const Fields next = withFieldSet(fields_, &Fields::cornerRadius, finiteOr(radius, 0));
    store(fields_, next, shouldReclip(fields_, next));
}
void NotchedBarClipper::setNotchWidth(double width) {
    const Fields next = withFieldSet(fields_, &Fields::notchWidth, finiteOr(width, 0));
    store(fields_, next, shouldReclip(fields_, next));
}
void NotchedBarClipper::setNotchDepth(double depth) {
    const Fields next = withFieldSet(fields_, &Fields::notchDepth, finiteOr(depth, 0));
    store(fields_, next, shouldReclip(fields_, next));
}

QPainterPath NotchedBarClipper::clipFor(QSizeF size) const {
    return notchedBarOutline(size, fields_.cornerRadius, fields_.notchDepth, fields_.notchWidth);
}

bool NotchedBarClipper::contains(const QPointF& point) const { return clipFor(box()).contains(point); }

void NotchedBarClipper::paint(QPainter* painter) {
    const QPainterPath clip = clipFor(box());
    if (clip.isEmpty()) return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    painter->drawPath(clip);
}

}  // namespace quorvinel

#include "moc_notched_bar.cpp"
