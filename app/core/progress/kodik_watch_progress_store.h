#pragma once

#include "core/async/task.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress.h"
#include "core/progress/scoped_progress_store.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <set>
#include <vector>

namespace quorvinel {

// The voice-over player's watch progress, per progress scope, in the
// preferences. For every title a history with one record per season and
// episode (newest first, without storage snapshots) and one leading record
// that the player resumes from. A user who still owns the unscoped records of
// older versions also reads those, minus what the suppression lists hide.
//
// Writing operations take the progress scope when they are called and run on
// the store's chain, each inside one preferences batch (ScopedProgressStore).
//
// UI thread only.
class KodikWatchProgressStore : public ScopedProgressStore {
    Q_OBJECT

public:
    static KodikWatchProgressStore& instance();
    // Test seam: an empty chain and no refresh request sent yet.
    static void resetForTesting();
    // Gives the session the store's part of the sign-out.
    static void registerSessionHooks();

    static constexpr qint64 kRefreshIntervalMs = 5'000;

    // What the player reports for saveProgress.
    struct ProgressUpdate {
        qint64 animeId = 0;
        double positionSeconds = 0;
        double durationSeconds = 0;
        std::optional<qint64> episode;
        std::optional<qint64> season;
        std::optional<qint64> translationId;
        QString translationTitle;
        QString title;
        QString iframeUrl;
        QString episodeTitle;
        QString screenshotUrl;
        QString posterUrl;
        QString sourceKodikUrl;
        QString storageSnapshot;  // the page storage as the player read it
    };

    // Keys of a title (and of the suppressed titles) in a scope.
    static QString entryKey(qint64 animeId, QStringView scope);
    static QString historyKey(qint64 animeId, QStringView scope);
    static QString entriesKey(qint64 animeId, QStringView scope);
    static QString legacySuppressedMediaKey(qint64 animeId, QStringView scope);
    static QString legacySuppressedAnimeIdsKey(QStringView scope);

    // Reads; a broken stored text never fails them.
    static std::optional<KodikWatchProgress> readEntry(const PreferencesStore& store, qint64 animeId,
                                                       QStringView scope);
    // The records of the history key, then of the older list key.
    static std::vector<KodikWatchProgress> historyEntries(const PreferencesStore& store, qint64 animeId,
                                                          QStringView scope);
    static std::optional<KodikWatchProgress> readLegacyEntry(const PreferencesStore& store, qint64 animeId);
    static std::vector<KodikWatchProgress> legacyHistoryEntries(const PreferencesStore& store, qint64 animeId);
    static QSet<qint64> legacySuppressedAnimeIds(const PreferencesStore& store, QStringView scope);
    static QSet<QString> suppressedSlots(const PreferencesStore& store, qint64 animeId, QStringView scope);
    // Title ids of the keys that start with one of `prefixes` (the first that
    // matches decides) followed by a title id of 1 or more.
    static std::set<qint64> animeIdsWithKeys(const PreferencesStore& store, const QStringList& prefixes);
    // Whether the guest scope holds a record of some title.
    static bool hasGuestKodikProgress(const PreferencesStore& store);
    // The mark of the user who took the guest copy over (guestCopyAdoptedBy).
    static QString guestAdoptedKey();

    // For callers inside the chain. An empty list removes the history; the
    // older list key goes in both cases.
    static Task<void> writeHistory(PreferencesStore& store, qint64 animeId, QString scope,
                                   std::vector<KodikWatchProgress> records);

    // One leading record per title of the current scope, newest first; at
    // most `limit` when it is 1 or more. Reads without queuing.
    Task<std::vector<KodikWatchProgress>> loadEntries(int limit);

    Task<void> saveProgress(ProgressUpdate update);
    Task<void> forgetEpisodeProgress(qint64 animeId, qint64 episode, std::optional<qint64> season);
    Task<void> clearTitleProgress(qint64 animeId);

    // Guest projection: each gives the number of changed records or keys.
    Task<qint64> adoptGuestProgress(qint64 userId);
    Task<qint64> projectToGuest(qint64 userId);
    Task<qint64> replaceGuestProjection(qint64 userId);

    // Steps for callers inside the chain.
    Task<qint64> mergeScope(PreferencesStore& store, QString target, QString source);
    Task<qint64> copyScopeToGuest(PreferencesStore& store, qint64 userId, QString scope);
    // Removes every key of the guest scope; the number removed.
    Task<qint64> removeGuestCopy(PreferencesStore& store);
    Task<void> clearTitleProgressIn(PreferencesStore& store, qint64 animeId, QString scope);
    // Folds the old unscoped records into `scope`, slot by slot: a record the
    // scope already has for a slot wins. The unscoped keys stay.
    Task<void> migrateLegacyKodikProgress(PreferencesStore& store, QString scope);

    // Announces a change; the dashboard is asked to refresh when `force` is
    // set or the last request this store sent is 5 s old.
    void notifyChanged(bool force = false);

private:
    KodikWatchProgressStore() = default;

    static std::vector<KodikWatchProgress> collectEntries(const PreferencesStore& store, QStringView scope,
                                                          int limit);
    void sendChange(bool force);
    Task<void> saveStep(PreferencesStore& store, QString scope, ProgressUpdate update);
    Task<void> forgetStep(PreferencesStore& store, QString scope, qint64 animeId, qint64 episode,
                          std::optional<qint64> season);
    Task<void> forgetIn(PreferencesStore& store, QString scope, qint64 animeId, qint64 episode,
                        std::optional<qint64> season);
    Task<void> clearStep(PreferencesStore& store, QString scope, qint64 animeId);

    qint64 lastRefreshRequestMs_ = 0;
};

}  // namespace quorvinel
