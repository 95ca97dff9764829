#pragma once

#include "core/async/task.h"
#include "rooms/kodik/watch_room_kodik_view_state.h"
#include "rooms/kodik/watch_room_page_message.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace quorvinel {

// The room screen's handle on its Kodik view: at most one view state is
// attached at a time; commands go to it, and with none attached they
// complete at once and do nothing. The attached page's messages come back
// through pageMessage.
class WatchRoomKodikController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the room screen")

public:
    explicit WatchRoomKodikController(QObject* parent = nullptr) : QObject(parent) {}

    // A state attached before is simply replaced.
    void attach(WatchRoomKodikViewState* state) { attached_ = state; }
    // Only when `state` is still the attached one: a newer view keeps its place.
    void detach(WatchRoomKodikViewState* state) {
        if (attached_ == state) attached_ = nullptr;
    }
    WatchRoomKodikViewState* attached() const { return attached_; }

    Task<void> play();
    Task<void> pause();
    Task<void> seek(double seconds);
    Task<void> setSpeed(double rate);
    Task<void> sendPlayerCommand(QString method, std::optional<double> seconds = std::nullopt,
                                 std::optional<double> speed = std::nullopt,
                                 std::optional<double> volume = std::nullopt);

    using CommandSink = std::function<Task<void>(QString method, std::optional<double> seconds,
                                                 std::optional<double> speed, std::optional<double> volume)>;
    // Test seam: commands go here instead of to an attached view.
    void setCommandSinkForTesting(CommandSink sink) { sink_ = std::move(sink); }

    // Called by the attached view for each message of its page.
    void deliverPageMessage(const WatchRoomPageMessage& message) { emit pageMessage(message); }

signals:
    void pageMessage(const quorvinel::WatchRoomPageMessage& message);

private:
    QPointer<WatchRoomKodikViewState> attached_;
    CommandSink sink_;
};

}  // namespace quorvinel
