#include "player/downloads/download_request_headers.h"

#include "player/routing/media_request_headers.h"

#include <QUrl>

namespace quorvinel {

bool isDownloadableUrl(const QUrl& url) {
    return url.isValid() && player::isWebScheme(url.scheme()) && !url.host().isEmpty();
}

HttpHeaders downloadRequestHeaders(const QString& url, const QString& referer) {
    const QUrl parsed(url, QUrl::StrictMode);
    const QString origin =
        parsed.isValid() && !parsed.scheme().isEmpty() && !parsed.host().isEmpty() ? player::mediaOrigin(parsed)
                                                                                   : QString();
    const QString trimmedReferer = referer.trimmed();
    const QString usedReferer = trimmedReferer.isEmpty() ? origin : trimmedReferer;
    HttpHeaders headers{
        {QByteArrayLiteral("User-Agent"), QByteArray(player::kMediaUserAgent)},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*")},
    };
    if (!usedReferer.isEmpty()) headers.append({QByteArrayLiteral("Referer"), usedReferer.toUtf8()});
    if (!origin.isEmpty()) headers.append({QByteArrayLiteral("Origin"), origin.toUtf8()});
    headers.append({QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive")});
    return headers;
}

}  // namespace quorvinel
