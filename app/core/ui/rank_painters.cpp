#include "core/ui/rank_painters.h"

#include "core/texts/translate.h"
#include "core/ui/app_text_scale.h"
#include "core/ui/rank_style.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QImage>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double paintFiniteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

QColor paintAlpha(QColor color, double opacity) {
    color.setAlphaF(float(std::clamp(paintFiniteOr(opacity, 0), 0.0, 1.0)));
    return color;
}

void drawBadgeText(QPainter& painter, const QRectF& box, const QString& text, double pixelSize, int weight,
                     const QColor& color) {
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

void paintRankBadgeSurface(QPainter& painter, const QSizeF& size, const QColor& start, const QColor& end,
                           const QColor& border, double radius) {
    const double w = paintFiniteOr(size.width(), 0), h = paintFiniteOr(size.height(), 0);
    if (w <= 1 || h <= 1) return;
    const double r = std::clamp(paintFiniteOr(radius, 0), 0.0, std::min(w, h) / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, w - 1, h - 1);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, start);
    fill.setColorAt(1, end);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, r, r);
}

void paintRankHalo(QPainter& painter, const QSizeF& size, double diameter, const QColor& accent, const QColor& glow,
                   double strength, bool compact) {
    const double d = paintFiniteOr(diameter, 0);
    if (d <= 0) return;
    const double k = std::clamp(paintFiniteOr(strength, 0), 0.0, 1.0);
    const QPointF centre(paintFiniteOr(size.width(), 0) / 2, paintFiniteOr(size.height(), 0) / 2);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The glow shadow: the glow colour fading out over the blur around the disc.
    const double blur = (compact ? 0.34 : 0.4) * d;
    const double spread = 0.012 * d;
    const double outer = d / 2 + spread + blur;
    QRadialGradient shadow(centre, outer);
    const QColor shadowColor = paintAlpha(glow, 0.92 * k);
    shadow.setColorAt(0, shadowColor);
    shadow.setColorAt((d / 2 + spread) / outer, paintAlpha(shadowColor, shadowColor.alphaF() * 0.5));
    shadow.setColorAt(1, paintAlpha(shadowColor, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(centre, outer, outer);
    // The disc.
    QRadialGradient disc(centre, d / 2);
    disc.setColorAt(0, paintAlpha(accent, 0.44 * k));
    disc.setColorAt(0.58, paintAlpha(glow, 0.28 * k));
    disc.setColorAt(1, paintAlpha(glow, 0));
    painter.setBrush(disc);
    painter.drawEllipse(centre, d / 2, d / 2);
}

QString wheelLevelText(int level) { return QString::number(level > 0 ? level : 0); }

void paintWheelLevelBadge(QPainter& painter, double d, const WheelLevelBadgeLook& look, double textScale) {
    d = paintFiniteOr(d, 0);
    if (d <= 0) return;
    const double u = d / 128;
    const double progress = std::clamp(paintFiniteOr(look.progress, 0), 0.0, 1.0);
    const QPointF c(d / 2, d / 2);
    painter.save();
    painter.setClipRect(QRectF(0, 0, d, d));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // The soft shadow under the disc.
    const double discR = 0.921875 * d / 2;
    const QColor shadowColor = look.dark ? paintAlpha(QColor(0x33D6FF), 0.25) : paintAlpha(QColor(0x256FB5), 0.16);
    const double shadowR = discR + 28 * u / 2;
    QRadialGradient shadow(c, shadowR);
    shadow.setColorAt(discR / shadowR * 0.9, shadowColor);
    shadow.setColorAt(1, paintAlpha(shadowColor, 0));
    painter.setBrush(shadow);
    painter.drawEllipse(c, shadowR, shadowR);

    QRadialGradient disc(c, discR);
    disc.setColorAt(0, QColor(look.dark ? 0x203F65 : 0xF9FBFD));
    disc.setColorAt(1, QColor(look.dark ? 0x0B172A : 0xDCE7F1));
    painter.setBrush(disc);
    painter.drawEllipse(c, discR, discR);

    // The progress ring from the top, clockwise, over its track.
    const double ringStroke = std::max(4.0, 8 * u);
    const double ringR = 0.9375 * d / 2 - ringStroke / 2;
    const QRectF ring(c.x() - ringR, c.y() - ringR, 2 * ringR, 2 * ringR);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(look.dark ? paintAlpha(Qt::white, 0.08) : paintAlpha(QColor(0xB8C8D7), 0.55), ringStroke,
                        Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(ring);
    if (progress > 0) {
        painter.setPen(QPen(QColor(look.dark ? 0x49CFFF : 0x2578BE), ringStroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(ring, 90 * 16, -int(std::lround(progress * 360 * 16)));
    }
    // The remainder ring, turned by half a circle.
    const double innerStroke = std::max(2.0, 4 * u);
    const double innerR = 0.8125 * d / 2 - innerStroke / 2;
    const QRectF inner(c.x() - innerR, c.y() - innerR, 2 * innerR, 2 * innerR);
    if (progress < 1) {
        painter.setPen(QPen(QColor(look.dark ? 0x9D62FF : 0x5D61B7), innerStroke, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(inner, 270 * 16, -int(std::lround((1 - progress) * 360 * 16)));
    }

    // "LVL", the number, a gap and the caption, as one centred column.
    const bool hasCaption = !look.caption.isEmpty();
    const double gap = std::max(1.0, 4 * u);
    double t = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
    const auto columnAt = [&](double k) {
        return std::max(7.0, 11 * u) * k * 1.2 + std::max(18.0, 32 * u) * k +
               (hasCaption ? gap + std::max(6.5, 10 * u) * k * 1.2 : 0);
    };
    // A larger text scale grows the column only as far as the inner ring holds it.
    const double room = 0.74 * d;
    if (t > 1 && columnAt(t) > room) t = std::max(1.0, t * room / columnAt(t));
    const double lvlSize = std::max(7.0, 11 * u) * t, numberSize = std::max(18.0, 32 * u) * t;
    const double captionSize = std::max(6.5, 10 * u) * t;
    const double lvlH = lvlSize * 1.2, numberH = numberSize, captionH = hasCaption ? captionSize * 1.2 : 0;
    const double total = lvlH + numberH + (hasCaption ? gap + captionH : 0);
    double y = (d - total) / 2;
    drawBadgeText(painter, QRectF(0, y, d, lvlH), QStringLiteral("LVL"), lvlSize, 900,
                    look.dark ? paintAlpha(Qt::white, 0.58) : QColor(0x5A6C80));
    y += lvlH;
    drawBadgeText(painter, QRectF(0, y, d, numberH), wheelLevelText(look.level), numberSize, 900,
                    look.dark ? QColor(Qt::white) : QColor(0x17263D));
    y += numberH + gap;
    if (hasCaption)
        drawBadgeText(painter, QRectF(0.1 * d, y, 0.8 * d, captionH), translateText(look.caption), captionSize, 800,
                        look.dark ? paintAlpha(Qt::white, 0.72) : QColor(0x344B66));
    painter.restore();
}

bool paintRankIcon(QPainter& painter, double size, int row, const QColor& color) {
    size = paintFiniteOr(size, 0);
    if (size < 1) return false;
    RankStyle style;
    style.icon = std::clamp(row, 1, 20);
    QSvgRenderer svg(style.iconSource().mid(3));  // "qrc:/…" → ":/…"
    if (!svg.isValid()) return false;
    const int px = int(std::ceil(size * std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0)));
    QImage tinted(px, px, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter p(&tinted);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p, QRectF(0, 0, px, px));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(tinted.rect(), color);
    }
    painter.drawImage(QRectF(0, 0, size, size), tinted);
    return true;
}

RankIcon::RankIcon(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &RankIcon::changed, this, [this] { update(); });
}

void RankIcon::paint(QPainter* painter) { paintRankIcon(*painter, std::min(width(), height()), row_, color_); }

RankBadgeSurface::RankBadgeSurface(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &RankBadgeSurface::changed, this, [this] { update(); });
}

void RankBadgeSurface::paint(QPainter* painter) {
    paintRankBadgeSurface(*painter, size(), start_, end_, border_, radius_);
}

RankEmblemHalo::RankEmblemHalo(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    connect(this, &RankEmblemHalo::changed, this, [this] { update(); });
}

void RankEmblemHalo::paint(QPainter* painter) {
    paintRankHalo(*painter, size(), diameter_, accent_, glow_, strength_, compact_);
}

WheelLevelBadge::WheelLevelBadge(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    setImplicitSize(128, 128);
    connect(this, &WheelLevelBadge::changed, this, [this] { update(); });
}

void WheelLevelBadge::paint(QPainter* painter) {
    paintWheelLevelBadge(*painter, width(), look_, WindowTextScaler::scaleOf(this));
}

void WheelLevelBadge::setLevel(int level) {
    if (look_.level == level) return;
    look_.level = level;
    emit changed();
}

void WheelLevelBadge::setProgress(double progress) {
    if (look_.progress == progress) return;
    look_.progress = progress;
    emit changed();
}

void WheelLevelBadge::setCaption(const QString& caption) {
    if (look_.caption == caption) return;
    look_.caption = caption;
    emit changed();
}

void WheelLevelBadge::setDark(bool dark) {
    if (look_.dark == dark) return;
    look_.dark = dark;
    emit changed();
}

}  // namespace quorvinel

#include "moc_rank_painters.cpp"
