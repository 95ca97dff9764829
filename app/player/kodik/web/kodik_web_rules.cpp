#include "player/kodik/web/kodik_web_rules.h"

#include "core/voiceover/kodik_links.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace quorvinel {
namespace {

bool isPlayerUrl(const QUrl& uri, const QString& playerUrl) {
    const QUrl player(playerUrl.trimmed());
    return uri.adjusted(QUrl::RemoveFragment) == player.adjusted(QUrl::RemoveFragment);
}

}  // namespace

QString kodikWrapperHostName(const QString& playerUrl) {
    const QString fallback = kodikWrapperHostLabel() + u'.' + kodikServiceDefaultDomain();
    const std::optional<QString> host = kodikLinkHostKey(playerUrl);
    if (!host || !isKodikPlayerHost(*host)) return fallback;
    static const QRegularExpression label(QStringLiteral("^[a-z0-9-]+$"));
    QStringList labels;
    for (const QString& part : host->split(u'.')) {
        const QString clean = part.trimmed().toLower();
        if (!clean.isEmpty() && label.match(clean).hasMatch()) labels << clean;
    }
    if (labels.size() < 2) return fallback;
    return kodikWrapperHostLabel() + u'.' + labels[labels.size() - 2] + u'.' + labels.last();
}

double kodikZoomScale(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height) || width <= 0 || height <= 0) return 1.0;
    constexpr double wide = 16.0 / 9.0;
    const double ratio = width / height;
    const double factor = ratio >= wide ? ratio / wide : wide / ratio;
    return factor < 1.0 ? 1.0 : factor;
}

QString kodikWebErrorStatusName(int netErrorCode) {
    return netErrorCode == -105 ? QStringLiteral("HostNameNotResolved") : QStringLiteral("Unknown");
}

bool kodikStaysInPlayer(const QUrl& uri, const QString& playerUrl) {
    const QString host = uri.host().toLower();
    if (host.isEmpty()) return true;
    if (isPlayerUrl(uri, playerUrl)) return true;
    const std::optional<QString> playerHost = kodikLinkHostKey(playerUrl);
    return playerHost && !playerHost->isEmpty() && isSameHostFamily(host, *playerHost) &&
           isPlayerLinkPath(uri.path().toLower());
}

bool kodikIsExternalNavigation(const QUrl& uri, const QString& playerUrl) {
    const QString scheme = uri.scheme().toLower();
    if (scheme == u"about" || scheme == u"data" || scheme == u"javascript") return false;
    if (scheme != u"http" && scheme != u"https") return true;
    if (isPlayerUrl(uri, playerUrl)) return false;
    return !kodikStaysInPlayer(uri, playerUrl);
}

bool kodikIsOwnPage(const QUrl& url, const KodikOwnLoad& own) {
    if (own.html) {
        const QString scheme = url.scheme().toLower();
        if (scheme == u"data") return true;
        // A blank HTML load has no base: the engine names it about:blank.
        if (own.url.isEmpty()) return url.isEmpty() || url == QUrl(QStringLiteral("about:blank"));
    }
    return !own.url.isEmpty() && url.adjusted(QUrl::RemoveFragment) == own.url.adjusted(QUrl::RemoveFragment);
}

bool kodikNavigationAllowed(const QUrl& url, KodikNavigationKind kind, bool mainFrame, const KodikOwnLoad& own) {
    const QString scheme = url.scheme().toLower();
    if (mainFrame) {
        if (kind != KodikNavigationKind::Typed && kind != KodikNavigationKind::Reload) return false;
        if (scheme != u"data" && scheme != u"https" && scheme != u"about") return false;
        return kodikIsOwnPage(url, own);
    }
    if (kind != KodikNavigationKind::Link && kind != KodikNavigationKind::Form) return true;
    if (scheme == u"about") return url.path() == u"blank";
    if (scheme != u"http" && scheme != u"https") return false;
    return isKodikPlayerHost(url.host());
}

}  // namespace quorvinel
