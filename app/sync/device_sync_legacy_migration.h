#pragma once

// Progress that older versions kept under unscoped keys belongs to the first
// user who signs in on the device (the owner): it is copied once into that
// user's scope, and from then on the unscoped keys mirror the owner's
// progress. Any other user is marked migrated without a copy.

#include "core/async/task.h"

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

namespace quorvinel {

class PreferencesStore;

inline constexpr char kLegacyMigrationOwnerKey[] = "device_sync_legacy_auto_migration_owner_v2";
inline constexpr std::chrono::hours kLegacyMigrationRetryAfter{6};

QString legacyLocalMigrationKey(qint64 userId);
QString legacyLocalMigrationAttemptKey(qint64 userId);

// The unscoped key a key of `scope` mirrors into; none for any other key.
std::optional<QString> legacyKeyForScopedKey(const QString& key, QStringView scope);

// Some unscoped recently viewed or Kodik progress exists.
bool hasLegacyRecentProgress(const PreferencesStore& prefs);
bool hasLegacyKodikProgress(const PreferencesStore& prefs);

// Writers that answer whether they wrote; a refused write throws
// "Unable to persist preference "<key>"".
Task<bool> setIntIfChanged(PreferencesStore& prefs, QString key, qint64 value);
Task<bool> setTrueIfNotSet(PreferencesStore& prefs, QString key);
Task<bool> copyPreferenceValue(PreferencesStore& prefs, QString fromKey, QString toKey);

// Starts the user's migration unless it is done, ran less than 6 h ago, is
// running, or the user is not the signed-in one. True when started now;
// never fails and never waits for the migration.
Task<bool> scheduleLegacyMigration(qint64 userId);
// One attempt: the attempt time stored, then the migration. Never fails.
Task<bool> runLegacyMigration(qint64 userId);
// The migration proper; true when it completed and the user's flag is set.
Task<bool> migrateLegacyProgress(qint64 userId, PreferencesStore& prefs);
bool isLegacyMigrationRunning(qint64 userId);
// Completes when the user's running migration has (at once when none runs).
Task<void> legacyMigrationFinished(qint64 userId);

// Copies the owner's scoped progress onto the unscoped keys, claiming them
// when unclaimed. The number of keys written, plus 1 for a claim.
Task<qint64> mirrorLegacyProgressKeys(qint64 userId);

}  // namespace quorvinel
