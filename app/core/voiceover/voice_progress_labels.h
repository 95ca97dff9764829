#pragma once

// Labels of a stored voice-over position shared by the home cards, the
// dashboard cards and the watch tab.

#include "core/progress/kodik_watch_progress.h"

#include <QString>
#include <QStringList>

namespace quorvinel {

// "m:ss" under an hour, "h:mm:ss" from an hour on; seconds clamped to 0..86400.
QString formatPlayerClock(qint64 seconds);

// The entry's screenshot, else its poster (both trimmed; may be empty).
QString recentItemImageUrl(const KodikWatchProgress& progress);

// The first distinct candidate that is an absolute http(s) address with a
// host, else the first non-empty site-relative one ("/..."), else "".
// Other schemes (javascript:, file:, data:) never pass: the result is loaded
// by a web view.
QString firstUsableUrl(const QStringList& candidates);

}  // namespace quorvinel
