#include "core/widgets/layout_delegates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {

namespace {

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }
// A size: not a number or negative counts as 0; infinity stays.
double sizeOf(double v) { return std::isnan(v) || v < 0 ? 0 : v; }

}  // namespace

double safeClamp(double v, double lo, double hi) {
    if (std::isnan(lo)) lo = 0;
    if (std::isnan(hi) || hi < lo) hi = lo;
    if (std::isnan(v)) return lo;
    return std::min(std::max(v, lo), hi);
}

PanelConstraints ClampedPanelLayoutDelegate::constraints() const {
    PanelConstraints c;
    c.minWidth = c.maxWidth = sizeOf(panelWidth);
    c.maxHeight = std::max(finiteOr(bottomLimit, 0) - finiteOr(topLimit, 0), 0.0);
    return c;
}

QPointF ClampedPanelLayoutDelegate::position(QSizeF area, QSizeF child) const {
    const double w = sizeOf(area.width());  // an unbounded area leaves x as preferred
    const double childW = finiteOr(sizeOf(child.width()), 0);
    const double childH = finiteOr(sizeOf(child.height()), 0);
    const double top = finiteOr(topLimit, 0);
    const double x = safeClamp(finiteOr(preferredLeft, 0), 0, std::max(w - childW, 0.0));
    const double y = safeClamp(finiteOr(preferredTop, top), top, std::max(top, finiteOr(bottomLimit, top) - childH));
    return {x, y};
}

PanelConstraints AnchoredPanelLayoutDelegate::constraints(QSizeF offered) const {
    PanelConstraints c;
    const double offeredW = sizeOf(offered.width());
    const double room = std::max(offeredW - finiteOr(padding.left(), 0) - finiteOr(padding.right(), 0) - 16, 0.0);
    c.maxWidth = std::min(room, kMaxWidth);
    c.maxHeight = std::numeric_limits<double>::infinity();
    return c;
}

QPointF AnchoredPanelLayoutDelegate::position(QSizeF area, QSizeF child) const {
    const double W = finiteOr(sizeOf(area.width()), 0);
    const double H = finiteOr(sizeOf(area.height()), 0);
    const double w = finiteOr(sizeOf(child.width()), 0);
    const double h = finiteOr(sizeOf(child.height()), 0);
    const double minX = finiteOr(padding.left(), 0) + 8;
    const double maxX = std::max(minX, W - finiteOr(padding.right(), 0) - 8 - w);
    const double minY = finiteOr(padding.top(), 0) + 8;
    const double maxY = std::max(minY, H - finiteOr(padding.bottom(), 0) - 8 - h);
    const double left = finiteOr(anchor.left(), 0);
    const double right = finiteOr(anchor.right(), left);
    double x;
    if (right + 8 <= maxX) x = std::max(minX, right + 8);
    else if (left - 8 - w >= minX) x = std::min(maxX, left - 8 - w);
    else x = safeClamp((left + right) / 2 - w / 2, minX, maxX);
    const double y = safeClamp(finiteOr(anchor.top(), minY), minY, maxY);
    return {x, y};
}

double PinnedHeaderDelegate::shrinkFraction(double shrinkOffset) const {
    const double range = std::max(finiteOr(maxExtent, 0) - finiteOr(minExtent, 0), 1.0);
    return safeClamp(finiteOr(shrinkOffset, shrinkOffset > 0 ? 1e300 : 0) / range, 0, 1);
}

double PinnedHeaderDelegate::extentAt(double shrinkOffset) const {
    const double maxE = finiteOr(sizeOf(maxExtent), 0);
    const double minE = std::min(finiteOr(sizeOf(minExtent), 0), maxE);
    return maxE - (maxE - minE) * shrinkFraction(shrinkOffset);
}

QVariantMap LayoutDelegates::clampedPanel(double preferredLeft, double panelWidth, double preferredTop,
                                          double topLimit, double bottomLimit, double areaWidth, double areaHeight,
                                          double childHeight) {
    const ClampedPanelLayoutDelegate d{preferredLeft, panelWidth, preferredTop, topLimit, bottomLimit};
    const PanelConstraints c = d.constraints();
    const QPointF at = d.position({areaWidth, areaHeight}, {c.maxWidth, std::min(sizeOf(childHeight), c.maxHeight)});
    return {{QStringLiteral("x"), at.x()}, {QStringLiteral("y"), at.y()}, {QStringLiteral("maxHeight"), c.maxHeight}};
}

QVariantMap LayoutDelegates::anchoredPanel(const QRectF& anchor, double padLeft, double padTop, double padRight,
                                           double padBottom, double areaWidth, double areaHeight, double childWidth,
                                           double childHeight) {
    const AnchoredPanelLayoutDelegate d{anchor, QMarginsF(padLeft, padTop, padRight, padBottom)};
    const PanelConstraints c = d.constraints({areaWidth, areaHeight});
    const QPointF at = d.position({areaWidth, areaHeight}, {std::min(sizeOf(childWidth), c.maxWidth), childHeight});
    return {{QStringLiteral("x"), at.x()}, {QStringLiteral("y"), at.y()}, {QStringLiteral("maxWidth"), c.maxWidth}};
}

double LayoutDelegates::pinnedHeaderShrink(double maxExtent, double minExtent, double shrinkOffset) {
    return PinnedHeaderDelegate{maxExtent, minExtent, 0, 0}.shrinkFraction(shrinkOffset);
}

}  // namespace quorvinel

#include "moc_layout_delegates.cpp"
