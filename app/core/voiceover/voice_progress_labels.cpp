#include "core/voiceover/voice_progress_labels.h"

#include "core/voiceover/kodik_links.h"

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

namespace {

bool isWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

}  // namespace

QString firstWebAddress(const QStringList& candidates) {
    for (const QString& raw : candidates) {
        const QString candidate = normalizeKodikLink(raw);
        if (!candidate.isEmpty() && isWebAddress(QUrl(candidate, QUrl::StrictMode))) return candidate;
    }
    return {};
}

QString firstUsableUrl(const QStringList& candidates) {
    QString fallback;
    for (const QString& raw : candidates) {
        const QString candidate = normalizeKodikLink(raw);
        if (candidate.isEmpty()) continue;
        const QUrl url(candidate, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (isWebAddress(url)) return candidate;
        // The result is loaded by a web view: a fallback never carries a
        // scheme of its own (javascript:, file:, data:).
        if (fallback.isEmpty() && scheme.isEmpty()) fallback = candidate;
    }
    return fallback;
}

}  // namespace quorvinel
