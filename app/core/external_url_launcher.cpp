#include "core/external_url_launcher.h"

#include <QDesktopServices>

namespace quorvinel {
namespace {

ExternalUrlLauncher& launcher() {
    static ExternalUrlLauncher current;
    return current;
}

}  // namespace

Task<bool> openExternalUrl(const QUrl& uri) {
    try {
        if (!uri.isValid()) co_return false;
        if (launcher()) co_return launcher()(uri);
        co_return QDesktopServices::openUrl(uri);
    } catch (...) {
        co_return false;
    }
}

void setExternalUrlLauncherForTesting(ExternalUrlLauncher replacement) { launcher() = std::move(replacement); }

}  // namespace quorvinel
