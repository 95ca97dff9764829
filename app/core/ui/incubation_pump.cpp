#include "core/ui/incubation_pump.h"

#include <QQmlEngine>
#include <QQmlIncubationController>

#include <algorithm>

namespace quorvinel {
namespace {

QQmlIncubationController* pumpedController(QObject* object) {
    QQmlEngine* engine = qmlEngine(object);
    return engine ? engine->incubationController() : nullptr;
}

}  // namespace

IncubationPump::IncubationPump(QObject* parent) : QObject(parent) {
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &IncubationPump::pump);
}

void IncubationPump::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    if (running_) {
        turn_.start();
    } else {
        turn_.stop();
    }
    emit runningChanged();
    emit pumpingChanged();
}

void IncubationPump::setSlice(int milliseconds) {
    milliseconds = std::max(1, milliseconds);
    if (milliseconds == slice_) return;
    slice_ = milliseconds;
    emit sliceChanged();
}

void IncubationPump::pump() {
    QQmlIncubationController* controller = running_ ? pumpedController(this) : nullptr;
    if (controller && controller->incubatingObjectCount() > 0) controller->incubateFor(slice_);
    // The next slice after whatever else waits in the event loop.
    if (running_ && controller && controller->incubatingObjectCount() > 0) {
        turn_.start();
        return;
    }
    emit pumpingChanged();
}

}  // namespace quorvinel

#include "moc_incubation_pump.cpp"
