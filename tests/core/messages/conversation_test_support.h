#pragma once

// Fresh services over fake preferences, with a user signed in.

#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel::test {

class SignedInStoreTest : public ::testing::Test {
protected:
    void SetUp() override { freshServices(); }
    void TearDown() override {
        PreferencesStore::resetInstanceForTesting();
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
    }
    void freshServices() {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        signIn(1);
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("user%1").arg(id);
        account.userHash = QStringLiteral("hash-%1").arg(id);
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::optional<QString> storedText(const QString& key) const {
        const auto it = platform->stored.find(PreferencesStore::kKeyPrefix + key);
        if (it == platform->stored.end()) return std::nullopt;
        return it->second.asString() ? std::optional<QString>(*it->second.asString()) : std::nullopt;
    }
    void store(const QString& key, const PreferenceValue& value) {
        platform->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
    }
    // Reads the fake platform again, as after a restart.
    void reopenPreferences() { PreferencesStore::resetInstanceForTesting([p = platform] { return p; }); }

    std::shared_ptr<FakePreferencesPlatform> platform = std::make_shared<FakePreferencesPlatform>();
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

}  // namespace quorvinel::test
