#pragma once

// Every process-wide service back at its start, for a test's set-up: fresh
// preferences and a signed-out session kept in `keyring`.

#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"

#include <memory>

namespace quorvinel::test {

inline void resetServicesWithKeyring(const std::shared_ptr<SecureStore>& keyring) {
    resetServicesForTesting();
    PreferencesStore::resetInstanceForTesting();
    SecureStore::setInstanceForTesting(keyring);
    UserSession::resetForTesting(keyring);
}

}  // namespace quorvinel::test
