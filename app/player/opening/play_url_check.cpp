#include "player/opening/play_url_check.h"

#include "player/routing/media_request_headers.h"
#include "player/sources/media_links.h"

namespace quorvinel::player {

std::optional<QUrl> playableStreamUrl(const QString& playUrl) {
    std::optional<QUrl> url = parseMediaUrl(playUrl);
    if (!url || !isWebScheme(url->scheme()) || url->host().isEmpty()) return std::nullopt;
    return url;
}

}  // namespace quorvinel::player
