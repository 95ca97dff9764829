#pragma once

// The media links the watch tab plays: stored field values become playable
// addresses on a player mirror, and HLS links are told from the others.

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvinel {
class ServerMirrors;
}

namespace quorvinel::player {

// Whether the link's path, lower-cased, ends with ".m3u8" or holds "/hls/",
// or the whole link, lower-cased, holds ".m4s", "format=hls" or "type=hls".
bool isHlsLink(const QString& link);

// A stored link made playable: trimmed, only what follows the first
// "video=", without double quotes, cut at the first "||" and then at the
// first "]", "https:" before a protocol-relative address, then moved onto
// `mirror` (none: the preferred player mirror). When the mirror table cannot
// be read the link stays where it is. `mirrors` defaults to the process-wide
// registry.
QString normalizeMediaLink(const QString& link, std::optional<int> mirror = std::nullopt,
                           ServerMirrors* mirrors = nullptr);

// The URL a start opens; none for an empty text or one that does not parse
// (strictly) as a URL, which the start reports as an unusable link.
std::optional<QUrl> parseMediaUrl(const QString& url);

// The player mirror serving `url`, or none; a mirror table that cannot be
// read counts as no mirror.
std::optional<int> playerMirrorIndexOf(const QString& url);

}  // namespace quorvinel::player
