#include "shell/home/anime_layout_mode_glyph.h"

#include <QPainter>

#include <algorithm>
#include <optional>
#include <cmath>

namespace quorvinel::home {
namespace {

struct GridShape {
    int columns, rows;
};

std::optional<GridShape> gridShapeOf(const QString& mode) {
    if (mode == "grid3") return GridShape{3, 1};
    if (mode == "grid4") return GridShape{4, 1};
    if (mode == "grid6") return GridShape{3, 2};
    if (mode == "list" || mode == "description") return std::nullopt;
    return GridShape{2, 1};
}

double finiteSize(double s) { return std::isfinite(s) && s > 0 ? s : 12; }

}  // namespace

QSizeF animeLayoutModeGlyphSize(const QString& mode, double s) {
    s = finiteSize(s);
    if (mode == "list") return {s + 8, s + 2};
    if (mode == "description") return {s + 14, s + 6};
    const GridShape g = *gridShapeOf(mode);
    return {g.columns < 3 ? s + 4 : s + 8, g.rows == 1 ? s + 3 : s + 5};
}

QList<GlyphBox> animeLayoutModeGlyphBoxes(const QString& mode, double s) {
    s = finiteSize(s);
    const QSizeF box = animeLayoutModeGlyphSize(mode, s);
    QList<GlyphBox> out;
    if (mode == "list") {
        const double dot = 4, gap = 3, bar = 3.1;
        const double rowSpan = (box.height() - dot) / 2;  // three rows from top to bottom
        const double dotOpacity[] = {0.95, 0.62, 0.82};
        const double barOpacity[] = {0.95, 0.74, 0.56};
        for (int i = 0; i < 3; ++i) {
            const double y = i * rowSpan;
            out << GlyphBox{QRectF(0, y, dot, dot), dotOpacity[i], i > 0};
            out << GlyphBox{QRectF(dot + gap, y + (dot - bar) / 2, std::max(0.0, box.width() - dot - gap), bar),
                            barOpacity[i]};
        }
        return out;
    }
    if (mode == "description") {
        const double poster = 0.34 * (s + 14);
        out << GlyphBox{QRectF(0, 0, poster, box.height()), 0.95};
        const double x = poster + 4, full = std::max(0.0, box.width() - x);
        const struct {
            double height, width, opacity;
        } lines[] = {{3.4, full, 0.95}, {2.8, std::min(full, 0.76 * s), 0.72}, {2.8, full, 0.52},
                     {2.8, std::min(full, 0.58 * s), 0.40}};
        double used = 0;
        for (const auto& line : lines) used += line.height;
        const double step = std::max(0.0, box.height() - used) / 3;
        double y = 0;
        for (const auto& line : lines) {
            out << GlyphBox{QRectF(x, y, line.width, line.height), line.opacity};
            y += line.height + step;
        }
        return out;
    }
    const GridShape g = *gridShapeOf(mode);
    const double cellH = (box.height() - 2 * (g.rows - 1)) / g.rows;
    const double cellW = (box.width() - 2 * (g.columns - 1)) / g.columns;
    for (int i = 0; i < g.rows; ++i) {
        for (int j = 0; j < g.columns; ++j) {
            const double opacity = std::clamp(1 - (i * g.columns + j) * 0.06, 0.58, 1.0);
            out << GlyphBox{QRectF(j * (cellW + 2), i * (cellH + 2), cellW, cellH), opacity};
        }
    }
    return out;
}

void paintAnimeLayoutModeGlyph(QPainter* painter, const QString& mode, double s, const QColor& color) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const double radius = 0.24 * finiteSize(s);
    for (const GlyphBox& box : animeLayoutModeGlyphBoxes(mode, s)) {
        QColor fill = color;
        fill.setAlphaF(float(color.alphaF() * box.opacity));
        painter->setBrush(fill);
        if (box.circle) painter->drawEllipse(box.rect);
        else painter->drawRoundedRect(box.rect, std::min(radius, box.rect.height() / 2),
                                      std::min(radius, box.rect.height() / 2));
    }
}

AnimeLayoutModeGlyph::AnimeLayoutModeGlyph(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    relayout();
}

void AnimeLayoutModeGlyph::setMode(const QString& mode) {
    if (mode == mode_) return;
    mode_ = mode;
    relayout();
}

void AnimeLayoutModeGlyph::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
    emit glyphChanged();
}

void AnimeLayoutModeGlyph::setGlyphSize(double size) {
    if (size == size_) return;
    size_ = size;
    relayout();
}

void AnimeLayoutModeGlyph::relayout() {
    const QSizeF size = animeLayoutModeGlyphSize(mode_, size_);
    setImplicitSize(size.width(), size.height());
    update();
    emit glyphChanged();
}

void AnimeLayoutModeGlyph::paint(QPainter* painter) { paintAnimeLayoutModeGlyph(painter, mode_, size_, color_); }

AnimeStatsTabIcon::AnimeStatsTabIcon(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    setImplicitSize(22, 22);
}

void AnimeStatsTabIcon::setColor(const QColor& color) {
    const QColor effective = color.isValid() ? color : QColor::fromRgba(0xFF72B9FF);
    if (effective == color_) return;
    color_ = effective;
    update();
    emit colorChanged();
}

void AnimeStatsTabIcon::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    const double scale = std::min(width(), height()) / 22.0;
    // Three rounded bars rising to the right on a base line.
    const QRectF bars[] = {{4, 11, 3.6, 7}, {9.2, 6, 3.6, 12}, {14.4, 3, 3.6, 15}};
    for (const QRectF& bar : bars) {
        const QRectF r(bar.x() * scale, bar.y() * scale, bar.width() * scale, bar.height() * scale);
        painter->drawRoundedRect(r, 1.8 * scale, 1.8 * scale);
    }
}

}  // namespace quorvinel::home

#include "moc_anime_layout_mode_glyph.cpp"
