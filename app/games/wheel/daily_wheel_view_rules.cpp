#include "daily_wheel_view_rules.h"

#include "core/net/site_url_normalisation.h"
#include "core/texts/translate.h"
#include "core/values/date_texts.h"
#include "core/values/russian_plural.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include <QUrl>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

double clamp01(double v) { return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0; }

double fraction(qint64 progress, qint64 target) { return clamp01(double(progress) / double(target)); }

QString number(qint64 v) { return QString::number(v); }

}  // namespace

QColor dailyWheelAccentColor(const QString& theme, const QColor& primary) {
    if (theme == u"cosmic") return QColor(0x00, 0xAF, 0xC1);
    if (theme == u"mythic") return QColor(0xD9, 0x46, 0xEF);
    if (theme == u"legendary") return QColor(0xFF, 0x98, 0x00);
    if (theme == u"epic") return QColor(0x8E, 0x7B, 0xFF);
    if (theme == u"rare") return QColor(0x42, 0xA5, 0xF5);
    if (theme == u"uncommon") return QColor(0x66, 0xBB, 0x6A);
    return primary;
}

QColor dailyWheelRarityColor(const QString& rarity) {
    if (rarity == u"legendary") return QColor(0xFF, 0x98, 0x00);
    if (rarity == u"sponsor") return QColor(0xFF, 0x5C, 0x9B);
    if (rarity == u"epic") return QColor(0x8E, 0x7B, 0xFF);
    if (rarity == u"rare") return QColor(0x42, 0xA5, 0xF5);
    if (rarity == u"uncommon") return QColor(0x66, 0xBB, 0x6A);
    return QColor(0x78, 0x90, 0x9C);
}

double dailyWheelHeaderTextScale(double scale) {
    if (!std::isfinite(scale) || scale <= 0) return 1;
    return std::min(scale, 1.2);
}

QString formatBonusPercent(double value) {
    // Not a number has no settled text; it reads as no bonus.
    if (!(value > 0)) return QStringLiteral("0%");
    if (!std::isfinite(value)) return QStringLiteral("0%");
    const double rounded = std::round(value * 10) / 10;
    if (rounded == std::floor(rounded)) return QString::number(rounded, 'f', 0) + u'%';
    // QString::number never uses the locale's comma.
    return QString::number(rounded, 'f', 1) + u'%';
}

double dailyWheelTaskProgressFraction(const DailyWheelTask& task) {
    if (task.target <= 0) return task.claimed ? 1.0 : 0.0;
    return fraction(task.progress, task.target);
}

double dailyWheelUpgradeProgressFraction(const DailyWheelUpgrade& upgrade) {
    if (upgrade.target > 0) return fraction(upgrade.progress, upgrade.target);
    return upgrade.maxStars >= 1 && upgrade.stars >= upgrade.maxStars ? 1.0 : 0.0;
}

double dailyWheelBonusProgressFraction(const DailyWheelBonus& bonus) {
    return bonus.target > 0 ? fraction(bonus.progress, bonus.target) : 0.0;
}

double dailyWheelLevelProgress(const DailyWheelLevelInfo& level) {
    if (level.spinLevelNeed < 1) return 0.0;
    return fraction(level.spinProgress, level.spinLevelNeed);
}

std::optional<DailyWheelTask> featuredTaskOf(const DailyWheelLevelInfo& level) {
    for (const DailyWheelTask& task : level.rewards) {
        if (task.type.toLower() == u"streak_month" || task.key.toLower().startsWith(u"streak_month") ||
            task.title.toLower().contains(QStringLiteral("месяц ежеднев")))
            return task;
    }
    return std::nullopt;
}

QString upgradeStarsText(const DailyWheelUpgrade& upgrade) {
    // A server number of millions of stars would build a text that long;
    // a hundred places is far beyond any card.
    const qint64 maximum = upgrade.maxStars >= 1 ? std::min<qint64>(upgrade.maxStars, 100) : 5;
    const qint64 filled = std::clamp<qint64>(upgrade.stars, 0, maximum);
    const qint64 empty = std::clamp<qint64>(maximum - filled, 0, maximum);
    return QString(qsizetype(filled), QChar(0x2605)) + QString(qsizetype(empty), QChar(0x2606));
}

QString upgradeAccentRarity(const DailyWheelUpgrade& upgrade) {
    if (upgrade.type != u"xp") return {};
    if (upgrade.baseValue < 100) return QStringLiteral("rare");
    if (upgrade.baseValue < 1000) return QStringLiteral("epic");
    return QStringLiteral("legendary");
}

