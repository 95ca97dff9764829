#include "games/wheel/screen/daily_wheel_prize_views.h"

#include "games/wheel/daily_wheel_view_utils.h"

#include "core/decorations/decor_asset_resolvers.h"
#include "core/decorations/prize_asset_icon.h"
#include "core/decorations/profile_media_paths.h"
#include "core/texts/translate.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

std::optional<double> positive(double v) { return std::isfinite(v) && v > 0 ? std::optional<double>(v) : std::nullopt; }

// The path part of an address, or the text cut at "?" and "#".
QString pathPart(const QString& text) {
    const QUrl url(text);
    if (url.isValid() && !url.path().isEmpty()) return url.path();
    QString cut = text;
    if (const qsizetype q = cut.indexOf(u'?'); q >= 0) cut.truncate(q);
    if (const qsizetype h = cut.indexOf(u'#'); h >= 0) cut.truncate(h);
    return cut;
}

}  // namespace

QVariantMap dailyWheelPrizeForQml(const DailyWheelPrize& p) {
    return {{QStringLiteral("type"), p.type},
            {QStringLiteral("key"), p.key},
            {QStringLiteral("title"), p.title},
            {QStringLiteral("subtitle"), p.subtitle},
            {QStringLiteral("rarity"), p.rarity},
            {QStringLiteral("value"), p.value},
            {QStringLiteral("baseValue"), p.baseValue},
            {QStringLiteral("icon"), p.icon},
            {QStringLiteral("asset"), p.asset},
            {QStringLiteral("lightAsset"), p.lightAsset},
            {QStringLiteral("darkAsset"), p.darkAsset},
            {QStringLiteral("stars"), p.stars},
            {QStringLiteral("chancePercent"), p.chancePercent},
            {QStringLiteral("baseChancePercent"), p.baseChancePercent},
            {QStringLiteral("levelLuckBonusPercent"), p.levelLuckBonusPercent},
            {QStringLiteral("chanceBonusPercent"), p.chanceBonusPercent}};
}

DailyWheelPrize dailyWheelPrizeFromQml(const QVariantMap& m) {
    DailyWheelPrize p;
    const auto text = [&m](const char* k) { return m.value(QLatin1String(k)).toString(); };
    const auto number = [&m](const char* k) {
        bool ok = false;
        const double v = m.value(QLatin1String(k)).toDouble(&ok);
        return ok && std::isfinite(v) ? v : 0.0;
    };
    p.type = text("type");
    p.key = text("key");
    p.title = text("title");
    p.subtitle = text("subtitle");
    if (m.contains(QStringLiteral("rarity"))) p.rarity = text("rarity");
    p.value = qint64(std::clamp(number("value"), -9e15, 9e15));
    p.baseValue = qint64(std::clamp(number("baseValue"), -9e15, 9e15));
    p.icon = text("icon");
    p.asset = text("asset");
    p.lightAsset = text("lightAsset");
    p.darkAsset = text("darkAsset");
    p.stars = qint64(std::clamp(number("stars"), -1e9, 1e9));
    p.chancePercent = number("chancePercent");
    p.baseChancePercent = number("baseChancePercent");
    p.levelLuckBonusPercent = number("levelLuckBonusPercent");
    p.chanceBonusPercent = number("chanceBonusPercent");
    return p;
}

