#pragma once

#include <QString>

// What the crash writer stores in each generation: every key holds a value
// naming the generation, so a file mixing two generations shows at once.
namespace crash_layout {

inline constexpr int kKeys = 48;
inline const QString kGenerationKey = QStringLiteral("generation");

inline QString key(int k) { return QStringLiteral("key_%1").arg(k, 2, 10, QLatin1Char('0')); }

inline QString value(int generation, int k) {
    return QStringLiteral("g%1:k%2:").arg(generation).arg(k) + QString(4000, QLatin1Char('a' + k % 26));
}

}  // namespace crash_layout
