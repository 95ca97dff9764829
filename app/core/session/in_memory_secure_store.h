#pragma once

#include "core/session/secure_store.h"

#include <QMap>
#include <QString>

#include <optional>

namespace quorvinel {

// Secure storage in process memory, for tests and tools: nothing persists.
// `failure` makes every call fail with that text, as a missing or locked
// keyring would.
class InMemorySecureStore : public SecureStore {
public:
    QMap<QString, QString> values;
    std::optional<QString> failure;

    Task<std::optional<QString>> read(const QString& key) override {
        if (failure) return Task<std::optional<QString>>::fromError(std::make_exception_ptr(SecureStoreException(*failure)));
        const auto it = values.constFind(key);
        return Task<std::optional<QString>>::fromValue(it == values.constEnd() ? std::nullopt : std::optional(*it));
    }

    Task<void> write(const QString& key, const QString& value) override {
        if (failure) return Task<void>::fromError(std::make_exception_ptr(SecureStoreException(*failure)));
        values.insert(key, value);
        return Task<void>::ready();
    }

    Task<void> remove(const QString& key) override {
        if (failure) return Task<void>::fromError(std::make_exception_ptr(SecureStoreException(*failure)));
        values.remove(key);
        return Task<void>::ready();
    }
};

}  // namespace quorvinel
