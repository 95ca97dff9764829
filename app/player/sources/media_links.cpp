#include "player/sources/media_links.h"

#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/values/ecma_regex.h"

#include <QUrl>

namespace quorvinel::player {

bool isHlsLink(const QString& link) {
    const QString text = trimmedText(link);
    const QString path = QUrl(text).path().toLower();
    if (path.endsWith(QLatin1String(".m3u8")) || path.contains(QLatin1String("/hls/"))) return true;
    const QString lower = text.toLower();
    return lower.contains(QLatin1String(".m4s")) || lower.contains(QLatin1String("format=hls")) ||
           lower.contains(QLatin1String("type=hls"));
}

QString normalizeMediaLink(const QString& link, std::optional<int> mirror, ServerMirrors* mirrors) {
    QString text = trimmedText(link);
    const qsizetype tag = text.indexOf(QLatin1String("video="));
    if (tag >= 0) text = text.mid(tag + 6);
    text.remove(u'"');
    if (const qsizetype cut = text.indexOf(QLatin1String("||")); cut >= 0) text.truncate(cut);
    if (const qsizetype cut = text.indexOf(u']'); cut >= 0) text.truncate(cut);
    if (text.startsWith(QLatin1String("//"))) text.prepend(QLatin1String("https:"));
    ServerMirrors& registry = mirrors ? *mirrors : ServerMirrors::instance();
    try {
        return registry.rewriteForMirror(text, mirror);
    } catch (const FormatException&) {
        // A mirror base that is not base64: no mirror to move onto.
        return text;
    }
}

std::optional<QUrl> parseMediaUrl(const QString& url) {
    const QString text = trimmedText(url);
    if (text.isEmpty()) return std::nullopt;
    const QUrl parsed(text, QUrl::StrictMode);
    if (!parsed.isValid()) return std::nullopt;
    return parsed;
}

std::optional<int> playerMirrorIndexOf(const QString& url) {
    try {
        return ServerMirrors::mirrorIndexOf(url);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

}  // namespace quorvinel::player
