#pragma once

#include "core/async/task.h"
#include "core/json.h"
#include "core/prefs/preferences_store.h"
#include "core/progress/scoped_progress_store.h"
#include "core/recent/recently_viewed_entry.h"
#include "core/titles/anime_details.h"

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorvinel {

// What the internal player needs for "continue watching", per progress
// scope: the last titles viewed (at most 10 written, newest first), the
// position of every watched episode and the titles the user has finished
// (hidden from the list). The per-episode keys of the watch tab
// ("last_episode_", "last_position_", "episode_completed_" with the inner
// scope part) travel with this data through the guest projection.
//
// Episode progress map: keys "<title id>:<list index>", values
// {"position_seconds", "episode_index", "episode_title", "updated_at",
// "anime_title", "poster_url"}.
//
// Writing operations take the progress scope when they are called and run on
// the store's own chain, each inside one preferences batch
// (ScopedProgressStore).
//
// UI thread only.
class RecentlyViewedStore : public ScopedProgressStore {
    Q_OBJECT

public:
    static RecentlyViewedStore& instance();
    // Test seam: an empty chain.
    static void resetForTesting();
    // Gives the session the store's part of the sign-out.
    static void registerSessionHooks();

    static constexpr int kMaxWrittenEntries = 10;

    // One entry of the episode progress map.
    struct ProgressEntry {
        qint64 animeId = 0;
        qint64 index = 0;  // the episode's list index
        QString syncKey;   // "recent:<id>:<episode number, else index>"
        qint64 updatedAt = 0;
    };
    // The entry of a sync key that is furthest on.
    struct BestProgress {
        qint64 positionSeconds = 0;
        QString mapKey;
        qint64 updatedAt = 0;
    };
    // What writeEpisodeProgress kept.
    struct StoredPosition {
        qint64 positionSeconds = 0;
        qint64 updatedAt = 0;
    };

    static QString animeListKey(QStringView scope);
    static QString episodeProgressKey(QStringView scope);
    static QString completedAnimeIdsKey(QStringView scope);
    static QString legacySuppressedAnimeIdsKey(QStringView scope);

    // Reads; a broken stored text never fails them.
    static Json readJsonMap(const PreferencesStore& store, const QString& key);
    static QSet<qint64> readCompletedIds(const PreferencesStore& store, const QString& key);
    // Usable entries that are not finished, trailer episodes resolved,
    // newest first. Elements that cannot be read are skipped.
    static std::vector<RecentlyViewedEntry> readEntries(const PreferencesStore& store, const QString& completedKey,
                                                        const QString& listKey,
                                                        const std::optional<QSet<qint64>>& completedIds = {});
    // The JSON text of the first 10 entries.
    static QString encodeEntries(const std::vector<RecentlyViewedEntry>& entries);
    static std::optional<ProgressEntry> parseProgressEntry(const QString& key, const Json& value);
    // The text form of "position_seconds", else "positionSeconds"; 0 when
    // absent or not a whole number.
    static qint64 progressPosition(const Json& value);
    // Largest position, then latest time, then first in map order.
    static std::optional<BestProgress> bestProgressForSyncKey(const Json& progressMap, const QString& syncKey);
    // Whether the guest scope holds any recently viewed data or per-episode key.
    static bool hasGuestRecentlyViewed(const PreferencesStore& store);
    // The mark of the user who took the guest copy over (guestCopyAdoptedBy).
    static QString guestAdoptedKey();

    // For callers inside the chain. A position never moves back: a smaller
    // one leaves the stored value and gives it.
    static Task<StoredPosition> writeEpisodeProgress(PreferencesStore& store, qint64 animeId, QString title,
                                                     qint64 episodeListIndex, QString episodeTitle,
                                                     qint64 episodeNumber, qint64 positionSeconds,
                                                     QString posterUrl, QString progressKey);
    // Drops the title from a list and a progress map; true when either changed.
    static Task<bool> removeTitle(PreferencesStore& store, qint64 animeId, QString listKey, QString progressKey);

    // The entries of the current scope, newest first, with the legacy list
    // for a scope that still owns it; at most `limit` when it is 1 or more.
    // Reads without queuing.
    Task<std::vector<RecentlyViewedEntry>> loadEntries(int limit);

    // The internal player's record step: the position of an episode, and the
    // title first in the list.
    Task<void> recordEpisodePosition(AnimeDetails anime, qint64 episodeListIndex, qint64 episodeNumber,
                                     QString episodeTitle, qint64 positionSeconds);
    Task<void> clearTitleProgress(qint64 animeId);

    // Guest projection: each gives the number of changed entries or keys.
    Task<qint64> adoptGuestProgress(qint64 userId);
    Task<qint64> projectToGuest(qint64 userId);
    Task<qint64> replaceGuestProjection(qint64 userId);

    // Steps for callers inside the chain.
    Task<qint64> mergeScope(PreferencesStore& store, QString target, bool applyCompleted, QString source);
    Task<qint64> copyScopeToGuest(PreferencesStore& store, qint64 userId, QString scope);
    // Removes every key of the guest scope; the number removed.
    Task<qint64> removeGuestCopy(PreferencesStore& store);
    Task<bool> clearTitleProgressIn(PreferencesStore& store, qint64 animeId, QString scope);
    // Folds the old unscoped list and progress map into `scope`: the scope's
    // own entries win; the unscoped keys stay.
    Task<void> migrateLegacyRecentProgress(PreferencesStore& store, QString scope);

    // Announces a change and asks the dashboard to refresh, every time.
    void notifyChanged();

private:
    RecentlyViewedStore() = default;

    static std::vector<RecentlyViewedEntry> collectEntries(const PreferencesStore& store, QStringView scope,
                                                           int limit);
    void sendChange();
    Task<void> recordStep(PreferencesStore& store, QString scope, AnimeDetails anime, qint64 episodeListIndex,
                          qint64 episodeNumber, QString episodeTitle, qint64 positionSeconds);
    Task<void> clearStep(PreferencesStore& store, QString scope, qint64 animeId);
};

}  // namespace quorvinel
