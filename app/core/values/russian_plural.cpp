#include "core/values/russian_plural.h"

namespace quorvinel {

QString russianPluralForm(qint64 count, const QString& one, const QString& few, const QString& many) {
    // Only the last two digits count, which also keeps INT64_MIN in range.
    const qint64 lastTwo = count < 0 ? -(count % 100) : count % 100;
    if (lastTwo >= 11 && lastTwo <= 19) return many;
    const qint64 last = lastTwo % 10;
    if (last >= 2 && last <= 4) return few;
    if (last == 1) return one;
    return many;
}

}  // namespace quorvinel
