#include "core/messages/user_scoped_preferences.h"

#include "core/prefs/preferences_store.h"

#include <exception>

namespace quorvinel {
namespace {

std::optional<QString> readOrNone(const PreferencesStore& store, const QString& key) {
    try {
        return store.getString(key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

QString userScopedKey(const QString& key, qint64 userId) { return key + QStringLiteral(".u") + QString::number(userId); }

Task<std::optional<QString>> readUserScopedString(QString key, qint64 userId) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString own = userScopedKey(key, userId);
    if (store->containsKey(own)) co_return readOrNone(*store, own);
    if (!store->containsKey(key)) co_return std::nullopt;
    const std::optional<QString> shared = readOrNone(*store, key);
    if (shared) co_await store->setString(own, *shared);
    co_await store->remove(key);
    co_return shared;
}

Task<void> writeUserScopedString(QString key, qint64 userId, QString text) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_await store->setString(userScopedKey(key, userId), text);
}

Task<std::optional<QString>> takeDeviceWideString(QString key) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    if (!store->containsKey(key)) co_return std::nullopt;
    const std::optional<QString> value = readOrNone(*store, key);
    co_await store->remove(key);
    co_return value;
}

}  // namespace quorvinel
