#include "games/ranks/prize_card_elements.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/prize_asset_icon.h"
#include "core/decorations/profile_media_paths.h"
#include "core/texts/translate.h"
#include "core/values/ecma_regex.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

struct RarityRow {
    const char* rarity;
    const char* label;
    QColor dark;
    QColor light;
};

const RarityRow* rarityRow(const QString& rarity) {
    static const RarityRow rows[] = {
        {"mythic", "МИФИЧЕСКИЙ", QColor(0xFF, 0xA9, 0x27), QColor(0x74, 0x5A, 0x9F)},
        {"legendary", "ЛЕГЕНДАРНЫЙ", QColor(0xFF, 0xA9, 0x27), QColor(0x4D, 0x5F, 0xA8)},
        {"epic", "ЭПИЧЕСКИЙ", QColor(0xC7, 0x70, 0xFF), QColor(0x65, 0x5C, 0xAD)},
        {"rare", "РЕДКИЙ", QColor(0x49, 0xCF, 0xFF), QColor(0x28, 0x76, 0xA8)},
        {"uncommon", "НЕОБЫЧНЫЙ", QColor(0x7E, 0xFF, 0xB2), QColor(0x30, 0x7A, 0x72)},
        {"common", "ОБЫЧНЫЙ", QColor(0xAE, 0xB9, 0xC8), QColor(96, 116, 137)},
        {"", "ОБЫЧНЫЙ", QColor(0xAE, 0xB9, 0xC8), QColor(96, 116, 137)},
    };
    for (const RarityRow& row : rows) {
        if (rarity == QLatin1String(row.rarity)) return &row;
    }
    return nullptr;
}

bool isClipPath(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString path = (url.isValid() && !url.path().isEmpty() ? url.path() : text).toLower();
    return path.endsWith(QLatin1String(".webm")) || path.endsWith(QLatin1String(".mp4")) ||
           path.endsWith(QLatin1String(".mkv"));
}

}  // namespace

QString prizeRarityLabel(const QString& rarity) {
    const QString r = rarity.trimmed().toLower();
    if (const RarityRow* row = rarityRow(r)) return translateText(QString::fromUtf8(row->label));
    return translateText(rarity.trimmed().toUpper());
}

QColor prizeRarityColor(const QString& rarity, bool dark) {
    const RarityRow* row = rarityRow(rarity.toLower());
    if (!row) row = rarityRow(QStringLiteral("common"));
    return dark ? row->dark : row->light;
}

qint64 prizeStarCount(const ProfileGamePrize& prize) {
    if (prize.stars > 0) return prize.stars;
    static const QRegularExpression pattern = ecmaRegex(u"★\\s*(\\d+)");
    const QRegularExpressionMatch match = pattern.match(prize.subtitle);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const qint64 count = match.captured(1).toLongLong(&ok);
    return ok ? count : 0;
}

PrizeStars prizeStars(const ProfileGamePrize& prize) {
    PrizeStars stars;
    stars.count = int(std::clamp<qint64>(prize.maxStars, 1, 5));
    stars.filled = int(std::clamp<qint64>(prizeStarCount(prize), 0, stars.count));
    return stars;
}

double prizeChancePercent(const ProfileGamePrize& prize) {
    if (std::isfinite(prize.chancePercent) && prize.chancePercent > 0) return prize.chancePercent;
    static const QRegularExpression pattern = ecmaRegex(u"^\\s*(\\d+(?:[\\.,]\\d+)?)\\s*%");
    const QRegularExpressionMatch match = pattern.match(prize.subtitle);
    if (!match.hasMatch()) return 0;
    bool ok = false;
    const double value = match.captured(1).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : 0;
}

QString prizeChanceText(const ProfileGamePrize& prize) {
    const double percent = prizeChancePercent(prize);
    if (!std::isfinite(percent) || percent == 0) return {};
    double rounded = std::round(percent * 10) / 10;
    int decimals = 1;
    // A chance below 0.05 % is still a chance: it keeps its first
    // significant digit instead of reading "0% успеха".
    while (rounded == 0 && decimals < 6) {
        ++decimals;
        const double scale = std::pow(10.0, decimals);
        rounded = std::round(percent * scale) / scale;
    }
    if (rounded == 0) rounded = std::pow(10.0, -decimals);
    const QString value = rounded == std::floor(rounded) ? QString::number(qint64(rounded))
                                                         : QString::number(rounded, 'f', decimals);
    return translateTextWith(QStringLiteral("{value}% успеха"), {{QStringLiteral("value"), value}});
}

QString prizeDecorKind(const QString& type) {
    const QString t = type.trimmed().toLower();
    if (t == u"profile_header" || t == u"header") return QStringLiteral("profile_header");
    if (t == u"profile_frame" || t == u"frame") return QStringLiteral("profile_frame");
    if (t == u"profile_avatar" || t == u"avatar" || t == u"photo") return QStringLiteral("profile_avatar");
    if (t == u"profile_background" || t == u"profile_bg" || t == u"background" || t == u"bg")
        return QStringLiteral("profile_background");
    return {};
}

QString prizeFallbackIcon(const QString& type, const QString& key) {
    const QString text = (type + QLatin1Char(' ') + key).toLower();
    if (text.contains(QLatin1String("spin")) || text.contains(QStringLiteral("крут"))) return QStringLiteral("casino");
    if (!text.contains(QLatin1String("frame")) && !text.contains(QLatin1String("avatar")))
        return text.contains(QLatin1String("level")) ? QStringLiteral("trending_up") : QStringLiteral("card_giftcard");
    return QStringLiteral("auto_fix_high");
}

QString prizeDecorArtPath(const ProfileGamePrize& prize, bool dark) {
    const QString kind = prizeDecorKind(prize.type);
    if (kind.isEmpty()) return {};
    const QString own = dark ? prize.darkAsset : prize.lightAsset;
    const QString other = dark ? prize.lightAsset : prize.darkAsset;
    for (const QString& candidate : {own, prize.asset, other}) {
        if (!candidate.trimmed().isEmpty()) return candidate.trimmed();
    }
    std::optional<QString> path;
    if (kind == u"profile_header") path = resolveProfileHeaderPath(prize.key);
    else if (kind == u"profile_frame") path = profileFrameAssetPath(prize.key, false);
    else if (kind == u"profile_avatar") path = profileAvatarAssetPath(prize.key);
    else path = resolveProfileBackgroundPath(prize.key, dark ? DecorBrightness::Dark : DecorBrightness::Light);
    return path.value_or(QString());
}

PrizeArtContent prizeArtContent(const ProfileGamePrize& prize, bool dark) {
    const QString kind = prizeDecorKind(prize.type);
    const QString fallback = prizeFallbackIcon(prize.type, prize.key);
    if (const std::optional<QString> icon = prizeAssetIconPath(!kind.isEmpty(), prize.key, prize.type, prize.value))
        return {PrizeArtContent::Kind::AssetIcon, *icon, fallback};
    const QString art = prizeDecorArtPath(prize, dark);
    if (!art.isEmpty()) return {PrizeArtContent::Kind::DecorArt, art, fallback};
    const QString a = prize.asset.trimmed();
    if (!a.isEmpty() && !isClipPath(a)) {
        if (a.startsWith(QLatin1String("assets/"))) return {PrizeArtContent::Kind::StillAsset, a, fallback};
        return {PrizeArtContent::Kind::StillRemote, a, fallback};
    }
    return {PrizeArtContent::Kind::FallbackIcon, fallback, fallback};
}

double prizeArtInset(double size) { return std::isfinite(size) && size >= 44 ? 4 : 3; }

}  // namespace quorvinel
