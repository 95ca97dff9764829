#pragma once

// Where a floating panel goes inside an area: near a preferred point and
// kept inside (the wheel's action dock), beside an anchor rectangle (a chat
// message's menu), and how far a pinned header has shrunk. Every clamp is
// safe against crossed bounds and every size against NaN and infinity.
// The composer's own context menu keeps its rules in formatMenuConstraints
// and formatMenuPosition.

#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// v limited to lo..hi; when the bounds cross, lo wins (never std::clamp's
// undefined order). NaN gives lo.
double safeClamp(double v, double lo, double hi);

struct PanelConstraints {
    double minWidth = 0;
    double maxWidth = 0;  // may be infinite
    double minHeight = 0;
    double maxHeight = 0;  // may be infinite
    bool operator==(const PanelConstraints&) const = default;
};

struct ClampedPanelLayoutDelegate {
    double preferredLeft = 0;
    double panelWidth = 0;
    double preferredTop = 0;
    double topLimit = 0;
    double bottomLimit = 0;

    PanelConstraints constraints() const;
    QPointF position(QSizeF area, QSizeF child) const;
    bool operator==(const ClampedPanelLayoutDelegate&) const = default;
};

struct AnchoredPanelLayoutDelegate {
    static constexpr double kMaxWidth = 300;
    QRectF anchor;
    QMarginsF padding;

    PanelConstraints constraints(QSizeF offered) const;
    QPointF position(QSizeF area, QSizeF child) const;
    bool operator==(const AnchoredPanelLayoutDelegate&) const = default;
};

struct PinnedHeaderDelegate {
    double maxExtent = 0;
    double minExtent = 0;
    double horizontalPadding = 0;
    double maxWidth = 0;

    // How far the header has shrunk at scroll offset `shrinkOffset`, 0..1.
    double shrinkFraction(double shrinkOffset) const;
    // The builder sees overlapping content once anything has scrolled under it.
    static bool overlapsContent(bool overlaps, double shrinkOffset) { return overlaps || shrinkOffset > 0; }
    // The header's height at that offset: from max down to min extent.
    double extentAt(double shrinkOffset) const;
    bool operator==(const PinnedHeaderDelegate&) const = default;
};

// For QML: the same rules on plain values.
class LayoutDelegates : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // {x, y, maxHeight}
    Q_INVOKABLE static QVariantMap clampedPanel(double preferredLeft, double panelWidth, double preferredTop,
                                                double topLimit, double bottomLimit, double areaWidth,
                                                double areaHeight, double childHeight);
    // {x, y, maxWidth}; the padding is the area's safe-area padding.
    Q_INVOKABLE static QVariantMap anchoredPanel(const QRectF& anchor, double padLeft, double padTop,
                                                 double padRight, double padBottom, double areaWidth,
                                                 double areaHeight, double childWidth, double childHeight);
    Q_INVOKABLE static double pinnedHeaderShrink(double maxExtent, double minExtent, double shrinkOffset);
};

}  // namespace quorvinel
