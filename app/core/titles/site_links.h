#pragma once

// The title readers complete site links against the default API base and
// pass them through the mirror registry's site-address rewriting. Both belong
// to the registry, which sits beside this library; it installs them here at
// start-up so the readers do not depend on it. Until then links are only
// trimmed and site-relative paths stay relative.

#include <QString>

#include <functional>

namespace quorvinel {

struct SiteLinkResolver {
    std::function<QString()> defaultApiBaseUrl;                 // scheme and host, no trailing "/"
    std::function<QString(const QString&)> normalizeSiteUrl;  // the registry's rewrite of one address
};

// An empty member keeps the built-in fallback for it.
void installSiteLinkResolver(SiteLinkResolver resolver);

QString siteDefaultApiBase();
QString siteNormalizeUrl(const QString& url);

}  // namespace quorvinel
