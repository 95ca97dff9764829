#pragma once

#include "app_host.h"

namespace quorvinel {

// The app's entry: loads the root view into the host's window and starts the
// app's services. Returns at once; the work goes on in the event loop.
QUORVINEL_APP_EXPORT void startApp(const AppHost& host);

// What must be set before the application object exists: the heap's
// arenas and large blocks, and the graphics the player's video output
// shares with Qt Quick.
QUORVINEL_APP_EXPORT void prepareBeforeApplication();

}  // namespace quorvinel
