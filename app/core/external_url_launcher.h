#pragma once

#include "core/async/task.h"

#include <QUrl>

#include <functional>

namespace quorvinel {

// http and https with a host, mailto and tel; nothing else leaves the app.
bool isOutsideLinkScheme(const QUrl& uri);

// Opens a URI in an outside application through the platform's URL
// launcher (QDesktopServices). Answers false on failure and for any other
// scheme; never raises.
Task<bool> openExternalUrl(const QUrl& uri);

// Test seam: what opens a URI (none: the platform's launcher).
using ExternalUrlLauncher = std::function<bool(const QUrl&)>;
void setExternalUrlLauncherForTesting(ExternalUrlLauncher launcher);

}  // namespace quorvinel
