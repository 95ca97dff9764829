#pragma once

// The platform's secure storage of secrets by key. Values never go anywhere
// in the clear: an implementation that has no keyring answers with
// SecureStoreException rather than falling back to a plain file.

#include "core/async/task.h"
#include "core/errors.h"

#include <QString>

#include <memory>
#include <optional>

namespace quorvinel {

// A failure of the secure storage (no keyring, locked, access denied, ...);
// text form "SecureStoreException: <message>".
class SecureStoreException : public AppException {
public:
    explicit SecureStoreException(QString message)
        : AppException(QStringLiteral("SecureStoreException: ") + message), message_(std::move(message)) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The value under `key`; none when nothing is stored.
    virtual Task<std::optional<QString>> read(const QString& key) = 0;
    virtual Task<void> write(const QString& key, const QString& value) = 0;
    // Deleting an absent key is no error.
    virtual Task<void> remove(const QString& key) = 0;

    // The store of the process: the platform keyring unless a test set another.
    static std::shared_ptr<SecureStore> instance();
    // Test seam: null restores the platform keyring for the next instance().
    static void setInstanceForTesting(std::shared_ptr<SecureStore> store);
};

}  // namespace quorvinel