QString upgradeHeadline(const DailyWheelUpgrade& upgrade) {
    if (upgrade.type == u"xp") return u'+' + number(upgrade.baseValue) + QStringLiteral(" XP");
    return upgrade.title;
}

QString upgradePayoutText(const DailyWheelUpgrade& upgrade) {
    if (upgrade.type == u"xp") {
        QString text = QStringLiteral("Сейчас выпадает: +") + number(upgrade.value) + QStringLiteral(" XP");
        if (upgrade.bonusValue >= 1) text += QStringLiteral("  (+") + number(upgrade.bonusValue) + u')';
        return text;
    }
    const qint64 days = upgrade.durationDays > 0 ? upgrade.durationDays : 7;
    return QStringLiteral("Шанс +") + formatBonusPercent(upgrade.chanceBonusPercent) + QStringLiteral(" • срок ") +
           number(days) + QStringLiteral(" дн.");
}

QString upgradeNextStarText(const DailyWheelUpgrade& upgrade) {
    if (upgrade.maxStars < 1 || upgrade.stars < upgrade.maxStars) {
        return QStringLiteral("До следующей ★: ") + number(upgrade.progress) + u'/' + number(upgrade.target) +
               QStringLiteral(" • всего ") + number(upgrade.count) + u'/' + number(upgrade.nextTarget);
    }
    return QStringLiteral("Максимум прокачки получен");
}

QString winnerChipPrizeLabel(const DailyWheelPrize& prize) {
    const QString& t = prize.type;
    if (t == u"xp") return u'+' + number(prize.value) + QStringLiteral(" XP");
    if (t == u"bonus_spins") {
        const QString word = russianPluralForm(prize.value, QStringLiteral("прокрутка"), QStringLiteral("прокрутки"),
                                               QStringLiteral("прокруток"));
        return u'+' + translateText(number(prize.value) + u' ' + word);
    }
    if (t == u"profile_header") return translateText(QStringLiteral("Шапка"));
    if (t == u"profile_frame") return translateText(QStringLiteral("Рамка"));
    if (t == u"profile_avatar") return translateText(QStringLiteral("Аватарка"));
    if (t == u"profile_background") return translateText(QStringLiteral("Фон"));
    return translateText(prize.title.isEmpty() ? QStringLiteral("Приз") : prize.title);
}

QString dailyWheelWinPhrase(const DailyWheelWinner& win) {
    const DailyWheelPrize& prize = win.prize;
    const QString& t = prize.type;
    if (t == u"xp") return translateTextWith(QStringLiteral("выбил +{count} XP"), {{QStringLiteral("count"), prize.value}});
    if (t == u"bonus_spins")
        return translateTextWith(QStringLiteral("выбил +{count} прокруток"), {{QStringLiteral("count"), prize.value}});
    if (t == u"profile_header") return translateText(QStringLiteral("выбил эксклюзивную шапку"));
    if (t == u"profile_frame") return translateText(QStringLiteral("выбил эксклюзивную рамку"));
    if (t == u"profile_avatar") return translateText(QStringLiteral("выбил эксклюзивную аватарку"));
    if (t == u"profile_background") return translateText(QStringLiteral("выбил эксклюзивный фон"));
    if (!prize.title.isEmpty()) return prize.title;
    return translateText(QStringLiteral("выбил приз"));
}

QString winnerChipPlaceText(qint64 place) { return formatTwoDigits(std::clamp<qint64>(place, 1, 99)); }

bool winnerChipNarrow(double width, bool compact) {
    if (!std::isfinite(width)) return false;
    return width < (compact ? 220.0 : 190.0);
}

bool isAnimatedMediaUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return false;
    const QUrl url(trimmed);
    QString path = url.isValid() && !url.path().isEmpty() ? url.path() : trimmed;
    if (path == trimmed) {
        if (const qsizetype q = path.indexOf(u'?'); q >= 0) path.truncate(q);
        if (const qsizetype h = path.indexOf(u'#'); h >= 0) path.truncate(h);
    }
    path = path.toLower();
    for (const char* ext : {".webm", ".webp", ".gif", ".apng", ".mp4", ".m4v", ".mov"}) {
        if (path.endsWith(QLatin1String(ext))) return true;
    }
    return false;
}

std::optional<QString> staticAvatarUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || isAnimatedMediaUrl(trimmed)) return std::nullopt;
    return trimmed;
}

std::optional<QDateTime> dailyWheelLocalTime(qint64 seconds) {
    // Past the year 9999 the date has no text; such a time counts as missing.
    if (seconds < 1 || seconds > 253402300799LL) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(seconds * 1000, QTimeZone::utc()).toLocalTime();
}

