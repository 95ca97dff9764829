#pragma once

#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel::test {

// The process store over a fake platform, and the settings and theme objects
// back at their defaults, for every test.
class SettingsTestBase : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    void reset(AppSettings::BuildInfo build = {}) {
        resetServicesForTesting();
        platform = std::make_shared<FakePreferencesPlatform>();
        PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
        AppSettings::instance().setBuildInfo(std::move(build));
    }

    void stored(const QString& key, const PreferenceValue& value) {
        platform->stored.insert_or_assign(PreferencesStore::kKeyPrefix + key, value);
    }
    std::optional<PreferenceValue> platformValue(const QString& key) const {
        auto it = platform->stored.find(PreferencesStore::kKeyPrefix + key);
        if (it == platform->stored.end()) return std::nullopt;
        return it->second;
    }
    // The writes that reached the platform, without the prefix.
    QStringList writes() const { return platform->callLog().replaceInStrings(PreferencesStore::kKeyPrefix, ""); }

    std::shared_ptr<FakePreferencesPlatform> platform;
};

}  // namespace quorvinel::test
