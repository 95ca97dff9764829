#include "core/downloads/store_writes.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"

namespace quorvinel {

Task<void> storeText(const QString& key, const QString& text) {
    const auto store = co_await PreferencesStore::instance();
    if (!co_await store->setString(key, text)) {
        throw StateException(QStringLiteral("the preferences refused to store %1").arg(key));
    }
}

Task<void> removeStoredKey(const QString& key) {
    const auto store = co_await PreferencesStore::instance();
    if (!co_await store->remove(key)) {
        throw StateException(QStringLiteral("the preferences refused to remove %1").arg(key));
    }
}

}  // namespace quorvinel
