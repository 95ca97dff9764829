#include "games/wheel/screen/daily_wheel_stage_painters.h"

#include "core/ui/painter_support.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kPi = std::numbers::pi;

double fract(double v) { return v - std::floor(v); }
double phaseOf(double v) { return std::isfinite(v) ? v : 0; }
bool drawable(QSizeF box) {
    return std::isfinite(box.width()) && std::isfinite(box.height()) && box.width() > 0 && box.height() > 0;
}
QColor withAlpha(QColor c, double a) {
    c.setAlphaF(float(std::clamp(a, 0.0, 1.0)));
    return c;
}

void strokeSoft(QPainter& p, const QPainterPath& path, const QBrush& brush, double width, double sigma) {
    strokeBlurred(p, path, QPen(brush, std::max(0.1, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin), sigma);
}

void fillSoftCircle(QPainter& p, QPointF c, double r, const QColor& color, double sigma) {
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    fillBlurred(p, disc, color, sigma);
}

const QColor kCyan(0x7CEBFF);
const QColor kGold(0xFFD979);

}  // namespace

double stageHash01(double x) { return fract(std::sin(12.9898 * x) * 43758.5453); }

// --- aura geometry ---------------------------------------------------------

HeroineAuraLines heroineAuraLines(QSizeF box, bool compact, double lift) {
    const double H = box.height();
    HeroineAuraLines l;
    l.y0 = std::min((compact ? 0.87 : 0.89) * H + 0.34 * lift, H - (compact ? 40 : 60));
    l.y1 = (compact ? 0.16 : 0.15) * H + 0.38 * lift;
    l.span = std::max(l.y0 - l.y1, 1.0);
    return l;
}

QPointF heroineHelixPoint(QSizeF box, bool compact, double angle, double u, double k, double ya, double yb) {
    const double W = box.width(), H = box.height();
    const double x = W / 2 + std::sin(angle) * W * (compact ? 0.34 : 0.35) * (0.7 + 0.3 * std::sin(kPi * u)) * k;
    const double y = ya - u * (ya - yb) + std::cos(angle) * H * (compact ? 0.022 : 0.026) * k;
    return {x, y};
}

bool heroineAuraSampleInPass(double cosA, bool front) { return front ? cosA >= -0.09 : cosA <= 0.09; }

QList<QPolygonF> heroineRibbonRuns(QSizeF box, bool compact, const HeroineRibbon& r, bool front) {
    QList<QPolygonF> runs;
    const int n = compact ? 72 : 96;
    QPolygonF run;
    for (int j = 0; j <= n; ++j) {
        const double u = double(j) / n;
        const double a = 2 * kPi * r.turns * u + 2 * kPi * r.phase + r.offset;
        if (heroineAuraSampleInPass(std::cos(a), front)) {
            run.append(heroineHelixPoint(box, compact, a, u, r.radius, r.ya, r.yb));
        } else if (!run.isEmpty()) {
            runs.append(run);
            run.clear();
        }
    }
    if (!run.isEmpty()) runs.append(run);
    return runs;
}

// --- PhasedStagePainter ------------------------------------------------------

void PhasedStagePainter::requestRepaint() {
    ++repaints_;
    update();
}

void PhasedStagePainter::setAnimation(double phase) {
    if (phase == animation_) return;
    animation_ = phase;
    emit animationChanged();
    if (listens()) requestRepaint();
}

// --- HeroineAuraPainter ------------------------------------------------------

HeroineAuraPainter::HeroineAuraPainter(QQuickItem* parent) : PhasedStagePainter(parent) {}

void HeroineAuraPainter::change(const Fields& next) {
    if (!shouldRepaint(fields_, next)) return;
    fields_ = next;
    emit fieldsChanged();
    requestRepaint();
}

void HeroineAuraPainter::setFrozen(bool on) { change(withField(fields_, &Fields::frozen, on)); }
void HeroineAuraPainter::setColor(const QColor& c) { change(withField(fields_, &Fields::color, c)); }
void HeroineAuraPainter::setCompact(bool on) { change(withField(fields_, &Fields::compact, on)); }
void HeroineAuraPainter::setLift(double lift) { change(withField(fields_, &Fields::lift, lift)); }
void HeroineAuraPainter::setPass(Pass pass) { change(withField(fields_, &Fields::pass, pass)); }

void HeroineAuraPainter::paint(QPainter* painter) { draw(*painter, size(), fields_, animation_); }

