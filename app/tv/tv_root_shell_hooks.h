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
    // Called when the user starts a download from the shell's dialog.
    using DownloadStarted = std::function<void()>;
    // When the shell is made: starts the look for a newer release that its
    // first check takes.
    std::function<void(QPointer<QQuickItem> shell, DownloadStarted started)> startPendingCheck;
    // Looks for a newer release (the one started with the shell when
    // `pending`, else a new look) and, while `shell` lives, shows the TV
    // update dialog and waits for it. Failures end the check quietly.
    std::function<Task<void>(QPointer<QQuickItem> shell, bool pending, DownloadStarted started)> checkForUpdate;
};

TvRootShellHooks& tvRootShellHooks();

}  // namespace quorvinel::tv
