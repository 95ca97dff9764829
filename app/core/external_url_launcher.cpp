#include "core/external_url_launcher.h"

#include <QDesktopServices>

namespace quorvinel {
namespace {

ExternalUrlLauncher& launcher() {
    static ExternalUrlLauncher current;
    return current;
}

}  // namespace

bool isOutsideLinkScheme(const QUrl& uri) {
    const QString scheme = uri.scheme().toLower();
    if (scheme == u"http" || scheme == u"https") return !uri.host().isEmpty();
    return scheme == u"mailto" || scheme == u"tel";
}

Task<bool> openExternalUrl(const QUrl& uri) {
    try {
        // Nothing but web, mail and phone links leaves the app: a link from
        // a server record must never start a local file or another handler.
        if (!uri.isValid() || !isOutsideLinkScheme(uri)) co_return false;
        if (launcher()) co_return launcher()(uri);
        co_return QDesktopServices::openUrl(uri);
    } catch (...) {
        co_return false;
    }
}

void setExternalUrlLauncherForTesting(ExternalUrlLauncher replacement) { launcher() = std::move(replacement); }

}  // namespace quorvinel
