#include "rooms/watch_room_kodik_command_chain.h"

#include <QString>

namespace quorvinel {

Task<void> WatchRoomKodikCommandChain::chainCommand(Json message, int repeatCount, std::optional<qint64> sequence) {
    return queue_.run([send = sendToPage_, message = std::move(message), sequence, repeatCount]() -> Task<void> {
        if (!send) return Task<void>::ready();
        return send(message, sequence, repeatCount);
    });
}

int WatchRoomKodikCommandChain::repeatCountFor(const QString& command) {
    return command == QLatin1String("seek") ? 3 : 2;
}

}  // namespace quorvinel
