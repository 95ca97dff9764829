#pragma once

#include "core/prefs/fake_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

namespace quorvinel::test {

// The process store over a fake platform, and fresh settings and theme
// objects, for every test.
class SettingsTestBase : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override {
        PreferencesStore::resetInstanceForTesting();
        AppSettings::resetForTesting();
        AppThemeController::resetForTesting();
    }

    void reset(AppSettings::BuildInfo build = {}, AppThemeController::Clock clock = {}) {
        platform = std::make_shared<FakePreferencesPlatform>();
        PreferencesStore::resetInstanceForTesting([p = platform] { return p; });
        AppSettings::resetForTesting(std::move(build));
        AppThemeController::resetForTesting(std::move(clock));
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
