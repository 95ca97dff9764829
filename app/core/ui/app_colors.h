#pragma once

// The app's colour roles by the theme, for QML as the singleton AppColors:
// primary is the accent; surfaces, borders and backgrounds are the themes'
// fixed colours; the roles a generated scheme would give stay fixed values
// until the root view builds the scheme.

#include <QColor>
#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

class AppColors : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor primaryForeground READ primaryForeground NOTIFY changed)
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
    Q_PROPERTY(QColor surfaceNeutral READ surfaceNeutral NOTIFY changed)

public:
    explicit AppColors(QObject* parent = nullptr);

    bool dark() const;
    QColor primary() const;
    QColor primaryForeground() const { return QColor(0xFFFFFF); }
    QColor surface() const { return pick(0x0F1D31, 0xFFFFFF); }
    QColor outlineVariant() const { return pick(0x223754, 0xD6E2F0); }
    QColor pageBackground() const { return pick(0x081221, 0xF4F8FD); }
    QColor card() const { return pick(0x0F1D31, 0xFFFFFF); }
    QColor inputFill() const { return pick(0x13243C, 0xFFFFFF); }
    QColor surfaceForeground() const { return pick(0xE2E2E6, 0x1A1C1E); }
    QColor surfaceForegroundVariant() const { return pick(0xC3C6CF, 0x43474E); }
    QColor error() const { return pick(0xFFB4AB, 0xBA1A1A); }
    QColor errorContainer() const { return pick(0x93000A, 0xFFDAD6); }
    QColor errorContainerForeground() const { return pick(0xFFDAD6, 0x410002); }
    QColor surfaceNeutral() const { return pick(0x1B2B42, 0xE7ECF3); }

    // themedOverlayColor in the current theme over the surface colour; an
    // invalid colour counts as none.
    Q_INVOKABLE QColor themedOverlay(double darkOpacity, double lightOpacity, const QColor& color = QColor()) const;

signals:
    void changed();

private:
    QColor pick(QRgb darkColor, QRgb lightColor) const { return QColor(dark() ? darkColor : lightColor); }
};

}  // namespace quorvinel
