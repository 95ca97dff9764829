#pragma once

// The serial command line into a room's Kodik page: a command goes to the
// page only after the one before it finished, and a failed command never
// holds up the next. A new page starts a new line (reset): nothing planned
// for the old page waits in front of the new page's commands.

#include "core/async/serial_task_queue.h"
#include "core/async/task.h"
#include "core/json.h"

#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorvinel {

class WatchRoomKodikCommandChain {
public:
    // Delivers one message to the page `repeatCount` times under its sequence
    // number (none: unnumbered).
    using SendToPage = std::function<Task<void>(Json message, std::optional<qint64> sequence, int repeatCount)>;

    explicit WatchRoomKodikCommandChain(SendToPage sendToPage) : sendToPage_(std::move(sendToPage)) {}

    // The completion of this command alone; its failure reaches the caller.
    Task<void> chainCommand(Json message, int repeatCount, std::optional<qint64> sequence);

    // A fresh line: later commands no longer wait for those given before.
    void reset() { queue_ = SerialTaskQueue(); }
    bool isIdle() const { return queue_.isIdle(); }

    // "seek" goes three times, everything else twice.
    static int repeatCountFor(const QString& command);

private:
    SendToPage sendToPage_;
    SerialTaskQueue queue_;
};

}  // namespace quorvinel
