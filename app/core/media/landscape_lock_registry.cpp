#include "core/media/landscape_lock_registry.h"

#include "core/async/async.h"

namespace quorvinel {

LandscapeLockRegistry& LandscapeLockRegistry::instance() {
    static LandscapeLockRegistry registry;
    return registry;
}

LandscapeLockRegistry::Scope LandscapeLockRegistry::acquire(const QString& label) {
    const QString trimmed = label.trimmed();
    Scope scope{nextId_++, trimmed.isEmpty() ? QStringLiteral("landscape") : trimmed};
    scopes_.emplace(scope.id, scope.label);
    launch([this, scope] { return reapply(scope); });
    return scope;
}

Task<void> LandscapeLockRegistry::reapply(Scope scope) {
    if (!isHeld(scope)) return Task<void>::ready();
    return enqueue(std::pair(Ui::ImmersiveSticky, Orientation::LandscapeLeft), scope.id);
}

Task<void> LandscapeLockRegistry::release(Scope scope) {
    // Gone from the map at once, so a second release does nothing; what the
    // screen becomes is decided when the task runs, after the tasks before it
    // (an acquire queued meanwhile keeps the lock).
    if (scopes_.erase(scope.id) == 0) return Task<void>::ready();
    return enqueue(std::nullopt);
}

Task<void> LandscapeLockRegistry::enqueue(std::optional<std::pair<Ui, Orientation>> fixed,
                                          std::optional<int> forScope) {
    std::optional<Task<void>> before = tail_;
    Task<void> step = [](LandscapeLockRegistry* registry, std::optional<Task<void>> before,
                         std::optional<std::pair<Ui, Orientation>> fixed, std::optional<int> forScope) -> Task<void> {
        try {
            if (before) co_await *before;
        } catch (...) {
        }
        // Released while it waited: the lock it would re-apply is gone.
        if (forScope && registry->scopes_.count(*forScope) == 0) co_return;
        // The registry's hook: one turn of the loop, so work queued in the
        // same turn (an acquire right after a release) is seen.
        if (!fixed) co_await async::yieldToLoop();
        // A release that leaves a scope held keeps the sideways orientation
        // and leaves the system UI mode to that scope's screen.
        std::pair<Ui, Orientation> call = fixed.value_or(registry->scopes_.empty()
                                                              ? std::pair(Ui::EdgeToEdge, Orientation::All)
                                                              : std::pair(Ui::Unchanged, Orientation::LandscapeLeft));
        const Platform platform = registry->platform_;
        try {
            if (platform) co_await platform(call.first, call.second);
        } catch (...) {
            // The platform's refusal changes nothing for the caller.
        }
    }(this, std::move(before), fixed, forScope);
    tail_ = step;
    return step;
}

void LandscapeLockRegistry::resetForTesting(Platform platform) {
    scopes_.clear();
    nextId_ = 1;
    tail_.reset();
    platform_ = std::move(platform);
}

}  // namespace quorvinel
