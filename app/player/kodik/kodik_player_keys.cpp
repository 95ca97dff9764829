#include "player/kodik/kodik_player_keys.h"

#include <cmath>

namespace quorvinel {
namespace {

std::optional<double> hotkeyDecimalOf(const QString& text) {
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

QString hotkeyThreeDecimals(double number) { return QString::number(number, 'f', 3); }

}  // namespace

QString hotkeyValueText(std::optional<double> value) {
    return value && std::isfinite(*value) ? hotkeyThreeDecimals(*value) : QString();
}

QString hotkeyValueText(const Json& value) {
    if (value.is_null()) return QString();
    if (value.is_number()) return hotkeyValueText(std::optional<double>(value.get<double>()));
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    if (const std::optional<double> number = hotkeyDecimalOf(text)) return hotkeyThreeDecimals(*number);
    return text.trimmed();
}

double hotkeyNumber(const Json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        return std::isfinite(number) ? number : 0;
    }
    if (value.is_null()) return 0;
    const QString text = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                           : QString::fromStdString(value.dump());
    return hotkeyDecimalOf(text).value_or(0);
}

}  // namespace quorvinel
