#include "core/voiceover/voice_progress_labels.h"

#include <QSet>
#include <QUrl>

#include <algorithm>

namespace quorvinel {

QString formatPlayerClock(qint64 seconds) {
    const qint64 s = std::clamp<qint64>(seconds, 0, KodikWatchProgress::kMaxSeconds);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s / 60) % 60;
    const QString tail = QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0'));
    if (hours < 1) return QStringLiteral("%1:%2").arg(minutes).arg(tail);
    return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QLatin1Char('0')).arg(tail);
}

QString recentItemImageUrl(const KodikWatchProgress& progress) {
    const QString screenshot = progress.screenshotUrl.trimmed();
    return screenshot.isEmpty() ? progress.posterUrl.trimmed() : screenshot;
}

QString firstUsableUrl(const QStringList& candidates) {
    QSet<QString> seen;
    QString relative;
    for (const QString& raw : candidates) {
        const QString candidate = raw.trimmed();
        if (candidate.isEmpty() || seen.contains(candidate)) continue;
        seen.insert(candidate);
        const QUrl url(candidate, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty()) return candidate;
        // "//host/..." has no scheme of its own; "/path" stays on the site.
        if (relative.isEmpty() && candidate.startsWith(u'/') && !candidate.startsWith(u"//")) relative = candidate;
    }
    return relative;
}

}  // namespace quorvinel
