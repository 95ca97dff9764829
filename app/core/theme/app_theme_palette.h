#pragma once

// The app's two themes, built from the accent colour: the fixed colours of
// the design table and the other roles from a tonal scheme seeded with the
// accent. Built once per accent (by its ARGB value); switching between dark
// and light never rebuilds them.

#include <QColor>
#include <QObject>

#include <utility>

namespace quorvinel {

struct AppThemePalette {
    bool dark = true;
    // Fixed by the design table.
    QColor primary;         // the accent itself
    QColor surface;
    QColor outlineVariant;  // borders and dividers
    QColor pageBackground;
    QColor card;
    QColor dialog;
    QColor inputFill;
    QColor navigationBar;
    QColor navigationIndicator;
    QColor switchThumbOn, switchThumbOff, switchTrackOn, switchTrackOff;
    QColor selection;
    // From the seeded scheme.
    QColor onPrimary;
    QColor primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary;
    QColor onSurface, onSurfaceVariant;
    QColor surfaceVariant;
    QColor outline;
    QColor inverseSurface, onInverseSurface;
    QColor error, onError, errorContainer, onErrorContainer;
};

// A colour of tone 0..100 (CIE L*) with the given chroma and hue (degrees)
// in CIE LCh, brought into sRGB.
QColor toneColor(double hue, double chroma, double tone);

// The theme of an accent for one brightness.
AppThemePalette buildAppThemePalette(QRgb accentArgb, bool dark);

// The process's theme cache: the pair for the accent last asked for.
class AppThemeCache {
public:
    static AppThemeCache& instance();

    // The (light, dark) pair for `accentArgb`: rebuilt only when the value
    // differs from the cached one.
    const std::pair<AppThemePalette, AppThemePalette>& themesFor(QRgb accentArgb);
    const AppThemePalette& themeFor(QRgb accentArgb, bool dark) {
        const auto& pair = themesFor(accentArgb);
        return dark ? pair.second : pair.first;
    }
    int buildCount() const { return builds_; }
    void reset();

private:
    bool built_ = false;
    QRgb argb_ = 0;
    std::pair<AppThemePalette, AppThemePalette> themes_;
    int builds_ = 0;
};

}  // namespace quorvinel
