#include "core/async/zone.h"

#include <cstdio>
#include <typeinfo>

namespace quorvinel {
namespace {

Zone::Ptr& currentSlot() {
    thread_local Zone::Ptr slot = Zone::root();
    return slot;
}

}  // namespace

const Zone::Ptr& Zone::root() {
    static const Ptr rootZone(new Zone);
    return rootZone;
}

const Zone::Ptr& Zone::current() { return currentSlot(); }

Zone::Ptr Zone::exchangeCurrent(Ptr zone) {
    Ptr& slot = currentSlot();
    std::swap(slot, zone);
    return zone;
}

Zone::Ptr Zone::fork(Spec childSpec) const {
    std::shared_ptr<Zone> child(new Zone);
    child->parent_ = shared_from_this();
    child->values_ = std::move(childSpec.values_);
    child->handler_ = std::move(childSpec.handler_);
    return child;
}

void Zone::handleError(std::exception_ptr error) const noexcept {
    for (const Zone* zone = this; zone; zone = zone->parent_.get()) {
        if (!zone->handler_) continue;
        try {
            Scope scope(zone->parent_ ? zone->parent_ : root());
            zone->handler_(error);
            return;
        } catch (...) {
            error = std::current_exception();
        }
    }
    std::fprintf(stderr, "Uncaught error in the root zone: %s\n", describe(error).c_str());
}

std::string Zone::describe(std::exception_ptr error) {
    if (!error) return "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "non-standard exception";
    }
}

}  // namespace quorvinel
