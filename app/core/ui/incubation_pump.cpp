#include "core/ui/incubation_pump.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>

#include <algorithm>

namespace quorvinel {
namespace {

// Stands in for the engine's own controller while pumps run. The window's
// controller hands out slices of its own, from a timer or after a frame:
// one of those in the same turn as a pump's slice held the thread for both.
// Pumps give the only slices meanwhile; the engine's controller is back
// once the last pump rests.
class PumpedIncubation final : public QQmlIncubationController {
public:
    QQmlIncubationController* replaced = nullptr;
    // The window's controller is a QObject and may go while set aside.
    QPointer<QObject> replacedObject;
    bool replacedIsObject = false;
    int holders = 0;
};

// One an engine, kept: the last pump may rest inside its slice, which the
// controller still runs then.
QHash<QQmlEngine*, PumpedIncubation*>& pumpedEngines() {
    static QHash<QQmlEngine*, PumpedIncubation*> engines;
    return engines;
}

}  // namespace

IncubationPump::IncubationPump(QObject* parent) : QObject(parent) {
    turn_.setSingleShot(true);
    turn_.setInterval(0);
    connect(&turn_, &QTimer::timeout, this, &IncubationPump::pump);
}

IncubationPump::~IncubationPump() { release(); }

void IncubationPump::setRunning(bool running) {
    if (running == running_) return;
    running_ = running;
    if (running_) {
        turn_.start();
    } else {
        turn_.stop();
        release();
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

QQmlIncubationController* IncubationPump::hold() {
    if (engine_) return engine_->incubationController();
    QQmlEngine* engine = qmlEngine(this);
    QQmlIncubationController* current = engine ? engine->incubationController() : nullptr;
    // Without a controller incubation is synchronous: nothing to pump.
    if (!current) return nullptr;
    PumpedIncubation*& pumped = pumpedEngines()[engine];
    if (!pumped) pumped = new PumpedIncubation;
    // Held for an engine that went, at the same address.
    if (current != pumped) pumped->holders = 0;
    if (pumped->holders == 0) {
        pumped->replaced = current;
        auto* object = dynamic_cast<QObject*>(current);
        pumped->replacedIsObject = object != nullptr;
        pumped->replacedObject = object;
        engine->setIncubationController(pumped);
    }
    ++pumped->holders;
    engine_ = engine;
    return pumped;
}

void IncubationPump::release() {
    if (!engine_) return;
    QQmlEngine* engine = engine_;
    engine_ = nullptr;
    PumpedIncubation* pumped = pumpedEngines().value(engine);
    if (!pumped || --pumped->holders > 0) return;
    const bool replacedAlive = !pumped->replacedIsObject || pumped->replacedObject;
    if (engine->incubationController() == pumped)
        engine->setIncubationController(replacedAlive ? pumped->replaced : nullptr);
    // Handed back with objects still incubating, a window's controller
    // waits for the count to change before its next slice: it is started.
    QObject* handedBack = pumped->replacedObject;
    if (handedBack && engine->incubationController() == pumped->replaced &&
        pumped->replaced->incubatingObjectCount() > 0 && handedBack->metaObject()->indexOfSlot("incubate()") >= 0)
        QMetaObject::invokeMethod(handedBack, "incubate", Qt::QueuedConnection);
    pumped->replaced = nullptr;
    pumped->replacedObject = nullptr;
}

void IncubationPump::pump() {
    QQmlIncubationController* controller = nullptr;
    if (running_) {
        QQmlEngine* engine = engine_ ? engine_.data() : qmlEngine(this);
        QQmlIncubationController* current = engine ? engine->incubationController() : nullptr;
        if (current && current->incubatingObjectCount() > 0) controller = hold();
    }
    if (controller) controller->incubateFor(slice_);
    // The next slice after whatever else waits in the event loop.
    if (controller && controller->incubatingObjectCount() > 0) {
        turn_.start();
        return;
    }
    release();
    emit pumpingChanged();
}

}  // namespace quorvinel

#include "moc_incubation_pump.cpp"
