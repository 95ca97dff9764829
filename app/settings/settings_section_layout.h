#pragma once

// Layout rules of the sections' own parts: the home layout preview, the
// China tile, the landscape rows, the launcher icon tiles and the scale
// previews. Plain functions, so the views and the tests read the same rules.

#include <QString>

namespace quorvinel::settings {

// The schematic of a home layout mode: "description", "list" or "grid"
// (any unknown word is drawn as grid2).
struct LayoutPreviewShape {
    QString kind;
    int columns = 2;      // grid tiles in the one row
    double aspect = 0.72;  // tile width to height
    double gap = 8;
};
LayoutPreviewShape layoutPreviewShape(const QString& mode);
// Tile i's tint: 0.13 + 0.03 × (i mod 3).
double layoutPreviewTileAlpha(int index);

inline constexpr double kChinaTileSwitchMinWidth = 330;
inline constexpr double kLandscapeRowWideMinWidth = 360;
inline constexpr double kLauncherTilesSideBySideMinWidth = 560;
bool chinaTileUsesSwitch(double width);
bool landscapeRowIsWide(double width);
// One launcher icon tile: the whole width, or half of it less the gap from 560.
double launcherIconTileWidth(double available);

// The right bubble of the interface preview: W (320 when unbounded, not a
// number or not positive); W up to 120, else 0.78 × W within 120..W.
double interfacePreviewBubbleWidth(double available);
// A scale as shown: clamped to 0.5..3.0 for the slider.
double displayedScale(double scale);
// The value × 100 rounded to a whole number and "%".
QString scalePercentText(double scale);

}  // namespace quorvinel::settings
