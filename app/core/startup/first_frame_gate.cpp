#include "core/startup/first_frame_gate.h"

#include <utility>
#include <vector>

namespace quorvinel {
namespace {

struct Waiting {
    bool owned = false;
    QPointer<QObject> context;
    std::function<void()> work;
};

struct GateState {
    bool held = false;
    std::vector<Waiting> waiting;
};

GateState& gate() {
    static GateState state;
    return state;
}

}  // namespace

void FirstFrameGate::hold() { gate().held = true; }

void FirstFrameGate::release() {
    GateState& state = gate();
    state.held = false;
    // Work may queue more (it runs at once now) or hold the gate again.
    std::vector<Waiting> waiting = std::exchange(state.waiting, {});
    for (Waiting& entry : waiting) {
        if (!entry.owned || entry.context) entry.work();
    }
}

bool FirstFrameGate::isHeld() { return gate().held; }

void FirstFrameGate::whenOpen(QObject* context, std::function<void()> work) {
    if (!work) return;
    if (!gate().held) {
        work();
        return;
    }
    gate().waiting.push_back({context != nullptr, QPointer<QObject>(context), std::move(work)});
}

}  // namespace quorvinel
