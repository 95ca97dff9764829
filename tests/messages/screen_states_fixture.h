#pragma once

// Fresh services for the messages' construction tables: preferences in a
// temporary data folder, a signed-out session and loaded settings.

#include "core/session/in_memory_secure_store.h"
#include "core/settings/app_settings.h"
#include "support/fresh_services.h"
#include "support/run_task.h"
#include "support/screen_state_probe.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

namespace quorvinel::test {

class MessageScreenStates : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesWithKeyring(keyring);
        runTask(AppSettings::instance().load());
    }
    void TearDown() override {
        resetServicesForTesting();
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
    }
    TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
};

}  // namespace quorvinel::test
