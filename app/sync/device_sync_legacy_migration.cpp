#include "sync/device_sync_legacy_migration.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/progress/scoped_progress_store.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "sync/device_sync_legacy.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_values.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>

namespace quorvinel {
namespace {

const QString kOwnerKey = QString::fromLatin1(kLegacyMigrationOwnerKey);

struct ScopedPair {
    QLatin1String scoped;  // before the scope
    QLatin1String legacy;
    bool prefix;           // a key family (scope, "_", rest) rather than one key
};

// Scoped keys and the unscoped key each mirrors.
constexpr std::array<ScopedPair, 9> kScopedPairs{{
    {QLatin1String("recent_viewed_anime_v1_scope_"), QLatin1String("recent_viewed_anime_v1"), false},
    {QLatin1String("recent_viewed_episode_progress_v1_scope_"), QLatin1String("recent_viewed_episode_progress_v1"), false},
    {QLatin1String("recent_viewed_completed_anime_ids_v1_scope_"), QLatin1String("recent_viewed_completed_anime_ids_v1"),
     false},
    {QLatin1String("last_episode_scope_"), QLatin1String("last_episode_"), true},
    {QLatin1String("last_position_scope_"), QLatin1String("last_position_"), true},
    {QLatin1String("episode_completed_scope_"), QLatin1String("episode_completed_"), true},
    {QLatin1String("kodik_watch_progress_entry_v1_scope_"), QLatin1String("kodik_watch_progress_entry_v1_"), true},
    {QLatin1String("kodik_watch_progress_history_v2_scope_"), QLatin1String("kodik_watch_progress_history_v2_"), true},
    {QLatin1String("kodik_watch_progress_entries_v2_scope_"), QLatin1String("kodik_watch_progress_entries_v2_"), true},
}};

qint64 storedOwner(const PreferencesStore& prefs) {
    const std::optional<PreferenceValue> value = prefs.get(kOwnerKey);
    return value && value->asInt() ? *value->asInt() : 0;
}

bool storedTrue(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    return value && value->asBool() && *value->asBool();
}

bool isSignedInUser(qint64 userId) { return userId >= 1 && UserSession::instance().currentUserId() == userId; }

struct RunningMigration {
    qint64 token = 0;
    Task<bool> task;
};

// The running migrations, by user.
QHash<qint64, RunningMigration>& runningMigrations() {
    static QHash<qint64, RunningMigration> running;
    return running;
}

// The watch tab asks for the same migration when it opens for a user.
const StartRoutineRegistration watchTabMigrationRoutine{
    {QStringLiteral("AnimeWatchTabHooks.scheduleLegacyProgressMigration"), StartPhase::BeforeFirstFrame, 0, [] {
         watch::AnimeWatchTabHooks::instance().scheduleLegacyProgressMigration = scheduleLegacyMigration;
         return Task<void>::ready();
     }}};

}  // namespace

QString legacyLocalMigrationKey(qint64 userId) {
    return QStringLiteral("device_sync_legacy_local_migration_v2_u") + QString::number(userId);
}

QString legacyLocalMigrationAttemptKey(qint64 userId) {
    return QStringLiteral("device_sync_legacy_local_migration_attempt_v2_u") + QString::number(userId);
}

std::optional<QString> legacyKeyForScopedKey(const QString& key, QStringView scope) {
    for (const ScopedPair& pair : kScopedPairs) {
        const QString scoped = QString(pair.scoped) + scope.toString();
        if (!pair.prefix) {
            if (key == scoped) return QString(pair.legacy);
            continue;
        }
        const QString prefix = scoped + u'_';
        if (key.size() > prefix.size() && key.startsWith(prefix)) return QString(pair.legacy) + key.mid(prefix.size());
    }
    return std::nullopt;
}

bool hasLegacyRecentProgress(const PreferencesStore& prefs) {
    for (const char* key : {"recent_viewed_anime_v1", "recent_viewed_episode_progress_v1"}) {
        const std::optional<QString> text = storedSyncText(prefs, QString::fromLatin1(key));
        if (text && !text->trimmed().isEmpty()) return true;
    }
    const std::optional<PreferenceValue> ids = prefs.get(QStringLiteral("recent_viewed_completed_anime_ids_v1"));
    return ids && ids->asStringList() && !ids->asStringList()->isEmpty();
}

bool hasLegacyKodikProgress(const PreferencesStore& prefs) {
    return !KodikWatchProgressStore::animeIdsWithKeys(prefs, {QStringLiteral("kodik_watch_progress_entry_v1_"),
                                                              QStringLiteral("kodik_watch_progress_history_v2_"),
                                                              QStringLiteral("kodik_watch_progress_entries_v2_")})
                .empty();
}

Task<bool> setIntIfChanged(PreferencesStore& prefs, QString key, qint64 value) {
    const std::optional<PreferenceValue> stored = prefs.get(key);
    if (stored && stored->asInt() && *stored->asInt() == value) co_return false;
    co_await putSyncInt(prefs, key, value);
    co_return true;
}

Task<bool> setTrueIfNotSet(PreferencesStore& prefs, QString key) {
    if (storedTrue(prefs, key)) co_return false;
    co_await putSyncBool(prefs, key, true);
    co_return true;
}

Task<bool> copyPreferenceValue(PreferencesStore& prefs, QString fromKey, QString toKey) {
    const std::optional<PreferenceValue> value = prefs.get(fromKey);
    if (!value) co_return false;
    if (prefs.get(toKey) == value) co_return false;
    bool written = false;
    if (const bool* flag = value->asBool()) {
        written = co_await prefs.setBool(toKey, *flag);
    } else if (const qint64* number = value->asInt()) {
        written = co_await prefs.setInt(toKey, *number);
    } else if (const double* real = value->asDouble()) {
        written = co_await prefs.setDouble(toKey, *real);
    } else if (const QString* text = value->asString()) {
        written = co_await prefs.setString(toKey, *text);
    } else if (const QStringList* texts = value->asStringList()) {
        written = co_await prefs.setStringList(toKey, *texts);
    }
    if (!written) throwUnpersistedPreference(toKey);
    co_return true;
}

bool isLegacyMigrationRunning(qint64 userId) { return runningMigrations().contains(userId); }

Task<void> legacyMigrationFinished(qint64 userId) {
    const auto found = runningMigrations().constFind(userId);
    if (found == runningMigrations().cend()) co_return;
    const Task<bool> running = found->task;
    co_await running;
}

Task<bool> scheduleLegacyMigration(qint64 userId) {
    if (!isSignedInUser(userId) || isLegacyMigrationRunning(userId)) co_return false;
    try {
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        if (storedTrue(*prefs, legacyLocalMigrationKey(userId))) co_return false;
        const std::optional<PreferenceValue> attempt = prefs->get(legacyLocalMigrationAttemptKey(userId));
        const qint64 attemptMs = attempt && attempt->asInt() ? *attempt->asInt() : 0;
        const qint64 retryMs = std::chrono::milliseconds(kLegacyMigrationRetryAfter).count();
        if (attemptMs > 0 && deviceSyncNowMs() - attemptMs < retryMs) co_return false;
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Unable to schedule legacy progress migration: ") +
                                  errorTextForm(std::current_exception());
        co_return false;
    }
    // The store wait above may have let another scheduling in.
    if (!isSignedInUser(userId) || isLegacyMigrationRunning(userId)) co_return false;
    // Registered before it runs, so the capture holds back from its first step.
    static qint64 lastToken = 0;
    const qint64 token = ++lastToken;
    Completer<bool> done;
    runningMigrations().insert(userId, {token, done.task()});
    launch([userId, done, token]() mutable -> Task<void> {
        const bool migrated = co_await runLegacyMigration(userId);
        auto& running = runningMigrations();
        if (const auto it = running.find(userId); it != running.end() && it->token == token) running.erase(it);
        done.complete(migrated);
    });
    co_return true;
}

Task<bool> runLegacyMigration(qint64 userId) {
    try {
        const std::shared_ptr<PreferencesStore> prefs = co_await PreferencesStore::instance();
        const qint64 now = deviceSyncNowMs();
        const QString attemptKey = legacyLocalMigrationAttemptKey(userId);
        if (!co_await setIntIfChanged(*prefs, attemptKey, now)) {
            const std::optional<PreferenceValue> stored = prefs->get(attemptKey);
            if (!stored || !stored->asInt() || *stored->asInt() != now) {
                throw StateException(QStringLiteral("Unable to persist migration attempt marker"));
            }
        }
        co_return co_await migrateLegacyProgress(userId, *prefs);
    } catch (...) {
        qDebug().noquote() << QStringLiteral("Legacy progress migration failed: ") +
                                  errorTextForm(std::current_exception());
        co_return false;
    }
}

Task<bool> migrateLegacyProgress(qint64 userId, PreferencesStore& prefs) {
    const QString doneKey = legacyLocalMigrationKey(userId);
    if (!isSignedInUser(userId)) co_return false;
    qint64 owner = storedOwner(prefs);
    if (storedTrue(prefs, doneKey)) co_return false;
    if (owner >= 1 && owner != userId) {
        // The old progress stays with its owner.
        co_await setTrueIfNotSet(prefs, doneKey);
        co_return false;
    }
    if (owner < 1) {
        co_await setIntIfChanged(prefs, kOwnerKey, userId);
        if (!isSignedInUser(userId) || storedOwner(prefs) != userId) co_return false;
    }

    const bool recent = hasLegacyRecentProgress(prefs);
    const bool kodik = hasLegacyKodikProgress(prefs);
    const QStringList keys = prefs.getKeys().values();
    const bool episodeKeys = std::any_of(keys.begin(), keys.end(), [](const QString& key) { return isLegacyEpisodeKey(key); });
    if (!recent && !kodik && !episodeKeys) {
        co_await setTrueIfNotSet(prefs, doneKey);
        co_return false;
    }

    const QString scope = progressScopeOfUser(userId);
    if (recent) {
        if (!isSignedInUser(userId)) co_return false;
        RecentlyViewedStore& store = RecentlyViewedStore::instance();
        co_await store.runExclusive([&store, scope](PreferencesStore& p) { return store.migrateLegacyRecentProgress(p, scope); });
    }
    if (kodik) {
        if (!isSignedInUser(userId)) co_return false;
        KodikWatchProgressStore& store = KodikWatchProgressStore::instance();
        co_await store.runExclusive([&store, scope](PreferencesStore& p) { return store.migrateLegacyKodikProgress(p, scope); });
    }
    if (!isSignedInUser(userId)) co_return false;
    const auto copyAndMark = [&]() -> Task<void> {
        if (storedOwner(prefs) != userId) co_return;
        // A value of the wrong type is left behind; the rest are copied and
        // the migration still completes.
        co_await migrateLegacyEpisodeKeys(prefs, userId);
        co_await setTrueIfNotSet(prefs, doneKey);
    };
    co_await prefs.runInBatch(copyAndMark);
    co_return storedTrue(prefs, doneKey);
}

Task<qint64> mirrorLegacyProgressKeys(qint64 userId) {
    if (!isSignedInUser(userId)) co_return 0;
    const std::shared_ptr<PreferencesStore> handle = co_await PreferencesStore::instance();
    PreferencesStore& prefs = *handle;
    if (!isSignedInUser(userId)) co_return 0;
    qint64 written = 0;
    const auto mirror = [&]() -> Task<void> {
        const qint64 owner = storedOwner(prefs);
        if (owner >= 1 && owner != userId) co_return;
        if (owner < 1 && co_await setIntIfChanged(prefs, kOwnerKey, userId)) ++written;
        const QString scope = progressScopeOfUser(userId);
        QStringList keys = prefs.getKeys().values();
        keys.sort();
        for (const QString& key : keys) {
            const std::optional<QString> legacy = legacyKeyForScopedKey(key, scope);
            if (legacy && co_await copyPreferenceValue(prefs, key, *legacy)) ++written;
        }
    };
    co_await prefs.runInBatch(mirror);
    co_return written;
}

}  // namespace quorvinel
