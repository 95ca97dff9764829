#include "core/progress/scoped_progress_store.h"

#include "core/async/clock.h"

#include <chrono>

namespace quorvinel {

qint64 progressStoreNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock::now().time_since_epoch()).count();
}

QString progressScopeOfUser(qint64 userId) { return QStringLiteral("u") + QString::number(userId); }

QStringList storedProgressTextList(const PreferencesStore& store, const QString& key) {
    const std::optional<PreferenceValue> value = store.get(key);
    if (!value) return {};
    if (const QStringList* list = value->asStringList()) return *list;
    return {};
}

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

#include "moc_scoped_progress_store.cpp"
