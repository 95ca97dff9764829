#include "core/ui/texture_painters.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kTexturePi = std::numbers::pi;
// No texture needs more lines than this; a bigger count means a box no
// screen shows, drawn as nothing rather than for ever.
constexpr double kMaxLines = 20000;

// Values first, first + step, … below `limit`; none when there would be too many.
QList<double> steps(double first, double step, double limit) {
    QList<double> values;
    const double count = std::ceil((limit - first) / step);
    if (!(count > 0) || count > kMaxLines) return values;
    values.reserve(qsizetype(count));
    for (int i = 0; i < int(count); ++i) {
        const double v = first + i * step;
        if (v < limit) values.append(v);
    }
    return values;
}

// Lines wholly beside the box are left out: over a full screen the
// stroker's time goes with the lines it is given, seen or not.
void drawLines(QPainter& painter, const QList<QLineF>& lines, const QPen& pen, QSizeF box) {
    painter.setPen(pen);
    const double margin = pen.widthF();
    for (const QLineF& line : lines) {
        if (std::max(line.x1(), line.x2()) < -margin || std::min(line.x1(), line.x2()) > box.width() + margin) continue;
        painter.drawLine(line);
    }
}

}  // namespace

// --- badge light streaks -------------------------------------------------------

void BadgeLightStreakPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void BadgeLightStreakPainter::setSecondColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::secondColor, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void BadgeLightStreakPainter::setDark(bool dark) {
    const Fields next = withFieldSet(fields_, &Fields::dark, dark);
    store(fields_, next, shouldRepaint(fields_, next));
}

void BadgeLightStreakPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!paintableBox(box)) return;
    const double W = box.width(), H = box.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen one(colorAt(f.color, f.dark ? 0.085 : 0.055), 1, Qt::SolidLine, Qt::FlatCap);
    const QPen two(colorAt(f.secondColor, f.dark ? 0.08 : 0.05), 1, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(one);
    painter.drawLine(QPointF(0.38 * W, -12), QPointF(0.62 * W, H + 12));
    painter.setPen(two);
    painter.drawLine(QPointF(0.52 * W, -12), QPointF(0.76 * W, H + 12));
    const double r = std::max(0.18 * W, 120.0);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arcPath(QRectF(0.88 * W - r, -0.14 * H - r, 2 * r, 2 * r), 0, 1.25 * kTexturePi));
    QRadialGradient glow(QPointF(0.88 * W, 0.4 * H), std::max(0.22 * W, 150.0));
    glow.setColorAt(0, colorAt(f.secondColor, f.dark ? 0.1 : 0.07));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    painter.fillRect(QRectF(0, 0, W, H), glow);
    painter.restore();
}

// --- star dust -------------------------------------------------------------------

QList<StarDustSpeck> starDustSpecks(qint64 seed, QSizeF box) {
    QList<StarDustSpeck> specks;
    if (!paintableBox(box)) return specks;
    constexpr quint64 kModulus = quint64(1) << 31;
    // |seed| without the overflow of negating the lowest value.
    const quint64 magnitude = seed < 0 ? quint64(-(seed + 1)) + 1 : quint64(seed);
    quint64 s = (magnitude % kModulus + 17) % kModulus;
    for (int j = 0; j < 20; ++j) {
        const quint64 s1 = (s * 1103515245u + 12345u) % kModulus;
        s = (s1 * 1103515245u + 12345u) % kModulus;
        StarDustSpeck speck;
        speck.center = QPointF(double(s1 % 1000) / 1000 * box.width(), double(s % 1000) / 1000 * box.height());
        speck.radius = j % 5 == 0 ? 1.8 : 1;
        speck.white = j % 2 == 1;
        specks.append(speck);
    }
    return specks;
}

void StarDustPainter::setSeed(qint64 seed) {
    const Fields next = withFieldSet(fields_, &Fields::seed, seed);
    store(fields_, next, shouldRepaint(fields_, next));
}

void StarDustPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void StarDustPainter::setDark(bool dark) {
    const Fields next = withFieldSet(fields_, &Fields::dark, dark);
    store(fields_, next, shouldRepaint(fields_, next));
}

void StarDustPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    const QList<StarDustSpeck> specks = starDustSpecks(f.seed, box);
    if (specks.isEmpty()) return;
    const double alpha = f.dark ? 0.3 : 0.2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const StarDustSpeck& speck : specks) {
        painter.setBrush(colorAt(speck.white ? QColor(Qt::white) : f.color, alpha));
        painter.drawEllipse(speck.center, speck.radius, speck.radius);
    }
    painter.restore();
}