void HeroineAuraPainter::draw(QPainter& p, QSizeF box, const Fields& f, double animation) {
    if (!drawable(box)) return;
    const double W = box.width(), cx = W / 2;
    const bool compact = f.compact, full = !compact;
    const bool front = f.pass == Pass::Front;
    const double lift = std::isfinite(f.lift) ? f.lift : 0;
    const double phi = f.frozen ? kFrozenPhase : phaseOf(animation);
    const HeroineAuraLines lines = heroineAuraLines(box, compact, lift);
    const double y0 = lines.y0, y1 = lines.y1, span = lines.span;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Screen);

    if (!front) {
        const QPointF c(cx, y1 + 0.51 * (y0 - y1));
        const double ow = (full ? 0.8 : 0.76) * W, oh = 0.92 * (y0 - y1);
        QRadialGradient g(c, 0.48 * ow);
        g.setColorAt(0, withAlpha(f.color, 0.17));
        g.setColorAt(0.48, withAlpha(kCyan, 0.085));
        g.setColorAt(1, withAlpha(f.color, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(c, ow / 2, std::max(0.0, oh / 2));
        QPainterPath streak;
        streak.moveTo(cx - 0.12 * W, y0 - 0.12 * (y0 - y1));
        streak.lineTo(cx + 0.08 * W, y1 + 0.16 * (y0 - y1));
        strokeSoft(p, streak, withAlpha(f.color, 0.075), full ? 19 : 14, 18);
    }

    const HeroineRibbon ribbons[] = {
        {y0, y1, full ? 3.1 : 2.4, 0, 1, phi, full ? 2.42 : 2.18},
        {y0 - 0.03 * span, y1 + 0.04 * span, full ? 1.6 : 1.2, 0.72 * kPi, 0.82, 1 - phi, full ? 1.82 : 1.62},
    };
    const QColor ribbonColors[2][3] = {{kGold, f.color, kCyan}, {f.color, kCyan, kGold}};
    const double fade = front ? 1 : 0.52;
    for (int r = 0; r < 2; ++r) {
        const HeroineRibbon& ribbon = ribbons[r];
        const QBrush shader = [&] {
            QLinearGradient g(QPointF(cx, ribbon.ya), QPointF(cx, ribbon.yb));
            const double a = 0.86 * fade;
            g.setColorAt(0, withAlpha(ribbonColors[r][0], a));
            g.setColorAt(0.51, withAlpha(ribbonColors[r][1], a));
            g.setColorAt(1, withAlpha(ribbonColors[r][2], a));
            return QBrush(g);
        }();
        const double fw = ribbon.widthFactor;
        const QList<QPolygonF> runs = heroineRibbonRuns(box, compact, ribbon, front);
        // The glows of all runs go through one blur: the runs lie apart.
        QPainterPath glow;
        for (const QPolygonF& run : runs) glow.addPolygon(run);
        strokeSoft(p, glow, shader, (front ? 4.8 : 3.7) * fw, full ? 12 : 8);
        for (const QPolygonF& run : runs) {
            QPainterPath path;
            path.addPolygon(run);
            p.setPen(QPen(shader, (front ? 2.05 : 1.5) * fw, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
            p.setPen(QPen(withAlpha(Qt::white, front ? 0.72 : 0.24), std::max(0.34 * fw, 0.65), Qt::SolidLine,
                          Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path);
        }
    }

    // Sparks.
    const int sparks = f.frozen ? (full ? 10 : 7) : (full ? 18 : 12);
    const QColor sparkColors[3] = {kCyan, f.color, kGold};
    p.setPen(Qt::NoPen);
    for (int j = 0; j < sparks; ++j) {
        const double pj = fract(stageHash01(7.37 * j + 2.11) + (0.13 * stageHash01(5.19 * j + 0.8) + 0.1) * phi);
        const double a = kPi * pj;
        const double spin = 2.399 * j + 1.4 * kPi * phi;
        const bool inFront = std::cos(1.6 * a + spin) >= 0;
        if (inFront != front) continue;
        const double s = std::clamp(std::sin(a), 0.0, 1.0);
        const double x = (stageHash01(11.83 * j + 4.07) - 0.5) * W * (full ? 0.74 : 0.68) * (0.72 + 0.28 * s) + cx +
                         std::sin(spin + 5.2 * pj) * 0.025 * W;
        const double y = y0 - pj * (y0 - y1);
        const double b = s * (front ? 0.86 : 0.42);
        const double radius = (full ? 1.05 : 0.85) + 0.18 * (j % 4);
        const QColor color = sparkColors[j % 3];
        if (j % 3 == 0) fillSoftCircle(p, QPointF(x, y), 4.2 * radius, withAlpha(color, 0.24 * b), 5);
        p.setBrush(withAlpha(color, b));
        p.drawEllipse(QPointF(x, y), radius, radius);
    }

    // Twinkles.
    const int twinkles = full ? 6 : 4;
    for (int j = 0; j < twinkles; ++j) {
        const double pj = fract(0.193 * j + 0.12 + 0.075 * phi);
        const double a = 2 * kPi * pj * (full ? 2.42 : 2.18) + 2 * kPi * phi;
        if ((std::cos(a) >= 0) != front) continue;
        const QPointF pt = heroineHelixPoint(box, compact, a, pj, 1, y0, y1);
        QColor color = j % 2 == 0 ? kCyan : (j % 3 == 0 ? kGold : f.color);
        const double v = front ? 0.88 : 0.34;
        const double arm = (full ? 4.7 : 3.5) * (j % 2 == 1 ? 0.72 : 1);
        if (j % 2 == 0) fillSoftCircle(p, pt, 1.8 * arm, withAlpha(color, 0.22 * v), 4);
        p.setPen(QPen(withAlpha(color, v), front ? 0.85 : 0.55, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(pt.x() - arm, pt.y()), QPointF(pt.x() + arm, pt.y()));
        p.drawLine(QPointF(pt.x(), pt.y() - arm), QPointF(pt.x(), pt.y() + arm));
        p.setPen(Qt::NoPen);
    }
    p.restore();
}

// --- embers ------------------------------------------------------------------

QList<HeroineEmber> heroineEmbers(QSizeF box, bool compact, double lift, double phase) {
    QList<HeroineEmber> out;
    if (!drawable(box)) return out;
    const double W = box.width(), H = box.height(), cx = W / 2;
    const bool full = !compact;
    lift = std::isfinite(lift) ? lift : 0;
    const double phi = phaseOf(phase);
    const double yB = std::min(H - (full ? 58 : 42), (full ? 0.88 : 0.86) * H + 0.18 * lift);
    const double rise = std::max(yB - ((full ? 0.23 : 0.25) * H + 0.18 * lift), 1.0);
    const int count = full ? 12 : 10;
    for (int j = 0; j < count; ++j) {
        const double h1 = stageHash01(8.73 * j + 1.9), h2 = stageHash01(14.31 * j + 6.2), h3 = stageHash01(5.17 * j + 0.4);
        const double pj = fract(h1 + (0.1 * h3 + 0.1) * phi * 5.2);
        const double s = std::clamp(std::sin(kPi * pj), 0.0, 1.0);
        const double sign = j % 2 == 1 ? 1 : -1;
        HeroineEmber e;
        e.center = QPointF(sign * (h2 * (full ? 0.19 : 0.17) + 0.17) * W + cx + std::sin(2 * kPi * phi + 1.37 * j) * 0.018 * W,
                           yB - pj * rise);
        e.brightness = std::clamp(0.66 * s + 0.24, 0.0, 1.0);
        e.radius = (full ? 1.05 : 0.9) + 0.24 * (j % 3);
        e.colorIndex = j % 3;
        out.append(e);
    }
    return out;
}

HeroineEmbersPainter::HeroineEmbersPainter(QQuickItem* parent) : PhasedStagePainter(parent) {}

void HeroineEmbersPainter::change(const Fields& next) {
    if (!shouldRepaint(fields_, next)) return;
    fields_ = next;
    emit fieldsChanged();
    requestRepaint();
}
void HeroineEmbersPainter::setAnimated(bool on) { change(withField(fields_, &Fields::animated, on)); }
void HeroineEmbersPainter::setColor(const QColor& c) { change(withField(fields_, &Fields::color, c)); }
void HeroineEmbersPainter::setCompact(bool on) { change(withField(fields_, &Fields::compact, on)); }
void HeroineEmbersPainter::setLift(double lift) { change(withField(fields_, &Fields::lift, lift)); }

void HeroineEmbersPainter::paint(QPainter* painter) { draw(*painter, size(), fields_, animation_); }

void HeroineEmbersPainter::draw(QPainter& p, QSizeF box, const Fields& f, double animation) {
    if (!drawable(box)) return;
    const bool full = !f.compact;
    const QColor colors[3] = {QColor(0x8EF3FF), f.color, kGold};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (const HeroineEmber& e : heroineEmbers(box, f.compact, f.lift, f.animated ? animation : kStillPhase)) {
        const QColor c = colors[e.colorIndex];
        const double r = e.radius;
        p.setPen(QPen(withAlpha(c, 0.3 * e.brightness), full ? 1 : 0.85, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(e.center.x(), e.center.y() + 1.2 * r), QPointF(e.center.x(), e.center.y() + (full ? 5.2 : 4.4) * r));
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(c, e.brightness));
        p.drawEllipse(e.center, r, r);
        if (e.colorIndex == 0) {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(withAlpha(c, 0.34 * e.brightness), full ? 0.85 : 0.7));
            p.drawEllipse(e.center, 2.25 * r, 2.25 * r);
        }
    }
    p.restore();
}

// --- atmosphere ----------------------------------------------------------------

QPolygonF wheelAtmosphereCone(QSizeF box) {
    const double W = box.width(), H = box.height();
    return QPolygonF({QPointF(0.42 * W, 0), QPointF(0.56 * W, 0), QPointF(0.69 * W, 0.77 * H), QPointF(0.29 * W, 0.77 * H)});
}

QList<WheelAtmosphereMote> wheelAtmosphereMotes(QSizeF box, double phase) {
    QList<WheelAtmosphereMote> out;
    if (!drawable(box)) return out;
    const double W = box.width(), H = box.height();
    const double phi = phaseOf(phase);
    auto wrap = [](double v, double m) {
        const double r = std::fmod(v, m);
        return r < 0 ? r + m : r;
    };
    for (int j = 0; j < 46; ++j) {
        WheelAtmosphereMote m;
        const double x = wrap(stageHash01(13.17 * j) * W + 9 * std::sin(2 * kPi * phi + j), W);
        double y = wrap(stageHash01(31.71 * j + 4) * H - 14 * phi * H * (0.06 * stageHash01(7.3 * j) + 0.025), H);
        if (y >= H) y = 0;
        m.center = QPointF(x >= W ? 0 : x, y);
        m.radius = stageHash01(19.1 * j) * 1.8 + 0.7;
        m.alpha = int(std::round(110 * stageHash01(3.4 * j))) + 45;
        out.append(m);
    }
    return out;
}

WheelAtmospherePainter::WheelAtmospherePainter(QQuickItem* parent) : PhasedStagePainter(parent) {}

void WheelAtmospherePainter::setFrozen(bool on) {
    if (on == frozen_) return;
    frozen_ = on;
    emit frozenChanged();
    requestRepaint();
}

void WheelAtmospherePainter::paint(QPainter* painter) { draw(*painter, size(), frozen_, animation_); }

void WheelAtmospherePainter::draw(QPainter& p, QSizeF box, bool frozen, double animation) {
    if (!drawable(box)) return;
    const double W = box.width(), H = box.height();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(0.5 * W, 0), QPointF(0.5 * W, 0.72 * H));
    g.setColorAt(0, QColor(0x5B, 0xE6, 0xFF, 48));
    g.setColorAt(1, QColor(0x5B, 0xE6, 0xFF, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPolygon(wheelAtmosphereCone(box));
    for (const WheelAtmosphereMote& m : wheelAtmosphereMotes(box, frozen ? kFrozenPhase : animation)) {
        p.setBrush(QColor(0x97, 0xE7, 0xFF, m.alpha));
        p.drawEllipse(m.center, m.radius, m.radius);
    }
    p.restore();
}

// --- runic arena -------------------------------------------------------------

QList<QLineF> runicArenaTicks(QPointF c, double rx, double ry, double phase) {
    QList<QLineF> out;
    const double phi = phaseOf(phase);
    for (int j = 0; j < 32; ++j) {
        const double t = j * 2 * kPi / 32 - 0.35 * phi;
        out.append(QLineF(c.x() + 0.88 * rx * std::sin(t), c.y() + 0.88 * ry * std::cos(t), c.x() + 0.94 * rx * std::sin(t),
                          c.y() + 0.94 * ry * std::cos(t)));
    }
    return out;
}

RunicArenaPainter::RunicArenaPainter(QQuickItem* parent) : PhasedStagePainter(parent) {}

void RunicArenaPainter::change(const Fields& next) {
    if (!shouldRepaint(fields_, next)) return;
    fields_ = next;
    emit fieldsChanged();
    requestRepaint();
}
void RunicArenaPainter::setFrozen(bool on) { change(withField(fields_, &Fields::frozen, on)); }
void RunicArenaPainter::setCenter(QPointF c) { change(withField(fields_, &Fields::center, c)); }
void RunicArenaPainter::setRadiusX(double r) { change(withField(fields_, &Fields::radiusX, r)); }
void RunicArenaPainter::setRadiusY(double r) { change(withField(fields_, &Fields::radiusY, r)); }

void RunicArenaPainter::paint(QPainter* painter) { draw(*painter, size(), fields_, animation_); }

void RunicArenaPainter::draw(QPainter& p, QSizeF box, const Fields& f, double animation) {
    if (!drawable(box)) return;
    const double rx = f.radiusX, ry = f.radiusY;
    if (!std::isfinite(rx) || !std::isfinite(ry) || rx <= 0 || ry <= 0) return;
    if (!std::isfinite(f.center.x()) || !std::isfinite(f.center.y())) return;
    const double phi = f.frozen ? kFrozenPhase : phaseOf(animation);
    const QRectF oval(f.center.x() - rx, f.center.y() - ry, 2 * rx, 2 * ry);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    QPainterPath halo;
    halo.addEllipse(oval.adjusted(-10, -10, 10, 10));
    strokeSoft(p, halo, QColor(0x58, 0xDF, 0xFF, 34), 16, 14);
    const QColor rings[3] = {QColor(0x68, 0xE8, 0xFF, 170), QColor(0x7E, 0x73, 0xFF, 136), QColor(0xFF, 0xC8, 0x6A, 102)};
    for (int j = 0; j < 3; ++j) {
        const QRectF r = oval.adjusted(12 * j, 12 * j, -12 * j, -12 * j);
        if (r.width() <= 0 || r.height() <= 0) break;
        p.setPen(QPen(rings[j], j == 0 ? 1.7 : 1));
        p.drawEllipse(r);
    }
    // Runes: arcs on the oval grown by 5, angles clockwise on screen.
    const QRectF runeOval = oval.adjusted(-5, -5, 5, 5);
    p.setPen(QPen(QColor(0xFF, 0xD2, 0x7B, 221), 2.4, Qt::SolidLine, Qt::RoundCap));
    for (int j = 0; j < 9; ++j) {
        const double start = 2 * kPi * phi + j * 2 * kPi / 9;
        // drawArc counts sixteenths of a degree counter-clockwise.
        p.drawArc(runeOval, int(std::round(-start * 180 / kPi * 16)), int(std::round(-0.18 * 180 / kPi * 16)));
    }
    p.setPen(QPen(QColor(0x7D, 0xE8, 0xFF, 136), 1.2));
    for (const QLineF& tick : runicArenaTicks(f.center, rx, ry, phi)) p.drawLine(tick);
    p.restore();
}

// --- speech tail ------------------------------------------------------------------

SpeechTailPainter::SpeechTailPainter(QQuickItem* parent) : ShownPainter(parent) {}

void SpeechTailPainter::setSide(Side side) {
    Fields f = fields_;
    f.side = side;
    const bool repaint = shouldRepaint(fields_, f);
    fields_ = f;
    if (repaint) {
        emit fieldsChanged();
        ++repaints_;
        update();
    }
}
void SpeechTailPainter::setFillColor(const QColor& c) {
    if (c == fields_.fillColor) return;
    fields_.fillColor = c;
    emit fieldsChanged();
}
void SpeechTailPainter::setBorderColor(const QColor& c) {
    if (c == fields_.borderColor) return;
    fields_.borderColor = c;
    emit fieldsChanged();
    ++repaints_;
    update();
}

QPolygonF SpeechTailPainter::triangle(Side side, QSizeF box) {
    const double W = box.width(), H = box.height();
    if (side == Side::Left) return QPolygonF({QPointF(W, 0), QPointF(W, H), QPointF(0, H / 2)});
    if (side == Side::Right) return QPolygonF({QPointF(0, 0), QPointF(0, H), QPointF(W, H / 2)});
    return {};
}

void SpeechTailPainter::paint(QPainter* painter) { draw(*painter, size(), fields_); }

void SpeechTailPainter::draw(QPainter& p, QSizeF box, const Fields& f) {
    if (!drawable(box) || f.side == Side::None) return;
    QPainterPath path;
    path.addPolygon(triangle(f.side, box));
    path.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, f.fillColor);
    p.setPen(QPen(f.borderColor, 1));
    p.drawPath(path);
    p.restore();
}

}  // namespace quorvinel

#include "moc_daily_wheel_stage_painters.cpp"
