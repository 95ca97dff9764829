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

    // The wheel tab at a width (profileGameWheelLayout's fields).
    Q_INVOKABLE QVariantMap wheelLayout(double width) const;
    // {id, icon, label, value, color} of the six tiles.
    Q_INVOKABLE QVariantList statTiles(const QVariant& summary, bool dark) const;
    Q_INVOKABLE double levelProgress(const QVariant& summary) const;
    Q_INVOKABLE QString compactCount(double count) const;
    // {shown, showAll, pages} from the items' count and the first page's totals.
    Q_INVOKABLE QVariantMap tournamentPages(int itemCount, const QVariantMap& totals) const;
    // {shown, rest, width}.
    Q_INVOKABLE QVariantMap votedStrip(int cardCount) const;
    // {fraction, contentY} after one move over the voted-cards sheet's list.
    Q_INVOKABLE QVariantMap sheetDrag(double fraction, double contentY, double maxContentY, double dy,
                                      double windowHeight, double lowest, double highest) const;
    Q_INVOKABLE int prizePages(int prizeCount) const;
    // "Полная история: {count}" with the compact count, translated.
    Q_INVOKABLE QString historyText(double count) const;
    // The heroine at a position of the wheel's table, taken modulo 4:
    // {multiplier, name, asset, color}.
    Q_INVOKABLE QVariantMap heroine(int index) const;
};

}  // namespace quorvinel
