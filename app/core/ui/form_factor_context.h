#pragma once

// Which layout applies at a place in the view tree: phone, tablet, desktop
// or TV, from the user's interface mode, the platform and the view's size.
// A value made per question, never stored: every answer is computed from
// the current settings and window.

#include "core/enums/app_enums.h"
#include "core/settings/app_ui_mode.h"
#include "core/ui/app_layout_scope.h"

#include <QColor>
#include <QMarginsF>
#include <QSizeF>

#include <optional>

class QQuickItem;

namespace quorvinel {

enum class TargetPlatform { Android, Fuchsia, Ios, Linux, MacOs, Windows };

// The platform this build runs on.
TargetPlatform currentTargetPlatform();
bool isDesktopPlatform(TargetPlatform platform);

class FormFactorContext {
public:
    // mediaSize: the logical size the place sees (below the layout scope,
    // its scaled size). tvDevice: the device reports itself as a TV (never
    // on the desktop platforms).
    FormFactorContext(QSizeF mediaSize, double devicePixelRatio, TargetPlatform platform, AppUiMode uiMode,
                      std::optional<AppLayoutScopeData> layoutScope = std::nullopt, bool tvDevice = false);

    // The context of an item: its window's logical size (the scope's scaled
    // size below a layout scope), the platform, AppSettings' uiMode now.
    static FormFactorContext of(const QQuickItem* item);

    bool isTv() const;
    bool isDesktop() const;
    bool isTablet() const;
    bool isPhone() const;
    // The shorter side of the scope's unscaled size, else of the media size.
    double shortestSide() const;
    // tv, else desktop, else tablet, else phone.
    AppFormFactor effectiveFormFactor() const;

    // On TV: min(width / 1920, height / 1080) of the media size (a side of
    // zero or less gives the ratio 1) clamped to 0.72..1.18; 1 elsewhere.
    double tvUiScale() const;
    // On TV: value × tvUiScale clamped to min..max; elsewhere the value unchanged.
    double tvScaled(double value, double max, double min) const;

    // The device's own pixel ratio: the window's ratio divided by the layout
    // scope's interface scale (none, or one of zero or less, divides by 1);
    // 1 when that is not a positive finite number.
    double devicePixelDensity() const;
    // The column count of a TV catalog grid `width` wide: 3 off TV, 4 for a
    // width that is not a positive finite number; 6 to 8 on a wide screen of
    // low density (density × 160 at most 300); else 6, 5, 4 or 3 by width.
    int tvGridColumns(double width) const;
    // The spacing and tile shape (width ÷ height) of a grid of `columns`.
    double tvGridSpacing(int columns) const;
    double tvGridTileRatio(int columns) const;
    // The widest page content of the form factor (the media width on a phone).
    double contentMaxWidth() const;
    // The TV home's and TV catalog pages' widest content: wider than
    // contentMaxWidth only on wide screens of low density.
    double tvContentMaxWidth() const;

    // Symmetric page insets: TV tvScaled(28) in 14..36 and tvScaled(18) in
    // 10..24; desktop 24 and 12; tablet 16 and 8; a phone none.
    QMarginsF pagePadding() const;

    QSizeF mediaSize() const { return mediaSize_; }
    double devicePixelRatio() const { return devicePixelRatio_; }
    TargetPlatform platform() const { return platform_; }
    AppUiMode uiMode() const { return uiMode_; }
    const std::optional<AppLayoutScopeData>& layoutScope() const { return layoutScope_; }

    // The view size the wide tests measure: the scope's unscaled size when
    // there is a scope, else the media size.
    QSizeF viewSize() const;

private:
    QSizeF mediaSize_;
    double devicePixelRatio_;
    TargetPlatform platform_;
    AppUiMode uiMode_;
    std::optional<AppLayoutScopeData> layoutScope_;
    bool tvDevice_;
};

// The root screen's choice of its wide desktop layout: never for the compact
// messages window while the messages tab (4) is selected; otherwise on the
// desktop form factor when the view is at least 1040 × 620 logical pixels
// before the interface scale.
bool useWideDesktopLayout(const FormFactorContext& context, bool messagesCompactMode, int selectedTab);

// A surface colour as a translucent overlay: the colour (the surface when
// none is given or its opacity is 0.01 or less) with the opacity of the
// theme's brightness.
QColor themedOverlayColor(bool darkTheme, const QColor& surface, double darkOpacity, double lightOpacity,
                          const std::optional<QColor>& color = std::nullopt);

// A panel's background: over the user's background picture the translucent
// overlay above; without one the base colour (or the surface) unchanged.
QColor backdropAwareSurfaceColor(bool hasBackdrop, bool darkTheme, const QColor& surface, double darkOpacity,
                                 double lightOpacity, const std::optional<QColor>& base = std::nullopt);

}  // namespace quorvinel
