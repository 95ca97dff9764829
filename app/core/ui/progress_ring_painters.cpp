#include "core/ui/progress_ring_painters.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kRingPi = std::numbers::pi;

double shortestSide(QSizeF box) { return std::min(box.width(), box.height()); }

void strokeArc(QPainter& painter, const QRectF& square, const RingArc& arc, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arcPath(square, arc.start, arc.sweep));
}

}  // namespace

// --- downloads ---------------------------------------------------------------

double downloadRingStroke(double width) { return std::clamp(0.07 * finiteOr(width, 0), 2.6, 5.0); }

void DownloadProgressRingPainter::setProgress(double progress) {
    const Fields next = withFieldSet(fields_, &Fields::progress, finiteOr(progress, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void DownloadProgressRingPainter::setTrackColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::trackColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void DownloadProgressRingPainter::draw(QPainter& painter, QSizeF box, const Fields& fields) {
    if (!paintableBox(box)) return;
    const double W = box.width();
    const double s = downloadRingStroke(W);
    const double R = (W - s) / 2;
    if (!(R > 0)) return;
    const QRectF square(W / 2 - R, box.height() / 2 - R, 2 * R, 2 * R);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fields.trackColor, s, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(square);
    const double progress = finiteOr(fields.progress, 0);
    if (progress != 0)
        strokeArc(painter, square, {-kRingPi / 2, progress * 2 * kRingPi}, QPen(kArcColor, s, Qt::SolidLine, Qt::RoundCap));
    painter.restore();
}

// --- chronicle -----------------------------------------------------------------

ChronicleRingGeometry chronicleRingGeometry(QSizeF box, double progress) {
    ChronicleRingGeometry g;
    g.stroke = std::max(0.075 * shortestSide(box), 7.0);
    const double inset = g.stroke / 2 + 2;
    g.square = QRectF(inset, inset, box.width() - 2 * inset, box.height() - 2 * inset);
    g.progress = std::clamp(finiteOr(progress, 0), 0.0, 1.0);
    return g;
}

void ChronicleProgressRingPainter::setProgress(double progress) {
    const Fields next = withFieldSet(fields_, &Fields::progress, finiteOr(progress, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void ChronicleProgressRingPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void ChronicleProgressRingPainter::setDark(bool dark) {
    const Fields next = withFieldSet(fields_, &Fields::dark, dark);
    store(fields_, next, shouldRepaint(fields_, next));
}

void ChronicleProgressRingPainter::draw(QPainter& painter, QSizeF box, const Fields& fields) {
    if (!paintableBox(box)) return;
    const ChronicleRingGeometry g = chronicleRingGeometry(box, fields.progress);
    if (!g.square.isValid()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colorAt(fields.dark ? QColor(Qt::white) : QColor(Qt::black), 0.08), g.stroke, Qt::SolidLine,
                        Qt::RoundCap));
    painter.drawEllipse(g.square);
    if (g.progress > 0) {
        const QPainterPath arc = arcPath(g.square, -kRingPi / 2, g.progress * 2 * kRingPi);
        strokeBlurred(painter, arc, QPen(colorAt(fields.color, 0.16), g.stroke + 5, Qt::SolidLine, Qt::RoundCap), 7);
        const QConicalGradient shade =
            sweepGradient(g.square.center(), -kRingPi / 2, 3 * kRingPi / 2, {QColor(0x8B7DFF), fields.color}, -kRingPi / 2);
        painter.setPen(QPen(QBrush(shade), g.stroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arc);
    }
    painter.restore();
}

// --- tournament dial -----------------------------------------------------------

TournamentDialGeometry tournamentDialGeometry(QSizeF box, bool live) {
    TournamentDialGeometry g;
    const double R = shortestSide(box) / 2 - 5;
    g.square = QRectF(box.width() / 2 - R, box.height() / 2 - R, 2 * R, 2 * R);
    g.glow = {-0.7 * kRingPi, 1.35 * kRingPi};
    g.value = {-0.72 * kRingPi, (live ? 1.42 : 1.18) * kRingPi};
    g.glowAlpha = live ? 0.28 : 0.18;
    return g;
}

void TournamentDialPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void TournamentDialPainter::setSecondColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::secondColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void TournamentDialPainter::setLive(bool live) {
    const Fields next = withFieldSet(fields_, &Fields::live, live);
    store(fields_, next, shouldRepaint(fields_, next));
}

void TournamentDialPainter::draw(QPainter& painter, QSizeF box, const Fields& fields) {
    if (!paintableBox(box)) return;
    const TournamentDialGeometry g = tournamentDialGeometry(box, fields.live);
    if (!(g.square.width() > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colorAt(Qt::white, 0.1), 2.2));
    painter.drawEllipse(g.square);
    strokeBlurred(painter, arcPath(g.square, g.glow.start, g.glow.sweep),
                  QPen(colorAt(fields.color, g.glowAlpha), 7, Qt::SolidLine, Qt::RoundCap), 7);
    const QConicalGradient shade =
        sweepGradient(g.square.center(), -kRingPi / 2, 3 * kRingPi / 2, {fields.color, fields.secondColor, fields.color});
    strokeArc(painter, g.square, g.value, QPen(QBrush(shade), 3.2, Qt::SolidLine, Qt::RoundCap));
    painter.restore();
}

// --- honour ring ---------------------------------------------------------------

HonourRingGeometry honourRingGeometry(QSizeF box, bool topThree) {
    HonourRingGeometry g;
    const double W = box.width(), H = box.height();
    g.stroke = std::max(0.04 * shortestSide(box), 1.2);
    const double s = g.stroke;
    g.oval = QRectF(QPointF(s, s), QPointF(W - s, H - s));
    g.upper = {1.08 * kRingPi, 0.84 * kRingPi};
    g.lower = {0.08 * kRingPi, 0.84 * kRingPi};
    if (topThree) {
        g.dots = {{{W / 2, 1.2 * s}, 0.9 * s}, {{0.14 * W, 0.7 * H}, 0.72 * s}, {{0.86 * W, 0.7 * H}, 0.72 * s}};
    }
    return g;
}

void HonourRingPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void HonourRingPainter::setTopThree(bool on) {
    const Fields next = withFieldSet(fields_, &Fields::topThree, on);
    store(fields_, next, shouldRepaint(fields_, next));
}

void HonourRingPainter::draw(QPainter& painter, QSizeF box, const Fields& fields) {
    if (!paintableBox(box)) return;
    const HonourRingGeometry g = honourRingGeometry(box, fields.topThree);
    if (!g.oval.isValid()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(colorAt(fields.color, fields.topThree ? 0.72 : 0.36), g.stroke, Qt::SolidLine, Qt::RoundCap);
    strokeArc(painter, g.oval, g.upper, pen);
    strokeArc(painter, g.oval, g.lower, pen);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colorAt(fields.color, 0.86));
    for (const HonourRingDot& dot : g.dots) painter.drawEllipse(dot.center, dot.radius, dot.radius);
    painter.restore();
}

}  // namespace quorvinel

#include "moc_progress_ring_painters.cpp"
