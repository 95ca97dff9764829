#pragma once

#include <QString>

namespace quorvinel {

// The one, few or many form of a Russian noun for a count, by the count's
// absolute value: 1, 21, 101 take one; 2-4, 22 take few; 0, 5-20, 111 many.
QString russianPluralForm(qint64 count, const QString& one, const QString& few, const QString& many);

}  // namespace quorvinel
