#include "rooms/kodik/watch_room_kodik_controller.h"

#include "rooms/kodik/watch_room_kodik_view_state.h"

namespace quorvinel {

Task<void> WatchRoomKodikController::play() { return sendPlayerCommand(QStringLiteral("play")); }

Task<void> WatchRoomKodikController::pause() { return sendPlayerCommand(QStringLiteral("pause")); }

Task<void> WatchRoomKodikController::seek(double seconds) { return sendPlayerCommand(QStringLiteral("seek"), seconds); }

Task<void> WatchRoomKodikController::setSpeed(double rate) {
    return sendPlayerCommand(QStringLiteral("speed"), std::nullopt, rate);
}

Task<void> WatchRoomKodikController::sendPlayerCommand(QString method, std::optional<double> seconds,
                                                       std::optional<double> speed, std::optional<double> volume) {
    if (sink_) return sink_(std::move(method), seconds, speed, volume);
    if (!attached_) return Task<void>::ready();
    return attached_->sendPlayerCommand(std::move(method), seconds, speed, volume);
}

}  // namespace quorvinel

#include "moc_watch_room_kodik_controller.cpp"
