#include "games/wheel/screen/daily_wheel_views.h"

#include "games/wheel/daily_wheel_view_rules.h"

#include "core/texts/translate.h"
#include "core/values/russian_plural.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

qint64 wholeCount(double v) { return std::isfinite(v) ? qint64(std::clamp(v, -1e15, 1e15)) : 0; }

}  // namespace

QColor DailyWheelViews::rarityColor(const QString& rarity) const { return dailyWheelRarityColor(rarity); }

QColor DailyWheelViews::accentColor(const QString& theme, const QColor& primary) const {
    return dailyWheelAccentColor(theme, primary);
}

QString DailyWheelViews::bonusPercent(double value) const { return formatBonusPercent(value); }

double DailyWheelViews::headerTextScale(double scale) const { return dailyWheelHeaderTextScale(scale); }

QString DailyWheelViews::pluralForm(double count, const QString& one, const QString& few, const QString& many) const {
    return russianPluralForm(wholeCount(count), one, few, many);
}

QString DailyWheelViews::streakText(double days) const {
    const qint64 n = wholeCount(days);
    const QString word = russianPluralForm(n, QStringLiteral("день"), QStringLiteral("дня"), QStringLiteral("дней"));
    return translateText(QStringLiteral("Текущая серия входов: ")) + QString::number(n) + u' ' + translateText(word) +
           translateText(QStringLiteral(". Пропуск дня сбрасывает серию."));
}

double DailyWheelViews::stageHeight(double screenHeight, double insetTop, double insetBottom, double width) const {
    return dailyWheelStageHeight(screenHeight, insetTop, insetBottom, width);
}

double DailyWheelViews::headerFold(double scrolledAway, double fullHeight, double shrunkHeight) const {
    return dailyWheelHeaderFold(scrolledAway, fullHeight, shrunkHeight);
}

double DailyWheelViews::easeOutCubic(double t) const { return dailyWheelEaseOutCubic(t); }

bool DailyWheelViews::chipNarrow(double width, bool compact) const { return winnerChipNarrow(width, compact); }

QString DailyWheelViews::placeText(double place) const { return winnerChipPlaceText(wholeCount(place)); }

QColor DailyWheelViews::mix(const QColor& from, const QColor& to, double amount) const {
    const double t = std::isfinite(amount) ? std::clamp(amount, 0.0, 1.0) : 0.0;
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

QColor DailyWheelViews::withAlpha(const QColor& color, double alpha) const {
    QColor c = color;
    c.setAlphaF(float(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
    return c;
}

}  // namespace quorvinel
