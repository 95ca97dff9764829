#pragma once

// The game panel's palette and prize-card rules for QML views.

#include "games/ranks/game_panel_palette.h"
#include "games/ranks/profile_game_summary.h"

#include <QColor>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqml.h>

namespace quorvinel {

// A prize from QML: the record itself, or a map of its server keys.
ProfileGamePrize prizeFromVariant(const QVariant& value);

class ProfileGamePanelViews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static ProfileGamePanelViews* create(QQmlEngine*, QJSEngine*) { return new ProfileGamePanelViews; }

    Q_INVOKABLE quorvinel::ProfileGamePanelPalette palette(bool dark) const {
        return profileGamePanelPaletteFor(dark);
    }
    Q_INVOKABLE QVariant prize(const QVariantMap& map) const;
    Q_INVOKABLE QString rarityLabel(const QString& rarity) const;
    Q_INVOKABLE QColor rarityColor(const QString& rarity, bool dark) const;
    // {count, filled}.
    Q_INVOKABLE QVariantMap stars(const QVariant& prize) const;
    Q_INVOKABLE QString chanceText(const QVariant& prize) const;
    // {kind: "assetIcon", "decorArt", "stillAsset", "stillRemote" or
    // "fallbackIcon", source, fallbackIcon}.
    Q_INVOKABLE QVariantMap art(const QVariant& prize, bool dark) const;
    Q_INVOKABLE double artInset(double size) const;
};

}  // namespace quorvinel
