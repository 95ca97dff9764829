#include "games/ranks/game_panel_views.h"

#include "games/ranks/prize_card_elements.h"
#include "games/ranks/profile_game_panel_rules.h"
#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include "core/json.h"
#include "core/texts/translate.h"

#include <QJsonDocument>

#include <cmath>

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

namespace {

ProfileGameSummary summaryFromVariant(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<ProfileGameSummary>()) return value.value<ProfileGameSummary>();
    return ProfileGameSummary::empty();
}

}  // namespace

QVariantMap ProfileGamePanelViews::wheelLayout(double width) const {
    const ProfileGameWheelLayout l = profileGameWheelLayout(width);
    return {{QStringLiteral("scene"), l.scene},           {QStringLiteral("sceneHeight"), l.sceneHeight},
            {QStringLiteral("statGrid"), l.statGrid},     {QStringLiteral("recentStrip"), l.recentStrip},
            {QStringLiteral("statsColumn"), l.statsColumn}, {QStringLiteral("gridColumns"), l.gridColumns},
            {QStringLiteral("tileHeight"), l.tileHeight}, {QStringLiteral("sideWidth"), l.sideWidth},
            {QStringLiteral("cardWidth"), l.cardWidth},   {QStringLiteral("statsWidth"), l.statsWidth},
            {QStringLiteral("recentWidth"), l.recentWidth}};
}

QVariantList ProfileGamePanelViews::statTiles(const QVariant& summary, bool dark) const {
    QVariantList list;
    for (const ProfileGameStatTile& t : profileGameStatTiles(summaryFromVariant(summary), dark)) {
        list << QVariantMap{{QStringLiteral("id"), t.id},
                            {QStringLiteral("icon"), t.icon},
                            {QStringLiteral("label"), t.label},
                            {QStringLiteral("value"), t.value},
                            {QStringLiteral("color"), t.color}};
    }
    return list;
}

double ProfileGamePanelViews::levelProgress(const QVariant& summary) const {
    return wheelLevelProgress(summaryFromVariant(summary));
}

QString ProfileGamePanelViews::compactCount(double count) const {
    return profileGameCompactCount(std::isfinite(count) ? qint64(count) : 0);
}

QVariantMap ProfileGamePanelViews::tournamentPages(int itemCount, const QVariantMap& totals) const {
    const ProfileGameTournamentPages p =
        profileGameTournamentPages(itemCount, totals.value(QStringLiteral("total")).toLongLong(),
                                   totals.value(QStringLiteral("totalTournaments")).toLongLong(),
                                   totals.value(QStringLiteral("hasMore")).toBool());
    return {{QStringLiteral("shown"), p.shown}, {QStringLiteral("showAll"), p.showAll},
            {QStringLiteral("pages"), p.pages}};
}

QVariantMap ProfileGamePanelViews::votedStrip(int cardCount) const {
    const ProfileGameVotedStrip s = profileGameVotedStrip(cardCount);
    return {{QStringLiteral("shown"), s.shown}, {QStringLiteral("rest"), s.rest}, {QStringLiteral("width"), s.width}};
}

QVariantMap ProfileGamePanelViews::sheetDrag(double fraction, double contentY, double maxContentY, double dy,
                                             double windowHeight, double lowest, double highest) const {
    const ProfileGameSheetDrag d = profileGameSheetDrag(fraction, contentY, maxContentY, dy, windowHeight, lowest, highest);
    return {{QStringLiteral("fraction"), d.fraction}, {QStringLiteral("contentY"), d.contentY}};
}

int ProfileGamePanelViews::prizePages(int prizeCount) const { return profileGamePrizePages(prizeCount); }

QString ProfileGamePanelViews::historyText(double count) const {
    return translateTextWith(QStringLiteral("Полная история: {count}"), {{QStringLiteral("count"), compactCount(count)}});
}

QVariantMap ProfileGamePanelViews::heroine(int index) const {
    static const int multipliers[] = {1, 2, 5, 10};
    const DailyWheelHeroine& h = dailyWheelHeroineFor(multipliers[((index % 4) + 4) % 4]);
    return {{QStringLiteral("multiplier"), h.multiplier},
            {QStringLiteral("name"), h.name},
            {QStringLiteral("asset"), h.asset},
            {QStringLiteral("color"), h.accent}};
}

}  // namespace quorvinel

#include "moc_game_panel_views.cpp"
