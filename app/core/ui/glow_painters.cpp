#include "core/ui/glow_painters.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kGlowPi = std::numbers::pi;

QRectF ovalAround(QPointF c, double rx, double ry) { return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry); }

void strokeGlowArc(QPainter& painter, const GlowArc& arc, const QColor& color, double width) {
    painter.setPen(QPen(colorAt255(color, arc.alpha), width, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arcPath(arc.oval, arc.start, arc.sweep));
}

}  // namespace

// --- wheel tab glow ----------------------------------------------------------------

WheelTabGlowGeometry wheelTabGlowGeometry(QSizeF box, double phase) {
    WheelTabGlowGeometry g;
    const double W = box.width(), H = box.height();
    const double G = 2 * kGlowPi * finiteOr(phase, 0);
    g.center = QPointF(0.5 * W, 0.58 * H);
    g.glowRadius = 0.48 * std::min(W, H);
    for (int j = 0; j < 3; ++j) {
        const QPointF c(g.center.x(), g.center.y() + 5 * std::sin(1.7 * j + G) + 12 * j - 10);
        GlowArc arc;
        arc.oval = ovalAround(c, (0.78 - 0.08 * j) * W / 2, (0.24 - 0.025 * j) * H / 2);
        arc.start = (j % 2 == 1 ? -0.22 * G : 0.28 * G) + j;
        arc.sweep = 1.35 * kGlowPi;
        arc.alpha = alpha255(0.3 - 0.055 * j);
        g.orbits.append(arc);
    }
    for (int j = 0; j < 11; ++j) {
        const int k = j % 3;
        const double r = j * 2 * kGlowPi / 11 + 0.25 * G;
        g.dots.append({{g.center.x() + std::cos(r) * (0.28 + 0.035 * k) * W,
                        g.center.y() + std::sin(r) * (0.25 + 0.05 * (j % 2)) * H},
                       k == 0 ? 1.8 : 1.1});
    }
    return g;
}

void WheelTabGlowPainter::setGlowColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::glowColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void WheelTabGlowPainter::setDotColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::dotColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void WheelTabGlowPainter::setPhase(double phase) {
    const Fields next = withFieldSet(fields_, &Fields::phase, finiteOr(phase, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

namespace {

void drawWheelTabDisc(QPainter& painter, const WheelTabGlowGeometry& g, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(g.center, g.glowRadius);
    glow.setColorAt(0, colorAt(color, 0.25));
    glow.setColorAt(0.55, colorAt(color, 0.08));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(g.center, g.glowRadius, g.glowRadius);
    painter.restore();
}

void drawWheelTabOrbits(QPainter& painter, const WheelTabGlowGeometry& g, const WheelTabGlowPainter::Fields& f) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const GlowArc& arc : g.orbits) strokeGlowArc(painter, arc, f.glowColor, 1.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(f.dotColor);
    for (const GlowDot& dot : g.dots) painter.drawEllipse(dot.center, dot.radius, dot.radius);
    painter.restore();
}

}  // namespace

void WheelTabGlowPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!paintableBox(box)) return;
    const WheelTabGlowGeometry g = wheelTabGlowGeometry(box, f.phase);
    drawWheelTabDisc(painter, g, f.glowColor);
    drawWheelTabOrbits(painter, g, f);
}

