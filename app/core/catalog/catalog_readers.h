#pragma once

// Lenient readers of the grouped search reply's values.

#include "core/json.h"

#include <QString>

namespace quorvinel {

// Absent → fallback; an integer as it is; another number truncated; else
// the trimmed text as an integer, else as a decimal rounded, else fallback.
qint64 parseIntRounded(const Json& value, qint64 fallback = 0);
// The value's trimmed text when not empty, else fallback (absent is empty).
QString trimmedOr(const Json& value, const QString& fallback = {});

}  // namespace quorvinel
