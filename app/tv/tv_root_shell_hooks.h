#pragma once

// What the TV root shell asks of areas above it: the update check with the
// TV update dialog, which the settings area fills at start-up. Without it
// the check ends at once.

#include "core/async/task.h"

#include <QPointer>

#include <functional>

class QQuickItem;

namespace quorvinel::tv {

struct TvRootShellHooks {
    // Looks for a newer release and, while `shell` lives, shows the TV update
    // dialog and waits for it. Failures end the check quietly.
    std::function<Task<void>(QPointer<QQuickItem> shell)> checkForUpdate;
};

TvRootShellHooks& tvRootShellHooks();

}  // namespace quorvinel::tv
