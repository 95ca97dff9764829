#pragma once

#include "core/api/http_exchange.h"

#include <QString>
#include <QUrl>

namespace quorvinel {

// Whether an episode download may fetch `url`: a valid http or https
// address with a host. A playlist may name anything; only the web is
// fetched, never a local file or another scheme.
bool isDownloadableUrl(const QUrl& url);

// The headers of every request of an episode download, in this order:
// User-Agent, Accept, Referer (the given one trimmed, else the URL's
// origin; only when non-empty), Origin (only when the URL has one),
// Connection.
HttpHeaders downloadRequestHeaders(const QString& url, const QString& referer);

}  // namespace quorvinel
