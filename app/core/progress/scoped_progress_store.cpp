#include "core/progress/scoped_progress_store.h"

namespace quorvinel {

const ZoneKey<std::shared_ptr<ScopedProgressStore::HeldChanges>> ScopedProgressStore::kHeldChanges{
    "progress_store_held_changes"};

bool ScopedProgressStore::deferUntilPersisted(std::function<void()> delivery) {
    const std::shared_ptr<HeldChanges>* held = Zone::lookup(kHeldChanges);
    // A task the operation started may announce after the operation ended:
    // its batch is over, so it delivers at once.
    if (!held || !*held || (*held)->owner != this || !(*held)->open) return false;
    (*held)->deliveries.push_back(std::move(delivery));
    return true;
}

void ScopedProgressStore::deliver(HeldChanges& held) {
    std::vector<std::function<void()>> deliveries = std::move(held.deliveries);
    held.deliveries.clear();
    for (const auto& delivery : deliveries) {
        try {
            delivery();
        } catch (...) {
            Zone::current()->handleError(std::current_exception());
        }
    }
}

}  // namespace quorvinel