double prizeChancePercent(const DailyWheelPrize& prize) {
    if (const auto c = positive(prize.chancePercent)) return *c;
    if (const auto base = positive(prize.baseChancePercent)) {
        const double sum = *base + (std::isfinite(prize.levelLuckBonusPercent) ? prize.levelLuckBonusPercent : 0) +
                           (std::isfinite(prize.chanceBonusPercent) ? prize.chanceBonusPercent : 0);
        return std::isfinite(sum) ? sum : *base;
    }
    static const QRegularExpression pattern(QStringLiteral("(\\d+(?:[\\.,]\\d+)?)\\s*%"));
    const QRegularExpressionMatch m = pattern.match(prize.subtitle);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const double v = m.captured(1).replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

QString formatChancePercent(double percent, const QString& language) {
    const double x = std::isfinite(percent) ? std::clamp(percent, -1e12, 1e12) : 0;
    const double r = std::round(x * 10) / 10;
    QString text = r == std::floor(r) ? QString::number(qint64(r)) : QString::number(r, 'f', 1);
    if (language != u"en") text.replace(u'.', u',');
    return text + u'%';
}

QString formatChancePercent(double percent) { return formatChancePercent(percent, appLanguage()); }

QString dailyWheelRarityLabel(const QString& rarity) {
    const QString r = rarity.trimmed().toLower();
    if (r == u"legendary") return QStringLiteral("ЛЕГЕНДАРНЫЙ");
    if (r == u"mythic" || r == u"sponsor") return QStringLiteral("МИФИЧЕСКИЙ");
    if (r == u"epic") return QStringLiteral("ЭПИЧЕСКИЙ");
    if (r == u"rare") return QStringLiteral("РЕДКИЙ");
    if (r == u"uncommon") return QStringLiteral("НЕОБЫЧНЫЙ");
    return QStringLiteral("ОБЫЧНЫЙ");
}

QString dailyWheelOrbitChanceNumber(double chancePercent) {
    return QString::number(std::isfinite(chancePercent) ? chancePercent : 0, 'f', 1);
}

QString dailyWheelChancePlace(int index) { return QStringLiteral("%1").arg(qMax(0, index) + 1, 2, 10, QLatin1Char('0')); }

QString dailyWheelWinnerAgeLabel(const DailyWheelWinner& win, const QDateTime& now) {
    const std::optional<QDateTime> at = dailyWheelWinCreatedAtLocal(win);
    if (!at) return translateKeyedText(QStringLiteral("recently"));
    const qint64 elapsed = std::max<qint64>(0, at->secsTo(now));
    if (elapsed < 60) {
        const QString online = translateText(QStringLiteral("Сейчас онлайн")).trimmed();
        return online.split(QRegularExpression(QStringLiteral("\\s+"))).value(0);
    }
    if (elapsed < 3600) return translateTextWith(QStringLiteral("{value} мин"), {{QStringLiteral("value"), elapsed / 60}});
    if (elapsed < 24 * 3600)
        return translateTextWith(QStringLiteral("{value} ч"), {{QStringLiteral("value"), elapsed / 3600}});
    return translateKeyedText(QStringLiteral("recently"));
}

bool dailyWheelRecentPaneCompact(double width, double textScale) {
    return (!std::isnan(width) && width < 205) || (std::isfinite(textScale) && textScale > 1.35);
}

bool isDailyWheelDecorKind(const QString& type) {
    return type == u"profile_avatar" || type == u"profile_frame" || type == u"profile_header" ||
           type == u"profile_background";
}

std::optional<QString> dailyWheelDecorPreviewPath(const DailyWheelPrize& prize, bool light) {
    const QString own = (light ? prize.lightAsset : prize.darkAsset).trimmed();
    const QString other = (light ? prize.darkAsset : prize.lightAsset).trimmed();
    QString direct = own;
    if (direct.isEmpty()) direct = prize.asset.trimmed();
    if (direct.isEmpty()) direct = other;
    const QString& type = prize.type;
    if (type == u"profile_header" && !direct.isEmpty()) return direct;
    std::optional<QString> resolved;
    if (type == u"profile_header") resolved = resolveProfileHeaderPath(prize.key);
    else if (type == u"profile_frame") resolved = profileFrameAssetPath(prize.key, false);
    else if (type == u"profile_avatar") resolved = profileAvatarAssetPath(prize.key);
    else if (type == u"profile_background")
        resolved = resolveProfileBackgroundPath(prize.key, light ? DecorBrightness::Light : DecorBrightness::Dark);
    const QString path = resolved.value_or(QString()).trimmed();
    if (!path.isEmpty()) {
        if (type != u"profile_background" || direct.isEmpty() || !isOwnBackgroundFile(path, prize.key)) return path;
        return direct;
    }
    if (direct.isEmpty()) return std::nullopt;
    return direct;
}

bool isOwnBackgroundFile(const QString& path, const QString& key) {
    const QString k = key.trimmed().toLower();
    if (k.isEmpty()) return false;
    QString p = pathPart(path.trimmed());
    p.replace(u'\\', u'/');
    p = p.toLower();
    if (const qsizetype q = p.indexOf(u'?'); q >= 0) p.truncate(q);
    if (const qsizetype h = p.indexOf(u'#'); h >= 0) p.truncate(h);
    for (const char* ext : {".webp", ".webm"}) {
        const QString tail = k + QLatin1String(ext);
        if (p.endsWith(QStringLiteral("/profile_backgrounds/") + tail) ||
            p.endsWith(QStringLiteral("assets/profile_backgrounds/") + tail))
            return true;
    }
    return false;
}

QString prizeKindIcon(const DailyWheelPrize& prize) {
    const QString& t = prize.type;
    if (t == u"xp") return QStringLiteral("bolt");
    if (t == u"bonus_spins") return QStringLiteral("casino");
    if (t == u"profile_header") return QStringLiteral("panorama");
    if (t == u"profile_frame") return QStringLiteral("filter_frames");
    if (t == u"profile_avatar") return QStringLiteral("account_circle");
    if (t == u"profile_background") return QStringLiteral("wallpaper");
    return QStringLiteral("auto_awesome");
}

QString dailyWheelDecorPreviewIcon(const DailyWheelPrize& prize) {
    const QString& t = prize.type;
    if (t == u"profile_header") return QStringLiteral("panorama");
    if (t == u"profile_background") return QStringLiteral("wallpaper");
    if (t == u"profile_frame") return QStringLiteral("filter_frames");
    return QStringLiteral("person");
}

std::optional<QString> dailyWheelPrizeIconAssetPath(const DailyWheelPrize& prize) {
    return prizeAssetIconPath(isDailyWheelDecorKind(prize.type), prize.key, prize.type, prize.value, prize.baseValue);
}

bool decorMotionAllowed(bool animationsAllowed, bool phone, bool tablet) { return animationsAllowed && !phone && !tablet; }

std::optional<QString> animatedBackgroundFallbackPath(const QString& path) {
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !trimmed.toLower().endsWith(QLatin1String(".webp"))) return std::nullopt;
    const QString p = pathPart(trimmed).toLower();
    for (const char* prefix : {"wheel_bg_", "wheel_background_", "daily_bg_", "daily_background_", "carousel_bg_",
                               "carousel_background_", "exclusive_bg_", "exclusive_background_"}) {
        if (p.contains(QStringLiteral("profile_backgrounds/") + QLatin1String(prefix)))
            return trimmed.left(trimmed.size() - 5) + QStringLiteral(".webm");
    }
    return std::nullopt;
}

double dailyWheelPrizePictureInset(double size) {
    return std::max(0.07 * (std::isfinite(size) ? size : 0), 2.0);
}

}  // namespace quorvinel
