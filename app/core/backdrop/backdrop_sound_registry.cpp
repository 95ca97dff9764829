#include "core/backdrop/backdrop_sound_registry.h"

namespace quorvinel {

BackdropSoundRegistry& BackdropSoundRegistry::instance() {
    static BackdropSoundRegistry* registry = new BackdropSoundRegistry;  // lives until exit
    return *registry;
}

BackdropSoundRegistry* BackdropSoundRegistry::create(QQmlEngine*, QJSEngine*) {
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void BackdropSoundRegistry::setOwner(const QObject* owner, bool wanted) {
    if (!owner) return;
    const bool before = enabled();
    if (wanted && !owners_.contains(owner)) {
        owners_.insert(owner);
        watches_.insert(owner, connect(owner, &QObject::destroyed, this, [this, owner] { setOwner(owner, false); }));
    } else if (!wanted && owners_.remove(owner)) {
        disconnect(watches_.take(owner));
    }
    if (before != enabled()) emit enabledChanged();
}

void BackdropSoundRegistry::resetForTesting() {
    const bool before = enabled();
    for (const auto& watch : std::as_const(watches_)) disconnect(watch);
    watches_.clear();
    owners_.clear();
    if (before) emit enabledChanged();
}

}  // namespace quorvinel

#include "moc_backdrop_sound_registry.cpp"
