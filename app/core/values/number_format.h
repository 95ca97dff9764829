#pragma once

// Counts as the app writes them.

#include <QString>

namespace quorvinel {

// The decimal digits grouped in threes from the right with one space
// between groups: 1234567 → "1 234 567", -1500 → "-1 500".
QString formatGroupedDigits(qint64 n);

}  // namespace quorvinel
