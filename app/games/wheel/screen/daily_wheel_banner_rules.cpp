#include "games/wheel/screen/daily_wheel_banner_rules.h"

#include "core/texts/translate.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
// Typing ends at 1/1.55 of the ring period.
constexpr double kTypingSpeed = 1.55;

double unit(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

double easeOut(double t) { return cubicCurveAt(0.215, 0.61, 0.355, 1.0, t); }

double pulseAt(double ring) { return (std::sin(kTau * unit(ring)) + 1) / 2; }

}  // namespace

QString dailyWheelSpinsWord(int count) {
    const int n = std::max(0, count);
    const char* word = " прокруток";
    if (n >= 10) word = " крутилок";
    else if (n % 10 == 1) word = " прокрутка";
    else if (n % 10 >= 2 && n % 10 <= 4) word = " прокрутки";
    return QString::number(n) + QString::fromUtf8(word);
}

DailyWheelBannerLook dailyWheelBannerLook(bool guest, bool loaded, int remainingSpins, int maxSpins, bool closedToday) {
    DailyWheelBannerLook look;
    look.hasSpins = remainingSpins > 0;
    look.active = look.hasSpins || guest || !loaded;
    look.showBubble = look.active && !closedToday;
    if (guest) look.heroineLine = QStringLiteral("Войди, и я открою карусель подарков!");
    else if (!loaded) look.heroineLine = QStringLiteral("Секунду... проверяю твои прокрутки.");
    else look.heroineLine = QStringLiteral("У тебя ") + dailyWheelSpinsWord(remainingSpins) + QStringLiteral(". Испытаем удачу?");
    if (look.hasSpins) {
        look.badge = maxSpins <= 1 ? QStringLiteral("!") : QString::number(remainingSpins);
        look.tooltip = QStringLiteral("Ежедневная карусель: ") + dailyWheelSpinsWord(remainingSpins) + QStringLiteral(" из ") +
                       QString::number(maxSpins);
    } else if (guest) {
        look.badge = QStringLiteral("?");
        look.tooltip = QStringLiteral("Войти и открыть бонус");
    } else {
        look.tooltip = QStringLiteral("Ежедневная карусель");
    }
    return look;
}

double dailyWheelBubbleTailInset(bool compact) { return compact ? 11 : 14; }

QPointF dailyWheelBubbleOffset(double size, bool compact) {
    const double side = std::isfinite(size) ? std::max(0.0, size) : 40;
    const double gap = compact ? 13 : 15;
    return {std::max(0.0, side / 2 - dailyWheelBubbleTailInset(compact) - 7.5), side + gap};
}

double cubicCurveAt(double x1, double y1, double x2, double y2, double t) {
    const double x = unit(t);
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    auto coord = [](double a, double b, double u) {
        const double v = 1 - u;
        return 3 * v * v * u * a + 3 * v * u * u * b + u * u * u;
    };
    // x(u) rises monotonically for control x values in 0..1: bisect it.
    double lo = 0, hi = 1, u = x;
    for (int i = 0; i < 60; ++i) {
        u = (lo + hi) / 2;
        if (coord(x1, x2, u) < x) lo = u;
        else hi = u;
    }
    return coord(y1, y2, u);
}

DailyWheelBubbleFrame dailyWheelBubbleFrame(double entrance, double ring) {
    const double t = unit(entrance);
    const double back = cubicCurveAt(0.175, 0.885, 0.32, 1.275, t);
    DailyWheelBubbleFrame frame;
    frame.opacity = unit(easeOut(t));
    frame.scale = 0.92 + 0.08 * back;
    frame.pulse = pulseAt(ring);
    frame.offsetY = (1 - back) * -10 + std::sin(kTau * unit(ring)) * 1.6;
    frame.sparkleAngle = frame.pulse * 0.12 - 0.18;
    return frame;
}

int dailyWheelTypedCount(int length, double ring) {
    if (length <= 0) return 0;
    const double progress = easeOut(std::min(1.0, unit(ring) * kTypingSpeed));
    return std::clamp(int(std::floor(length * progress)), 1, length);
}

double dailyWheelDoneCaretOpacity(double ring) {
    const double pulse = pulseAt(ring);
    return pulse <= 0.35 ? 0.0 : 0.55 + 0.35 * pulse;
}

double dailyWheelBubbleMaxWidth(double screenWidth, bool compact) {
    const double cap = compact ? 244 : 296;
    const double room = std::isfinite(screenWidth) ? screenWidth - 46 : cap;
    return std::max(178.0, std::min(room, cap));
}

QVariantMap DailyWheelBannerRules::frame(double entrance, double ring) const {
    const DailyWheelBubbleFrame f = dailyWheelBubbleFrame(entrance, ring);
    return {{QStringLiteral("opacity"), f.opacity},
            {QStringLiteral("scale"), f.scale},
            {QStringLiteral("offsetY"), f.offsetY},
            {QStringLiteral("pulse"), f.pulse},
            {QStringLiteral("sparkleAngle"), f.sparkleAngle}};
}

QString DailyWheelBannerRules::cardLine(const QString& line) const {
    return line.isEmpty() ? translateText(QStringLiteral("Карусель ждёт тебя...")) : line;
}

QString DailyWheelBannerRules::cardTitle(bool guest) const {
    return translateText(guest ? QStringLiteral("Ежедневный бонус") : QStringLiteral("Карусель удачи"));
}

QString DailyWheelBannerRules::countChip(bool guest, int remainingSpins, int maxSpins) const {
    if (guest || remainingSpins <= 0) return {};
    return QString::number(remainingSpins) + u'/' + QString::number(maxSpins);
}

QString DailyWheelBannerRules::typedMarkup(const QString& line, double ring, const QColor& caretColor) const {
    const int shown = dailyWheelTypedCount(int(line.size()), ring);
    QString markup = line.left(shown).toHtmlEscaped();
    QColor caret = caretColor;
    if (shown < line.size()) {
        markup += QStringLiteral("<font color=\"%1\">▋</font>").arg(caret.name(QColor::HexArgb));
    } else {
        // Hidden keeps its room, so the line does not jump as it blinks.
        caret.setAlphaF(float(caret.alphaF() * dailyWheelDoneCaretOpacity(ring)));
        markup += QStringLiteral("<font color=\"%1\">&nbsp;&nbsp;▾</font>").arg(caret.name(QColor::HexArgb));
    }
    return markup;
}

}  // namespace quorvinel

#include "moc_daily_wheel_banner_rules.cpp"
