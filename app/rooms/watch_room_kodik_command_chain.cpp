#include "rooms/watch_room_kodik_command_chain.h"

#include <QString>

namespace quorvinel {
namespace {

Task<void> runAfterTail(Task<void> tail, WatchRoomKodikCommandChain::SendToPage send, Json message,
                        std::optional<qint64> sequence, int repeatCount) {
    co_await tail;  // the tail never fails: it swallowed its own failure
    if (send) co_await send(std::move(message), sequence, repeatCount);
}

Task<void> swallowFailure(Task<void> command) {
    try {
        co_await command;
    } catch (...) {
    }
}

}  // namespace

Task<void> WatchRoomKodikCommandChain::chainCommand(Json message, int repeatCount, std::optional<qint64> sequence) {
    Task<void> command = runAfterTail(tail_, sendToPage_, std::move(message), sequence, repeatCount);
    tail_ = swallowFailure(command);
    return command;
}

int WatchRoomKodikCommandChain::repeatCountFor(const QString& command) {
    return command == QLatin1String("seek") ? 3 : 2;
}

}  // namespace quorvinel
