#pragma once

#include "app_host.h"

#include <functional>

namespace quorvinel {

// The app's entry: loads the root view into the host's window and starts the
// app's services. Returns at once; the work goes on in the event loop.
QUORVINEL_APP_EXPORT void startApp(const AppHost& host);

// Runs one event delivery of the application object (its notify): once the
// log's error hooks are installed, a failure that escapes a handler is logged
// and the client goes on instead of ending.
QUORVINEL_APP_EXPORT bool deliverEventGuarded(const std::function<bool()>& deliver);

// What must be set before the application object exists: the heap's
// arenas and large blocks, the graphics the player's video output shares
// with Qt Quick, and the web engine's flags (`argc`/`argv`: the program's
// command line, whose engine flags follow --webEngineArgs).
QUORVINEL_APP_EXPORT void prepareBeforeApplication(int argc, const char* const* argv);

}  // namespace quorvinel