QString dailyWheelHistoryMeta(const DailyWheelSpinRecord& record) {
    QStringList parts;
    if (const auto at = dailyWheelLocalTime(record.createdAt)) parts.append(formatDateTimeDmyHm(at->toMSecsSinceEpoch()));
    if (const auto until = dailyWheelLocalTime(record.expiresAt))
        parts.append(QStringLiteral("до ") + formatDateTimeDmyHm(until->toMSecsSinceEpoch()));
    if (parts.isEmpty()) return {};
    return translateText(parts.join(QStringLiteral(" • ")));
}

QString dailyWheelTopWinMeta(const DailyWheelWinner& win) {
    QString text = dailyWheelWinPhrase(win);
    if (const auto at = dailyWheelLocalTime(win.createdAt))
        text += QStringLiteral(" • ") + formatDateTimeDmyHm(at->toMSecsSinceEpoch());
    return translateText(text);
}

std::optional<QDateTime> dailyWheelNextResetLocal(const DailyWheelState& state) {
    return dailyWheelLocalTime(state.nextResetAt);
}

double dailyWheelStageHeight(std::optional<double> screenHeight, double insetTop, double insetBottom, double width) {
    const double w = std::isfinite(width) ? std::max(0.0, width) : 0.0;
    const bool wide = w >= 760;
    const double f = std::clamp(1.42 * w, 680.0, 780.0);
    const double g = std::clamp(0.57 * w, 600.0, 730.0);
    if (!screenHeight || !std::isfinite(*screenHeight)) return wide ? g : f;
    const double top = std::isfinite(insetTop) ? std::max(0.0, insetTop) : 0.0;
    const double bottom = std::isfinite(insetBottom) ? std::max(0.0, insetBottom) : 0.0;
    const double avail = std::max(0.0, *screenHeight - top - bottom);
    const double l = std::max(0.0, avail - 102);
    const double room = std::min(avail, std::max(352.0, l));
    const double r = w > 0 ? l / w : 0.0;
    if (!wide) {
        const double t = std::clamp((r - 1.15) / 0.5, 0.0, 1.0);
        const double u = std::clamp(1.45 * w, f, 1080.0);
        return std::min(room, f + (u - f) * t);
    }
    const double a = std::clamp((w - 760) / 440, 0.0, 1.0);
    const double b = std::clamp((l - 980) / 400, 0.0, 1.0);
    const double v = std::clamp((r - 0.75) / 0.45, 0.0, 1.0);
    const double base = f + (g - f) * a;
    const double cap = std::min(std::max(base, w * (0.7 + 0.55 * v)), room);
    return std::min(base + std::max(0.0, l - 680) * (0.78 + 0.22 * b), cap);
}

double dailyWheelHeaderFold(double scrolledAway, double fullHeight, double shrunkHeight) {
    const double span = fullHeight - shrunkHeight;
    if (!(span > 0) || !std::isfinite(scrolledAway)) return 0.0;
    return std::clamp(scrolledAway / span, 0.0, 1.0);
}

double dailyWheelEaseOutCubic(double t) {
    const double x = clamp01(t);
    return 1 - std::pow(1 - x, 3);
}

QString dailyWheelDefaultAdPageUrl() {
    const QString base = defaultApiBaseUrl();
    if (base.isEmpty()) return {};
    return base + QStringLiteral("/ad_pages/rewarded.html");
}

QString rewardedAdPageUrl(const QString& address) {
    return rewardedAdPageUrl(address, defaultApiBaseUrl(), dailyWheelDefaultAdPageUrl());
}

QString rewardedAdPageUrl(const QString& address, const QString& apiBase, const QString& defaultPage) {
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty()) return defaultPage;
    if (trimmed.startsWith(QStringLiteral("//"))) return QStringLiteral("https:") + trimmed;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    if (const auto m = scheme.match(trimmed); m.hasMatch()) {
        // Only web pages go to the ad's web view: javascript:, file: and the
        // like would run or read something else.
        const QString name = m.captured(1).toLower();
        if (name == u"http" || name == u"https") return trimmed;
        return defaultPage;
    }
    QString base = apiBase;
    while (base.endsWith(u'/')) base.chop(1);
    if (base.isEmpty()) return defaultPage;
    return trimmed.startsWith(u'/') ? base + trimmed : base + u'/' + trimmed;
}

int dailyWheelAdSkipDelay(qint64 seconds) { return int(std::clamp<qint64>(seconds, 1, 60)); }

}  // namespace quorvinel
