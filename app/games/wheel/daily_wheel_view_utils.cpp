#include "daily_wheel_view_utils.h"

#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvinel {

namespace {

// Seconds since the win, never negative; none without a time.
std::optional<qint64> winAgeSeconds(const DailyWheelWinner& win, const QDateTime& now) {
    const std::optional<QDateTime> at = dailyWheelWinCreatedAtLocal(win);
    if (!at) return std::nullopt;
    return std::max<qint64>(0, at->secsTo(now));
}

QString recentlyText() { return translateKeyedText(QStringLiteral("recently")).toLower(); }

}  // namespace

QString dailyWheelKindShortLabel(const DailyWheelPrize& prize) {
    const QString& t = prize.type;
    if (t == u"xp") return QStringLiteral("XP");
    if (t == u"bonus_spins") return QStringLiteral("Крутилки");
    if (t == u"profile_header") return QStringLiteral("Шапка");
    if (t == u"profile_frame") return QStringLiteral("Рамка");
    if (t == u"profile_avatar") return QStringLiteral("Аватарка");
    if (t == u"profile_background") return QStringLiteral("Фон");
    return QStringLiteral("Приз");
}

QColor dailyWheelOrbitRarityColor(const QString& rarity) {
    const QString r = rarity.trimmed().toLower();
    if (r == u"legendary") return QColor(0xFF, 0xC8, 0x57);
    if (r == u"epic") return QColor(0xC3, 0x6B, 0xFF);
    if (r == u"rare") return QColor(0x4C, 0xCB, 0xFF);
    if (r == u"uncommon") return QColor(0x60, 0xE6, 0xA8);
    return QColor(0x91, 0xA6, 0xC8);
}

bool dailyWheelLightRendering(bool phone, bool tablet) { return phone || tablet; }

std::optional<QDateTime> dailyWheelWinCreatedAtLocal(const DailyWheelWinner& win) {
    if (win.createdAt < 1) return std::nullopt;
    // Past QDateTime's range the time is unknown.
    if (win.createdAt > 253402300799LL) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(win.createdAt).toLocalTime();
}

QString dailyWheelWinAgeText(const DailyWheelWinner& win, const QDateTime& now) {
    const std::optional<qint64> age = winAgeSeconds(win, now);
    if (!age) return recentlyText();
    if (*age < 60) {
        const QString online = translateText(QStringLiteral("Сейчас онлайн")).trimmed().toLower();
        if (online.isEmpty()) return QStringLiteral("●");
        const QStringList words = online.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.contains(QStringLiteral("now"))) return QStringLiteral("now");
        return words.value(0);
    }
    if (*age < 3600) return translateTextWith(QStringLiteral("{value} мин"), {{QStringLiteral("value"), *age / 60}});
    if (*age < 86400) return translateTextWith(QStringLiteral("{value} ч"), {{QStringLiteral("value"), *age / 3600}});
    return recentlyText();
}

std::optional<std::chrono::seconds> dailyWheelWinAgeRefreshIn(const DailyWheelWinner& win, const QDateTime& now) {
    const std::optional<qint64> age = winAgeSeconds(win, now);
    if (!age || *age >= 86400) return std::nullopt;
    return std::chrono::seconds(std::max<qint64>(60 - *age % 60, 1));
}

}  // namespace quorvinel
