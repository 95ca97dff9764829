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

// Of the candidates as normalizeKodikLink leaves them, the first that is an
// absolute http(s) address with a host, else the first non-empty one without
// a scheme (a site-relative path, or a word as it was given), else "".
// Other schemes (javascript:, file:, data:) never pass: the result is loaded
// by a web view.
QString firstUsableUrl(const QStringList& candidates);
// The first candidate (normalised) that is an absolute http(s) address with a
// host, else "".
QString firstWebAddress(const QStringList& candidates);

}  // namespace quorvinel