void WheelTabGlowPainter::paint(QPainter* painter) {
    const QSizeF size = box();
    if (!paintableBox(size)) return;
    const WheelTabGlowGeometry g = wheelTabGlowGeometry(size, fields_.phase);
    // The item's picture is drawn at the window's pixel ratio through the
    // painter's scale: the disc is kept at that many pixels.
    const qreal ratio = std::max<qreal>(1, std::abs(painter->deviceTransform().m11()));
    if (disc_.isNull() || discBox_ != size || discColor_ != fields_.glowColor || discRatio_ != ratio) {
        disc_ = QImage((size * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        disc_.setDevicePixelRatio(ratio);
        disc_.fill(Qt::transparent);
        QPainter discPainter(&disc_);
        drawWheelTabDisc(discPainter, g, fields_.glowColor);
        discBox_ = size;
        discColor_ = fields_.glowColor;
        discRatio_ = ratio;
    }
    painter->drawImage(QPointF(0, 0), disc_);
    drawWheelTabOrbits(*painter, g, fields_);
}

// --- glow card orbit ---------------------------------------------------------------

void GlowCardOrbitPainter::setPhase(double phase) {
    const Fields next = withFieldSet(fields_, &Fields::phase, finiteOr(phase, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void GlowCardOrbitPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!paintableBox(box)) return;
    const double W = box.width(), H = box.height();
    const QColor cyan(0x49CFFF);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF c(0.72 * W, (0.18 + 0.08 * std::sin(2 * kGlowPi * finiteOr(f.phase, 0))) * H);
    painter.setPen(QPen(colorAt(cyan, 0.08), 1.2, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arcPath(ovalAround(c, 0.46 * W, 0.46 * W), -0.3, 1.9));
    const QPointF g(0.08 * W, 0.08 * H);
    QRadialGradient glow(g, 0.42 * W);
    glow.setColorAt(0, colorAt(cyan, 0.16));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(g, 0.42 * W, 0.42 * W);
    painter.restore();
}

// --- podium halo ---------------------------------------------------------------------

PodiumHaloGeometry podiumHaloGeometry(QSizeF box, double phase, bool pulsing) {
    PodiumHaloGeometry g;
    const double W = box.width(), H = box.height();
    const double u = 2 * kGlowPi * finiteOr(phase, 0);
    const QPointF c(W / 2, H / 2);
    const double R = std::min(W, H) / 2 - 3;
    g.intensity = pulsing ? 0.62 + 0.28 * std::sin(u) : 0.5;
    const double o = g.intensity;
    const double a = 0.18 + 0.16 * o;
    for (int j = 0; j < 4; ++j) {
        const double r = R - 4.2 * j;
        GlowArc arc;
        arc.oval = ovalAround(c, r, r);
        arc.start = j * kGlowPi / 2.1 + u;
        arc.sweep = (0.34 + 0.04 * j) * kGlowPi;
        arc.alpha = alpha255(j < 2 ? a : 0.62 * a);
        g.arcs.append(arc);
    }
    g.lineAlpha = 0.34 + 0.18 * o;
    g.boltAlpha = 0.44 + 0.24 * o;
    g.dotAlpha = pulsing ? 133 : 66;
    for (int j = 0; j < 6; ++j) {
        const double angle = j * kGlowPi / 3 + u;
        const double d = (j % 2 == 1 ? 0.7 : 0.86) * R;
        g.dots.append({{c.x() + std::cos(angle) * d, c.y() + std::sin(angle) * d}, j % 2 == 1 ? 1.1 : 1.6});
    }
    return g;
}

void PodiumHaloPainter::setPhase(double phase) {
    const Fields next = withFieldSet(fields_, &Fields::phase, finiteOr(phase, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setColorA(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::colorA, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setColorB(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::colorB, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setColorC(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::colorC, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setPulsing(bool on) {
    const Fields next = withFieldSet(fields_, &Fields::pulsing, on);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setEmphasized(bool on) {
    const Fields next = withFieldSet(fields_, &Fields::emphasized, on);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::setDark(bool dark) {
    const Fields next = withFieldSet(fields_, &Fields::dark, dark);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumHaloPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!paintableBox(box)) return;
    const double W = box.width(), H = box.height();
    const PodiumHaloGeometry g = podiumHaloGeometry(box, f.phase, f.pulsing);
    const double u = 2 * kGlowPi * finiteOr(f.phase, 0);
    const double R = std::min(W, H) / 2 - 3;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (int j = 0; j < g.arcs.size(); ++j)
        if (g.arcs[j].oval.width() > 0)
            strokeGlowArc(painter, g.arcs[j], j % 2 == 1 ? f.colorB : f.colorA, f.emphasized ? 3 : 2.2);

    const double lineWidth = f.emphasized ? 2.1 : 1.7;
    painter.setPen(QPen(colorAt(f.colorA, g.lineAlpha), lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2, H / 2 + 3 * std::sin(u)), QPointF(W / 2 - 0.52 * R, H / 2));
    painter.setPen(QPen(colorAt(f.colorB, g.lineAlpha), lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(W / 2 + 0.52 * R, H / 2), QPointF(W - 2, H / 2 - 3 * std::cos(u)));

    for (int sigma : {-1, 1}) {
        const double x0 = W / 2 + 0.92 * R * sigma;
        QPainterPath bolt;
        bolt.moveTo(x0, H / 2 - 0.24 * R);
        bolt.lineTo(x0 + 7 * sigma, H / 2 - 0.04 * R);
        bolt.lineTo(x0 + 2 * sigma, H / 2 - 0.01 * R);
        bolt.lineTo(x0 + 10 * sigma, H / 2 + 0.25 * R);
        painter.setPen(QPen(colorAt(sigma < 0 ? f.colorA : f.colorB, g.boltAlpha), 1.4, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(bolt);
    }

    painter.setPen(Qt::NoPen);
    for (int j = 0; j < g.dots.size(); ++j) {
        painter.setBrush(colorAt255(j % 2 == 1 ? f.colorA : f.colorC, g.dotAlpha));
        painter.drawEllipse(g.dots[j].center, g.dots[j].radius, g.dots[j].radius);
    }
    painter.restore();
}

}  // namespace quorvinel

#include "moc_glow_painters.cpp"
