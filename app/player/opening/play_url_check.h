#pragma once

// What a load may hand to the internal player. libmpv opens files, sockets
// and its own protocols as readily as web addresses, so a link from a
// server record or a quality variant reaches it only as an http or https
// URL with a host.

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvinel::player {

// The URL to play, or none for a text that does not parse (strictly) as a
// URL, has another scheme ("file", "udp", "javascript", none at all) or no
// host; the load then shows unusableLinkText().
std::optional<QUrl> playableStreamUrl(const QString& playUrl);

}  // namespace quorvinel::player
