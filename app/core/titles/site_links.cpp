#include "core/titles/site_links.h"

#include "core/values/ecma_regex.h"

#include <QReadWriteLock>

namespace quorvinel {
namespace {

QReadWriteLock& resolverLock() {
    static QReadWriteLock lock;
    return lock;
}

SiteLinkResolver& resolver() {
    static SiteLinkResolver value;
    return value;
}

}  // namespace

void installSiteLinkResolver(SiteLinkResolver next) {
    QWriteLocker locker(&resolverLock());
    resolver() = std::move(next);
}

QString siteDefaultApiBase() {
    std::function<QString()> base;
    {
        QReadLocker locker(&resolverLock());
        base = resolver().defaultApiBaseUrl;
    }
    return base ? base() : QString();
}

QString siteNormalizeUrl(const QString& url) {
    std::function<QString(const QString&)> normalize;
    {
        QReadLocker locker(&resolverLock());
        normalize = resolver().normalizeSiteUrl;
    }
    return normalize ? normalize(url) : trimmedText(url);
}

}  // namespace quorvinel
