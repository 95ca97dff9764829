#include "player/routing/media_request_headers.h"

#include "core/values/ecma_regex.h"

#include <QStringTokenizer>

namespace quorvinel::player {

bool isWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

QString mediaOrigin(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    QString host = url.host(QUrl::FullyEncoded);
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    QString origin = scheme + QStringLiteral("://") + host;
    const int port = url.port();
    const int standard = scheme == QLatin1String("http") ? 80 : scheme == QLatin1String("https") ? 443 : -1;
    if (port != -1 && port != standard) origin += QLatin1Char(':') + QString::number(port);
    return origin;
}

HttpHeaders mediaRequestHeaders(const QUrl& url, bool withRange) {
    const QByteArray origin = mediaOrigin(url).toUtf8();
    HttpHeaders headers{
        {QByteArrayLiteral("User-Agent"), QByteArray(kMediaUserAgent)},
        {QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*")},
        {QByteArrayLiteral("Connection"), QByteArrayLiteral("keep-alive")},
        {QByteArrayLiteral("Origin"), origin},
        {QByteArrayLiteral("Referer"), origin + '/'},
    };
    if (withRange) headers.append({QByteArrayLiteral("Range"), QByteArrayLiteral("bytes=0-1023")});
    return headers;
}

HttpHeaders mediaRequestHeadersFor(const QUrl& url) {
    if (!isWebScheme(url.scheme())) return {};
    HttpHeaders headers = mediaRequestHeaders(url);
    headers.removeIf([](const auto& header) { return header.first == "Connection"; });
    return headers;
}

bool isHlsPlaylistUrl(const QString& url) { return url.toLower().contains(QLatin1String(".m3u8")); }

bool looksLikeHlsPlaylist(const QUrl& url) {
    return url.path().toLower().endsWith(QLatin1String(".m3u8")) ||
           url.query(QUrl::FullyDecoded).toLower().contains(QLatin1String("m3u8"));
}

QString firstPlaylistEntry(const QString& text) {
    for (const QStringView line : QStringTokenizer(text, QLatin1Char('\n'))) {
        const QString entry = trimmedText(line);
        if (entry.isEmpty() || entry.startsWith(QLatin1Char('#'))) continue;
        return entry;
    }
    return {};
}

}  // namespace quorvinel::player
