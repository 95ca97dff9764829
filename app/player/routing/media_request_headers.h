#pragma once

// What media requests send to the player mirrors, and the few link tests the
// player routing needs.

#include "core/api/http_exchange.h"

#include <QString>
#include <QUrl>

namespace quorvinel::player {

// The fixed mobile-browser agent that media hosts expect.
inline constexpr char kMediaUserAgent[] =
    "Mozilla/5.0 (Linux; Android 14; QuorvinelApp) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/124.0 Mobile Safari/537.36";

// Upstream headers of a media request, in this order: "User-Agent",
// "Accept", "Connection", "Origin", "Referer", and "Range" "bytes=0-1023"
// only with `withRange`.
HttpHeaders mediaRequestHeaders(const QUrl& url, bool withRange = false);
// The headers handed to a player: mediaRequestHeaders without "Connection";
// none for a scheme other than http and https.
HttpHeaders mediaRequestHeadersFor(const QUrl& url);

// Scheme, "://", host and the port when it is not the scheme's default.
QString mediaOrigin(const QUrl& url);

// Whether the lower-cased link contains ".m3u8".
bool isHlsPlaylistUrl(const QString& url);
// Whether the lower-cased path ends with ".m3u8" or the lower-cased query
// contains "m3u8".
bool looksLikeHlsPlaylist(const QUrl& url);
// The first line of a playlist that is neither empty nor a "#" line, trimmed;
// empty when there is none.
QString firstPlaylistEntry(const QString& text);

// Whether the scheme is "http" or "https" (any letter case).
bool isWebScheme(const QString& scheme);

}  // namespace quorvinel::player
