#include "core/values/number_format.h"

namespace quorvinel {

QString formatGroupedDigits(qint64 n) {
    // The magnitude as unsigned, so the smallest 64-bit value has one too.
    const quint64 magnitude = n < 0 ? quint64(-(n + 1)) + 1 : quint64(n);
    const QString digits = QString::number(magnitude);
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += u' ';
        out += digits[i];
    }
    return n < 0 ? u'-' + out : out;
}

}  // namespace quorvinel
