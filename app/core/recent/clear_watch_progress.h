#pragma once

// Clearing everything remembered about watching one title: positions, the
// last episode, watched flags, the continue-watching entry and the offline
// positions of its episodes, in the signed-in user's scope and in the guest
// copy when it mirrors that user; the voice-over player starts the title
// over on its next opening. The voice-over records themselves are the
// voice-over store's to clear.

#include "core/async/task.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quorvinel {

class PreferencesStore;

// Whether `key` holds progress of `animeId` in `scope`: the scoped
// last-episode key (plain or "_continue"), the scoped position and watched
// keys of its episodes, and the unscoped offline twins of all three. The
// title id always ends at "_" or the key's end, so title 12 is not title 1.
bool clearWatchProgressKeyFilter(const QString& key, qint64 animeId, const QString& scope);

// Hides the unscoped keys of older versions for the title: each gets a twin
// in the user's scope set to 0 (false for watched flags), which readers take
// before falling back to the old key. The old keys stay.
Task<void> maskLegacyEpisodeKeys(PreferencesStore& store, qint64 animeId, qint64 userId);

// The stores the clearing reaches; tests replace them.
struct ClearWatchProgressSources {
    std::function<Task<void>(qint64 animeId)> clearRecentTitle;
    std::function<Task<QSet<qint64>>(qint64 animeId)> downloadedEpisodeIndexes;
    // The episode indexes of the title's offline progress entries.
    std::function<Task<QList<qint64>>(qint64 animeId)> offlineProgressIndexes;
    std::function<Task<void>(qint64 animeId, qint64 episodeIndex)> removeOfflineEpisodeProgress;

    static ClearWatchProgressSources defaults();
    static void setForTesting(std::optional<ClearWatchProgressSources> sources);
};

// Nothing for an id below 1. Each key goes by its own write, not in a batch;
// a refused write or a failure of the recently viewed store reaches the
// caller (what was removed stays removed). The offline sources are
// tolerated one by one.
Task<void> clearWatchProgressForAnime(qint64 animeId, qint64 episodeCount);

}  // namespace quorvinel
