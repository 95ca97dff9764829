#include "core/media/landscape_lock_registry.h"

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
    return enqueue(Ui::ImmersiveSticky, Orientation::LandscapeLeft);
}

Task<void> LandscapeLockRegistry::release(Scope scope) {
    if (scopes_.erase(scope.id) == 0) return Task<void>::ready();
    if (scopes_.empty()) return enqueue(Ui::EdgeToEdge, Orientation::All);
    return enqueue(Ui::ImmersiveSticky, Orientation::LandscapeLeft);
}

Task<void> LandscapeLockRegistry::enqueue(Ui ui, Orientation orientation) {
    std::optional<Task<void>> before = tail_;
    Platform platform = platform_;
    Task<void> step = [](std::optional<Task<void>> before, Platform platform, Ui ui,
                         Orientation orientation) -> Task<void> {
        try {
            if (before) co_await *before;
        } catch (...) {
        }
        try {
            if (platform) co_await platform(ui, orientation);
        } catch (...) {
            // The platform's refusal changes nothing for the caller.
        }
    }(std::move(before), std::move(platform), ui, orientation);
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
