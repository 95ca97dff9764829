#include "tournament_painters.h"

#include "core/ui/texture_painters.h"

#include <QLinearGradient>
#include <algorithm>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace quorvinel {

namespace {

bool usable(double v) { return std::isfinite(v) && v > 0; }

double wrapT(double t) {
    if (!std::isfinite(t)) return 0;
    return t - std::floor(t);
}

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * c.alphaF()));
    return c;
}

}  // namespace

QList<QPointF> tournamentOrbitDots(QSizeF size, double t, int count) {
    QList<QPointF> dots;
    if (!usable(size.width()) || !usable(size.height()) || count <= 0) return dots;
    const double r = std::min(size.width(), size.height()) / 2 * 0.9;
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double turn = 2 * std::numbers::pi * wrapT(t);
    for (int i = 0; i < count; ++i) {
        const double a = turn + 2 * std::numbers::pi * i / count;
        dots.append(centre + QPointF(std::cos(a) * r, std::sin(a) * r));
    }
    return dots;
}

QSizeF tournamentPainterSize(const QQuickItem& item) {
    const double w = item.width(), h = item.height();
    return usable(w) && usable(h) ? QSizeF(w, h) : QSizeF();
}

// --- pattern ---

void TournamentDuelPatternPainter::setColor(const QColor& c) {
    if (c == color_) return;
    color_ = c;
    emit colorChanged();
    requestRepaint();
}

void TournamentDuelPatternPainter::setRadius(double r) {
    if (!std::isfinite(r) || r < 0) r = 0;
    if (r == radius_) return;
    radius_ = r;
    emit radiusChanged();
    requestRepaint();
}

void TournamentDuelPatternPainter::paint(QPainter* p) {
    const QSizeF size = tournamentPainterSize(*this);
    if (size.isEmpty() || !color_.isValid()) return;
    const QRectF box(QPointF(0, 0), size);
    const double r = std::min({radius_, size.width() / 2, size.height() / 2});
    if (r > 0) {
        p->setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(box, r, r);
        p->setClipPath(card);
    } else {
        p->setClipRect(box);
    }
    SlantedGridPainter::draw(*p, size, {color_});
}

// --- share stripes ---

void TournamentShareStripePainter::setStripeOpacity(double v) {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.0, 1.0);
    if (v == opacity_) return;
    opacity_ = v;
    emit stripeOpacityChanged();
    requestRepaint();
}

void TournamentShareStripePainter::paint(QPainter* p) {
    const QSizeF size = tournamentPainterSize(*this);
    if (size.isEmpty() || opacity_ <= 0) return;
    p->setRenderHint(QPainter::Antialiasing);
    // The bar is a pill: the hatching keeps inside its rounded ends.
    QPainterPath capsule;
    const double r = std::min(size.width(), size.height()) / 2;
    capsule.addRoundedRect(QRectF(QPointF(0, 0), size), r, r);
    p->setClipPath(capsule);
    DiagonalHatchPainter::draw(*p, size, {opacity_});
}

// --- orbit ---

void TournamentVersusOrbitPainter::setT(double v) {
    if (!std::isfinite(v) || v == t_) return;
    t_ = v;
    emit inputsChanged();
    requestRepaint();
}
// Colours alone ask for no frame: they follow the pending flag.
void TournamentVersusOrbitPainter::setFirstColor(const QColor& c) {
    if (c == first_) return;
    first_ = c;
    emit inputsChanged();
}
void TournamentVersusOrbitPainter::setSecondColor(const QColor& c) {
    if (c == second_) return;
    second_ = c;
    emit inputsChanged();
}
void TournamentVersusOrbitPainter::setThirdColor(const QColor& c) {
    if (c == third_) return;
    third_ = c;
    emit inputsChanged();
}
void TournamentVersusOrbitPainter::setAnimateAlways(bool v) {
    if (v == animateAlways_) return;
    animateAlways_ = v;
    emit inputsChanged();
    requestRepaint();
}
void TournamentVersusOrbitPainter::setPending(bool v) {
    if (v == pending_) return;
    pending_ = v;
    emit inputsChanged();
    requestRepaint();
}
void TournamentVersusOrbitPainter::setDark(bool v) {
    if (v == dark_) return;
    dark_ = v;
    emit inputsChanged();
    requestRepaint();
}

void TournamentVersusOrbitPainter::paint(QPainter* p) {
    const QSizeF size = tournamentPainterSize(*this);
    if (size.isEmpty()) return;
    p->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size.width() / 2, size.height() / 2);
    const double r = std::min(size.width(), size.height()) / 2;
    // A soft halo in the first and second colours.
    QRadialGradient halo(centre, r);
    halo.setColorAt(0.55, withAlpha(first_, dark_ ? 0.22 : 0.14));
    halo.setColorAt(0.8, withAlpha(second_, dark_ ? 0.14 : 0.09));
    halo.setColorAt(1.0, Qt::transparent);
    p->setPen(Qt::NoPen);
    p->setBrush(halo);
    p->drawEllipse(centre, r, r);
    // Dots on the orbit; more and brighter while the vote is on its way.
    const int count = pending_ ? 6 : (animateAlways_ ? 4 : 3);
    const QList<QPointF> dots = tournamentOrbitDots(size, t_, count);
    for (int i = 0; i < dots.size(); ++i) {
        const QColor c = i % 3 == 0 ? first_ : i % 3 == 1 ? second_ : third_;
        p->setBrush(withAlpha(c, pending_ ? 0.95 : 0.75));
        const double d = std::max(1.5, r * (pending_ ? 0.07 : 0.055));
        p->drawEllipse(dots[i], d, d);
    }
}

// --- sheen ---

void TournamentVersusSheenPainter::setT(double v) {
    if (!std::isfinite(v) || v == t_) return;
    t_ = v;
    emit inputsChanged();
    requestRepaint();
}
void TournamentVersusSheenPainter::setFirstColor(const QColor& c) {
    if (c == first_) return;
    first_ = c;
    emit inputsChanged();
}
void TournamentVersusSheenPainter::setSecondColor(const QColor& c) {
    if (c == second_) return;
    second_ = c;
    emit inputsChanged();
}
void TournamentVersusSheenPainter::setDark(bool v) {
    if (v == dark_) return;
    dark_ = v;
    emit inputsChanged();
    requestRepaint();
}

void TournamentVersusSheenPainter::paint(QPainter* p) {
    const QSizeF size = tournamentPainterSize(*this);
    if (size.isEmpty()) return;
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), size);
    QPainterPath disc;
    disc.addEllipse(box);
    p->setClipPath(disc);
    // A band of light that sweeps across the disc once per cycle.
    const double sweep = wrapT(t_) * 2 - 0.5;
    QLinearGradient band(QPointF(size.width() * sweep, 0), QPointF(size.width() * (sweep + 0.6), size.height()));
    band.setColorAt(0, Qt::transparent);
    band.setColorAt(0.45, withAlpha(first_, dark_ ? 0.32 : 0.22));
    band.setColorAt(0.5, QColor(255, 255, 255, dark_ ? 90 : 130));
    band.setColorAt(0.55, withAlpha(second_, dark_ ? 0.32 : 0.22));
    band.setColorAt(1, Qt::transparent);
    p->fillRect(box, band);
}

}  // namespace quorvinel

#include "moc_tournament_painters.cpp"
