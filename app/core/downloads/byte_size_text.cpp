#include "core/downloads/byte_size_text.h"

#include <array>

namespace quorvinel {

QString formatByteSize(qint64 bytes) {
    static const std::array<QString, 4> units{QStringLiteral("Б"), QStringLiteral("КБ"), QStringLiteral("МБ"),
                                              QStringLiteral("ГБ")};
    if (bytes <= 0) return QStringLiteral("0 Б");
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    const int decimals = value >= 100 ? 0 : value >= 10 ? 1 : 2;
    // 'f' always prints a point whatever the locale.
    return QString::number(value, 'f', decimals) + u' ' + units[size_t(unit)];
}

}  // namespace quorvinel
