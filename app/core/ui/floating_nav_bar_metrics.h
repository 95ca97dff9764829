#pragma once

// The geometry of the phone's floating bottom navigation bar, from which
// pages pad their content and place overlays. Computed in one place.

#include <QObject>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <optional>

class QQuickItem;

namespace quorvinel {

// What the bar reads of the screen.
struct NavBarMediaData {
    QSizeF size;
    double bottomPadding = 0;      // system bars the platform reports
    double bottomViewPadding = 0;  // the same, without what a keyboard covers
    double textScale = 1;          // how much the text scaler enlarges 1.0
};

struct FloatingNavBarMetrics {
    Q_GADGET
    Q_PROPERTY(bool visible MEMBER visible)
    Q_PROPERTY(bool compact MEMBER compact)
    Q_PROPERTY(double sideMargin MEMBER sideMargin)
    Q_PROPERTY(double bottomInset MEMBER bottomInset)
    Q_PROPERTY(double gap MEMBER gap)
    Q_PROPERTY(double barHeight MEMBER barHeight)
    Q_PROPERTY(double contentBottomPadding MEMBER contentBottomPadding)
    Q_PROPERTY(double overlayBottomPadding MEMBER overlayBottomPadding)

public:
    bool visible = false;
    bool compact = false;
    double sideMargin = 0;
    double bottomInset = 0;
    double gap = 0;
    double barHeight = 0;
    double contentBottomPadding = 0;
    double overlayBottomPadding = 16;

    // Shown exactly on the phone form factor.
    static bool shouldShow(bool phone) { return phone; }
    // Below 320 compact, from 380 not; in between when text is enlarged.
    static bool isCompactWidth(const NavBarMediaData& media, bool phone, std::optional<QSizeF> layoutSize);
    static FloatingNavBarMetrics resolve(const NavBarMediaData& media, bool phone, std::optional<bool> compact = std::nullopt,
                                         std::optional<QSizeF> layoutSize = std::nullopt);

    bool operator==(const FloatingNavBarMetrics&) const = default;
};

// The screen as an item sees it. Desktop windows report no system bars, so
// both bottom paddings are 0 here; the text scale is the layout scope's font
// scale above the item (1 without one).
NavBarMediaData navBarMediaDataOf(const QQuickItem* item);

// The metrics at an item's place: its screen, the phone form factor, compact
// by the rule, the layout scope's size when one lies above.
FloatingNavBarMetrics floatingNavBarMetricsOf(const QQuickItem* item);

}  // namespace quorvinel
