#pragma once

// The process-wide order of WebM web view controllers: every creation (its
// initialisation) and every disposal of every WebM view's controller runs
// through one serial queue, and each controller is disposed once.

#include "core/async/serial_task_queue.h"
#include "core/webm/webm_page_backend.h"

#include <chrono>
#include <memory>
#include <optional>
#include <unordered_map>

namespace quorvinel {

// Pauses the clip, drops its source and reloads the element before disposal.
extern const char kWebmPauseScript[];
// How long a disposal waits for that script: a page that is gone never
// answers, and the one queue must not stop every later view for good.
inline constexpr std::chrono::milliseconds kWebmPauseScriptWait{3000};

SerialTaskQueue& windowsWebmControllerQueue();

// A weak map, "windows_webm_controller_disposals", from a controller to its
// disposal; it keeps no controller alive.
class WindowsWebmControllerDisposals {
public:
    static constexpr char kName[] = "windows_webm_controller_disposals";
    static WindowsWebmControllerDisposals& instance();

    // The controller's disposal, started on the queue unless one exists: the
    // pause script (waited for at most kWebmPauseScriptWait, failures
    // ignored), then dispose() (failures ignored). Never fails.
    Task<void> dispose(const std::shared_ptr<WebmPageController>& controller);
    // Entries whose controller still lives.
    int size();

    static void resetForTesting();

private:
    struct Entry {
        std::weak_ptr<WebmPageController> controller;
        Task<void> disposal;
    };
    void prune();
    std::unordered_map<const WebmPageController*, Entry> entries_;
};

}  // namespace quorvinel
