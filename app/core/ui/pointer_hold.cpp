#include "core/ui/pointer_hold.h"

#include <utility>

namespace quorvinel {
namespace {

PointerHold::Probe& probe() {
    static PointerHold::Probe installed;
    return installed;
}

}  // namespace

void PointerHold::setProbe(Probe next) { probe() = std::move(next); }

bool PointerHold::released() const {
    if (!probe()) return false;
    const std::optional<bool> held = probe()();
    return held.has_value() && !*held;
}

}  // namespace quorvinel

#include "moc_pointer_hold.cpp"