// --- diagonal hatch --------------------------------------------------------------

QList<QLineF> diagonalHatchLines(QSizeF box) {
    QList<QLineF> lines;
    if (!paintableBox(box)) return lines;
    const double W = box.width(), H = box.height();
    for (double x0 : steps(-H, 18, W + H)) lines.append(QLineF(x0, H, x0 + H, 0));
    return lines;
}

void DiagonalHatchPainter::setLineOpacity(double opacity) {
    const Fields next = withFieldSet(fields_, &Fields::opacity, std::clamp(finiteOr(opacity, 0), 0.0, 1.0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void DiagonalHatchPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!(f.opacity > 0)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawLines(painter, diagonalHatchLines(box), QPen(colorAt(Qt::white, f.opacity), 1, Qt::SolidLine, Qt::FlatCap), box);
    painter.restore();
}

// --- slanted grid ----------------------------------------------------------------

QList<QLineF> slantedGridLines(QSizeF box) {
    QList<QLineF> lines;
    if (!paintableBox(box)) return lines;
    const double W = box.width(), H = box.height();
    for (double x0 : steps(0, 34, W + 34)) lines.append(QLineF(x0, 0, x0 - 0.32 * H, H));
    for (double y0 : steps(0, 34, H + 34)) lines.append(QLineF(0, y0, W, y0 + 0.06 * W));
    return lines;
}

void SlantedGridPainter::setColor(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::color, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void SlantedGridPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!f.color.isValid()) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawLines(painter, slantedGridLines(box), QPen(f.color, 1, Qt::SolidLine, Qt::FlatCap), box);
    painter.restore();
}

// --- podium streak ---------------------------------------------------------------

QList<QLineF> podiumStreakHatchLines(QSizeF box, double phase) {
    QList<QLineF> lines;
    if (!paintableBox(box)) return lines;
    const double W = box.width(), H = box.height();
    const double p = finiteOr(phase, 0);
    const double shift = 10 * (p - std::floor(p));
    for (double g : steps(-W, 10, 2 * W)) lines.append(QLineF(g + shift, 0, g + shift - 0.55 * H, H));
    return lines;
}

double podiumScanLineY(double height, double phase) {
    const double y = (0.56 * finiteOr(phase, 0) + 0.22) * height;
    if (!std::isfinite(y) || !(height > 0)) return 0;
    const double wrapped = std::fmod(y, height);
    return wrapped < 0 ? wrapped + height : wrapped;
}

void PodiumStreakPainter::setPhase(double phase) {
    const Fields next = withFieldSet(fields_, &Fields::phase, finiteOr(phase, 0));
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumStreakPainter::setColorA(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::colorA, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumStreakPainter::setColorB(const QColor& color) {
    const Fields next = withFieldSet(fields_, &Fields::colorB, color);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumStreakPainter::setDark(bool dark) {
    const Fields next = withFieldSet(fields_, &Fields::dark, dark);
    store(fields_, next, shouldRepaint(fields_, next));
}

void PodiumStreakPainter::draw(QPainter& painter, QSizeF box, const Fields& f) {
    if (!paintableBox(box)) return;
    const double W = box.width(), H = box.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hatch = f.dark ? colorAt(Qt::white, 0.07) : colorAt(QColor(0x0F172A), 0.06);
    drawLines(painter, podiumStreakHatchLines(box, f.phase), QPen(hatch, 0.7, Qt::SolidLine, Qt::FlatCap), box);

    const double width = std::max(0.045 * W, 2.0);
    const auto cross = [&](QPointF from, QPointF to, const QColor& outer, const QColor& middle, double alpha,
                           const QColor& end) {
        QLinearGradient shade(QPointF(0, 0), QPointF(W, 0));
        shade.setColorAt(0, colorAt(outer, 0));
        shade.setColorAt(0.5, colorAt(middle, alpha));
        shade.setColorAt(1, colorAt(end, 0));
        painter.setPen(QPen(QBrush(shade), width, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(from, to);
    };
    cross({0.12 * W, 0.72 * H}, {0.88 * W, 0.28 * H}, f.colorA, f.colorA, 0.62, f.colorB);
    cross({0.18 * W, 0.28 * H}, {0.82 * W, 0.72 * H}, f.colorB, f.colorB, 0.48, f.colorA);

    const double y = podiumScanLineY(H, f.phase);
    painter.setPen(QPen(colorAt(Qt::white, f.dark ? 0.08 : 0.16), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(0.18 * W, y), QPointF(0.82 * W, y));
    painter.restore();
}

}  // namespace quorvinel

#include "moc_texture_painters.cpp"
