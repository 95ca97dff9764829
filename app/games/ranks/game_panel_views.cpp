#include "games/ranks/game_panel_views.h"

#include "games/ranks/prize_card_elements.h"

#include "core/json.h"

#include <QJsonDocument>

namespace quorvinel {

ProfileGamePrize prizeFromVariant(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<ProfileGamePrize>()) return value.value<ProfileGamePrize>();
    const QVariantMap map = value.toMap();
    if (map.isEmpty()) return {};
    return ProfileGamePrize::fromJson(parseJson(QJsonDocument::fromVariant(map).toJson(QJsonDocument::Compact)));
}

QVariant ProfileGamePanelViews::prize(const QVariantMap& map) const {
    return QVariant::fromValue(prizeFromVariant(map));
}

QString ProfileGamePanelViews::rarityLabel(const QString& rarity) const { return prizeRarityLabel(rarity); }

QColor ProfileGamePanelViews::rarityColor(const QString& rarity, bool dark) const {
    return prizeRarityColor(rarity, dark);
}

QVariantMap ProfileGamePanelViews::stars(const QVariant& prize) const {
    const PrizeStars stars = prizeStars(prizeFromVariant(prize));
    return {{QStringLiteral("count"), stars.count}, {QStringLiteral("filled"), stars.filled}};
}

QString ProfileGamePanelViews::chanceText(const QVariant& prize) const {
    return prizeChanceText(prizeFromVariant(prize));
}

QVariantMap ProfileGamePanelViews::art(const QVariant& prize, bool dark) const {
    const PrizeArtContent content = prizeArtContent(prizeFromVariant(prize), dark);
    static const char* const kinds[] = {"assetIcon", "decorArt", "stillAsset", "stillRemote", "fallbackIcon"};
    return {{QStringLiteral("kind"), QString::fromLatin1(kinds[int(content.kind)])},
            {QStringLiteral("source"), content.source},
            {QStringLiteral("fallbackIcon"), content.fallbackIcon}};
}

double ProfileGamePanelViews::artInset(double size) const { return prizeArtInset(size); }

}  // namespace quorvinel
