#include "player/kodik/kodik_resume_entry.h"

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/session/progress_scope.h"

namespace quorvinel {

Task<std::optional<KodikWatchProgress>> loadKodikResumeEntry(qint64 animeId, bool requirePosition) {
    if (animeId <= 0) co_return std::nullopt;
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    const QString scope = currentProgressScope();
    std::optional<KodikWatchProgress> entry = KodikWatchProgressStore::readEntry(*store, animeId, scope);
    if (!entry && ownsLegacyProgress(*store, scope) &&
        !KodikWatchProgressStore::legacySuppressedAnimeIds(*store, scope).contains(animeId)) {
        std::optional<KodikWatchProgress> legacy = KodikWatchProgressStore::readLegacyEntry(*store, animeId);
        if (legacy && !legacy->isSuppressedBy(KodikWatchProgressStore::suppressedSlots(*store, animeId, scope))) {
            entry = std::move(legacy);
        }
    }
    if (entry && (!requirePosition || entry->positionSeconds > 2)) co_return entry;
    co_return std::nullopt;
}

Task<std::optional<KodikWatchProgress>> readLatestTitleProgress(qint64 animeId) {
    return loadKodikResumeEntry(animeId, false);
}

}  // namespace quorvinel
