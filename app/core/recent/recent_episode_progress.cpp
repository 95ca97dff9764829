#include "core/recent/recent_episode_progress.h"

#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"

namespace quorvinel {
namespace {

const QString kLegacyProgressKey = QStringLiteral("recent_viewed_episode_progress_v1");

}  // namespace

std::optional<qint64> readRecentEpisodeProgressSeconds(const PreferencesStore& store, qint64 animeId, int index) {
    if (animeId < 1 || index < 0) return std::nullopt;
    const QString scope = currentProgressScope();
    const std::string key = QStringLiteral("%1:%2").arg(animeId).arg(index).toStdString();
    const Json scoped = RecentlyViewedStore::readJsonMap(store, RecentlyViewedStore::episodeProgressKey(scope));
    Json entry = scoped.is_object() && scoped.contains(key) ? scoped[key] : Json();
    if (!entry.is_object() &&
        !RecentlyViewedStore::readCompletedIds(store, RecentlyViewedStore::legacySuppressedAnimeIdsKey(scope))
             .contains(animeId) &&
        ownsLegacyProgress(store, scope)) {
        const Json legacy = RecentlyViewedStore::readJsonMap(store, kLegacyProgressKey);
        entry = legacy.is_object() && legacy.contains(key) ? legacy[key] : Json();
    }
    if (!entry.is_object()) return std::nullopt;
    const qint64 value = RecentlyViewedStore::progressPosition(entry);
    return value > 0 ? value : 0;
}

Task<std::optional<qint64>> readRecentEpisodeProgressSeconds(qint64 animeId, int index) {
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_return readRecentEpisodeProgressSeconds(*store, animeId, index);
}

int episodeIndexForEntry(const AnimeDetails& title, const RecentlyViewedEntry& entry) {
    EpisodeTarget target;
    if (entry.episodeArrayIndex) target.episodeArrayIndex = int(*entry.episodeArrayIndex);
    target.episodeTitle = entry.episodeTitle;
    target.episodeNumber = int(entry.episodeIndex);
    return title.indexOfEpisode(target);
}

Task<std::optional<qint64>> resumePositionFor(AnimeDetails title, RecentlyViewedEntry entry) {
    const int index = episodeIndexForEntry(title, entry);
    const std::optional<qint64> recorded = co_await readRecentEpisodeProgressSeconds(title.id(), index);
    if (recorded && *recorded > 0) co_return *recorded;
    if (entry.positionSeconds >= 1) co_return entry.positionSeconds;
    co_return std::nullopt;
}

}  // namespace quorvinel
