#pragma once

#include "core/session/secure_store.h"

#include <QString>

namespace quorvinel {

// Secure storage in the desktop's keyring through QtKeychain (Secret Service
// or KWallet on Linux, the Credential Manager on Windows), entries filed
// under one service name. The insecure plain-file fallback stays off.
class QtKeychainSecureStore final : public SecureStore {
public:
    explicit QtKeychainSecureStore(QString service = QStringLiteral("Quorvinel"));

    Task<std::optional<QString>> read(const QString& key) override;
    Task<void> write(const QString& key, const QString& value) override;
    Task<void> remove(const QString& key) override;

private:
    QString service_;
};

}  // namespace quorvinel
