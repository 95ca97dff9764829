#pragma once

// The app's colour roles by the theme, for QML as the singleton AppColors:
// primary is the accent; surfaces, borders and backgrounds are the themes'
// fixed colours; the other roles come from the scheme seeded with the accent
// (the theme cache, rebuilt only when the accent changes).

#include "core/theme/app_theme_palette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

// The surface of the cards of achievements and ranks: over the app's
// backdrop #15253C (dark) or white (light) at the given alpha, elsewhere the
// theme's surface at 0.22.
QColor backdropCardColor(bool onBackdrop, bool dark, const QColor& surface, double darkAlpha = 0.76,
                         double lightAlpha = 0.84);

// How far apart two colours' relative luminances lie: 1 (equal) to 21
// (black and white).
double luminanceContrast(const QColor& a, const QColor& b);

// `ink` moved away from `ground` in small steps (darker on a light ground,
// lighter on a dark one) until the two contrast at `minimum` or more.
QColor readableOn(const QColor& ink, const QColor& ground, double minimum);

class AppColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor primaryForeground READ primaryForeground NOTIFY changed)
    Q_PROPERTY(QColor primaryText READ primaryText NOTIFY changed)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed)
    Q_PROPERTY(QColor outlineVariant READ outlineVariant NOTIFY changed)
    Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY changed)
    Q_PROPERTY(QColor card READ card NOTIFY changed)
    Q_PROPERTY(QColor inputFill READ inputFill NOTIFY changed)
    Q_PROPERTY(QColor surfaceForeground READ surfaceForeground NOTIFY changed)
    Q_PROPERTY(QColor surfaceForegroundVariant READ surfaceForegroundVariant NOTIFY changed)
    Q_PROPERTY(QColor error READ error NOTIFY changed)
    Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY changed)
    Q_PROPERTY(QColor errorContainerForeground READ errorContainerForeground NOTIFY changed)
    Q_PROPERTY(QColor primaryContainerForeground READ primaryContainerForeground NOTIFY changed)
    // The ink on a filled error-coloured control.
    Q_PROPERTY(QColor errorForeground READ errorForeground NOTIFY changed)
    Q_PROPERTY(QColor surfaceNeutral READ surfaceNeutral NOTIFY changed)
    Q_PROPERTY(QColor dialog READ dialog NOTIFY changed)
    Q_PROPERTY(QColor navigationBar READ navigationBar NOTIFY changed)
    Q_PROPERTY(QColor navigationIndicator READ navigationIndicator NOTIFY changed)
    Q_PROPERTY(QColor switchThumbOn READ switchThumbOn NOTIFY changed)
    Q_PROPERTY(QColor switchThumbOff READ switchThumbOff NOTIFY changed)
    Q_PROPERTY(QColor switchTrackOn READ switchTrackOn NOTIFY changed)
    Q_PROPERTY(QColor switchTrackOff READ switchTrackOff NOTIFY changed)
    Q_PROPERTY(QColor selection READ selection NOTIFY changed)
    Q_PROPERTY(QColor outline READ outline NOTIFY changed)
    Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)

public:
    explicit AppColors(QObject* parent = nullptr);

    bool dark() const;
    QColor primary() const;
    QColor primaryForeground() const { return QColor(0xFFFFFF); }
    // The accent where it is a text or an icon on the theme's grounds: the
    // accent itself when it stands out from the page at 3.2:1 or more, else
    // the accent darkened (light theme) or lightened (dark theme) just
    // enough to.
    QColor primaryText() const;
    QColor surface() const { return palette().surface; }
    QColor outlineVariant() const { return palette().outlineVariant; }
    QColor pageBackground() const { return palette().pageBackground; }
    QColor card() const { return palette().card; }
    QColor inputFill() const { return palette().inputFill; }
    QColor surfaceForeground() const { return palette().onSurface; }
    QColor surfaceForegroundVariant() const { return palette().onSurfaceVariant; }
    QColor error() const { return palette().error; }
    QColor errorContainer() const { return palette().errorContainer; }
    QColor errorContainerForeground() const { return palette().onErrorContainer; }
    QColor primaryContainerForeground() const { return palette().onPrimaryContainer; }
    QColor errorForeground() const { return palette().onError; }
    QColor surfaceNeutral() const { return pick(0x1B2B42, 0xE7ECF3); }
    QColor dialog() const { return palette().dialog; }
    QColor navigationBar() const { return palette().navigationBar; }
    QColor navigationIndicator() const { return palette().navigationIndicator; }
    QColor switchThumbOn() const { return palette().switchThumbOn; }
    QColor switchThumbOff() const { return palette().switchThumbOff; }
    QColor switchTrackOn() const { return palette().switchTrackOn; }
    QColor switchTrackOff() const { return palette().switchTrackOff; }
    QColor selection() const { return palette().selection; }
    QColor outline() const { return palette().outline; }
    QColor primaryContainer() const { return palette().primaryContainer; }
    QColor secondaryContainer() const { return palette().secondaryContainer; }
    QColor secondary() const { return palette().secondary; }
    // The secondary colour stands in for a theme without a tertiary one.
    QColor tertiary() const { return palette().tertiary.isValid() ? palette().tertiary : palette().secondary; }

    // The theme in effect, from the process's theme cache.
    static const AppThemePalette& palette();

    // The theme's surface and overlays for QML. Each takes the theme's
    // `dark` flag from the caller (AppColors.dark): a binding that calls a
    // method follows only the properties it reads itself, so a colour worked
    // out from the theme inside the call would keep the theme it was first
    // drawn in.
    // The surface of the dark or the light theme.
    static QColor surfaceOf(bool dark);
    // themedOverlayColor over the surface colour; an invalid colour counts as
    // none.
    Q_INVOKABLE QColor themedOverlay(bool dark, double darkOpacity, double lightOpacity,
                                     const QColor& color = QColor()) const;
    // backdropAwareSurfaceColor; `hasBackdrop` is the caller's
    // AppScopes.hasAppBackdrop.
    Q_INVOKABLE QColor backdropAwareSurface(bool hasBackdrop, bool dark, double darkOpacity, double lightOpacity,
                                            const QColor& color = QColor()) const;

    // backdropCardColor; `onBackdrop` is the caller's AppScopes.hasAppBackdrop.
    Q_INVOKABLE QColor backdropCard(bool onBackdrop, bool dark, double darkAlpha = 0.76,
                                    double lightAlpha = 0.84) const;

    // readableOn for QML: an accent ink on a tinted ground of a view's own.
    Q_INVOKABLE QColor readableInk(const QColor& ink, const QColor& ground, double minimum) const {
        return readableOn(ink, ground, minimum);
    }

signals:
    void changed();

private:
    QColor pick(QRgb darkColor, QRgb lightColor) const { return QColor(dark() ? darkColor : lightColor); }
};

}  // namespace quorvinel
