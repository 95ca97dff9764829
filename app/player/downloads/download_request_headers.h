#pragma once

#include "core/api/http_exchange.h"

#include <QString>

namespace quorvinel {

// The headers of every request of an episode download, in this order:
// User-Agent, Accept, Referer (the given one trimmed, else the URL's
// origin; only when non-empty), Origin (only when the URL has one),
// Connection.
HttpHeaders downloadRequestHeaders(const QString& url, const QString& referer);

}  // namespace quorvinel
