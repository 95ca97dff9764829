#pragma once

// The serial command line into a room's Kodik page: a command goes to the
// page only after the one before it finished, and a failed command never
// holds up the next.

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

    // "seek" goes three times, everything else twice.
    static int repeatCountFor(const QString& command);

private:
    SendToPage sendToPage_;
    Task<void> tail_ = Task<void>::ready();
};

}  // namespace quorvinel
