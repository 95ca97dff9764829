#pragma once

// Small pure readers the site news share: a post's date, a decimal
// character reference, and the compact view and comment counts.

#include "core/json.h"

#include <QDateTime>
#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

namespace quorvinel {

// Unix seconds, or milliseconds above 10^12, or an ISO date and time (a
// blank may stand for "T"); none for nothing, "", "0" and what does not parse.
std::optional<QDateTime> parseNewsDate(const Json& value);

// "&#1105;" → "ё"; a code that is no character leaves the match as it is.
QString decodeNumericEntity(const QRegularExpressionMatch& match);
QString decodeNumericEntityText(const QString& whole, const QString& digits);

namespace news {
// 0, 999, 1.0K, 10K, 1.0M, 12M; below 1 reads 0. The news form: other
// screens write their counts by rules of their own under the same name.
QString formatCompactCount(qint64 count);
}  // namespace news

}  // namespace quorvinel
