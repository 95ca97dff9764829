#pragma once

// The date label of posts, comments, deadlines and quota dates, and its
// pieces: "Сегодня • 09:07", "Вчера • 23:59", "5 марта • 09:07" within the
// current year, "05.03.2023 • 09:07" before it.

#include "core/values/date_texts.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvinel {

// Days are local calendar days, so a daylight-saving change never moves a
// date into "yesterday". `now` is the current local time; none gives "".
QString formatFeedDateLabel(const std::optional<QDateTime>& at, const QString& languageCode, const QDateTime& now);
// The same in the app language at the clock's local time.
QString formatFeedDateLabel(const std::optional<QDateTime>& at);

}  // namespace quorvinel
