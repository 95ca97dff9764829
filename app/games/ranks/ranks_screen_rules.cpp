#include "games/ranks/ranks_screen_rules.h"

#include "core/async/clock.h"
#include "core/texts/translate.h"

#include <QStringList>

#include <algorithm>

namespace quorvinel {

double ranksOwnRowOffset(int index) {
    double offset = index * 78.0 - 120.0;
    if (index >= 3) offset += 260.0;
    return std::max(0.0, offset);
}

std::chrono::milliseconds timeUntilMonthlyReset(const QDateTime& now) {
    const QDate today = now.date();
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(1);
    const QDateTime reset(first, QTime(0, 0), now.timeSpec());
    const qint64 ms = now.msecsTo(reset);
    return std::chrono::milliseconds(std::max<qint64>(0, ms));
}

std::chrono::milliseconds timeUntilMonthlyReset() { return timeUntilMonthlyReset(clock::localNow()); }

QString formatResetCountdown(std::chrono::milliseconds duration) {
    const qint64 s = std::max<qint64>(0, std::chrono::duration_cast<std::chrono::seconds>(duration).count());
    const qint64 days = s / 86400;
    const qint64 hours = s % 86400 / 3600;
    const qint64 minutes = s % 3600 / 60;
    const qint64 seconds = s % 60;
    // Whole forms are translated: a template of one number and one letter
    // would also match every text that ends in that letter.
    const TextValues values{{QStringLiteral("days"), days}, {QStringLiteral("hours"), hours},
                            {QStringLiteral("minutes"), minutes}, {QStringLiteral("seconds"), seconds}};
    if (days > 0) return translateTextWith(QStringLiteral("{days}д {hours}ч {minutes}м {seconds}с"), values);
    if (hours > 0) return translateTextWith(QStringLiteral("{hours}ч {minutes}м {seconds}с"), values);
    if (s < 1) return translateTextWith(QStringLiteral("{seconds}с"), values);
    return translateTextWith(QStringLiteral("{minutes}м {seconds}с"), values);
}

QVariantMap RankMedalStyle::toVariantMap() const {
    return {{QStringLiteral("background"), background},
            {QStringLiteral("border"), border},
            {QStringLiteral("shadow"), shadow},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("filledIcon"), filledIcon}};
}

std::optional<RankMedalStyle> rankMedalStyleFor(qint64 place) {
    const auto alpha = [](const char* rgb, double opacity) {
        QColor color{QLatin1String(rgb)};
        color.setAlphaF(opacity);
        return color;
    };
    switch (place) {
    case 1:
        return RankMedalStyle{alpha("#FFF4CC", 0.75), alpha("#FFC107", 0.75), alpha("#FFC107", 0.18),
                              QColor(QStringLiteral("#FFC107")), true};
    case 2:
        return RankMedalStyle{alpha("#F3F5F7", 0.85), alpha("#90A4AE", 0.70), alpha("#90A4AE", 0.14),
                              QColor(QStringLiteral("#90A4AE")), false};
    case 3:
        return RankMedalStyle{alpha("#FFE8D6", 0.78), alpha("#CD7F32", 0.70), alpha("#CD7F32", 0.14),
                              QColor(QStringLiteral("#CD7F32")), false};
    default:
        return std::nullopt;
    }
}

}  // namespace quorvinel
