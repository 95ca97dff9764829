#include "sync/device_sync_sources.h"

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/values/json_value_readers.h"

#include <QHash>

#include <algorithm>
#include <map>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;

// The unscoped keys of older versions.
const QString kLegacyRecentList = QStringLiteral("recent_viewed_anime_v1");
const QString kLegacyRecentProgress = QStringLiteral("recent_viewed_episode_progress_v1");
const QString kLegacyRecentCompleted = QStringLiteral("recent_viewed_completed_anime_ids_v1");
const QStringList kLegacyKodikPrefixes{QStringLiteral("kodik_watch_progress_entry_v1_"),
                                       QStringLiteral("kodik_watch_progress_history_v2_"),
                                       QStringLiteral("kodik_watch_progress_entries_v2_")};

// The key of a title's record without the title id: the prefix of the scope.
QString withoutTitleId(const QString& keyOfTitleZero) { return keyOfTitleZero.chopped(1); }

// Keeps one record per key: a later candidate replaces the kept one only when
// it is further on, or `replaceOnTie` and at least as new.
void keepFurthest(std::vector<Item>& kept, QHash<QString, size_t>& at, Item candidate, bool replaceOnTie) {
    const QString key = candidate.syncKey();
    const auto found = at.constFind(key);
    if (found == at.constEnd()) {
        at.insert(key, kept.size());
        kept.push_back(std::move(candidate));
        return;
    }
    Item& held = kept[*found];
    const bool further = candidate.positionSeconds > held.positionSeconds;
    const bool tie = candidate.positionSeconds == held.positionSeconds;
    if (further || (tie && (replaceOnTie ? candidate.updatedAtMs >= held.updatedAtMs
                                         : candidate.updatedAtMs > held.updatedAtMs))) {
        held = std::move(candidate);
    }
}

std::vector<Item> newestFirst(std::vector<Item> items) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.updatedAtMs > b.updatedAtMs; });
    return items;
}

Json optionalNumber(const std::optional<qint64>& value) { return value ? Json(*value) : Json(); }

Json kodikItemMap(const KodikWatchProgress& entry) {
    Json map = Json::object();
    map["kind"] = "kodik";
    map["anime_id"] = entry.animeId;
    map["title"] = entry.title.toStdString();
    map["poster_url"] = entry.posterUrl.toStdString();
    map["episode"] = entry.episode.value_or(0);
    map["episode_title"] = entry.episodeTitle.toStdString();
    map["season"] = optionalNumber(entry.season);
    map["translation_id"] = optionalNumber(entry.translationId);
    map["translation_title"] = entry.translationTitle.toStdString();
    map["position_seconds"] = entry.positionSeconds;
    map["duration_seconds"] = entry.durationSeconds;
    map["updated_at_ms"] = entry.timeMs();
    return map;
}

// The text of `key` in `value` unless it is empty, else `fallback`.
QString textOr(const Json& value, std::string_view key, const QString& fallback) {
    const QString text = readJsonString(jsonValueAt(value, key));
    return text.isEmpty() ? fallback : text;
}

Json numberOr(const Json& value, std::string_view key, qint64 fallback) {
    const Json& found = jsonValueAt(value, key);
    return found.is_null() ? Json(fallback) : found;
}

}  // namespace

std::vector<Item> collectKodikSyncItems(const PreferencesStore& store, QStringView scope, bool legacy) {
    QStringList prefixes = kLegacyKodikPrefixes;
    if (!legacy) {
        prefixes = {withoutTitleId(KodikWatchProgressStore::entryKey(0, scope)),
                    withoutTitleId(KodikWatchProgressStore::historyKey(0, scope)),
                    withoutTitleId(KodikWatchProgressStore::entriesKey(0, scope))};
    }
    std::vector<Item> kept;
    QHash<QString, size_t> at;
    for (const qint64 animeId : KodikWatchProgressStore::animeIdsWithKeys(store, prefixes)) {
        std::vector<KodikWatchProgress> entries = legacy ? KodikWatchProgressStore::legacyHistoryEntries(store, animeId)
                                                         : KodikWatchProgressStore::historyEntries(store, animeId, scope);
        const std::optional<KodikWatchProgress> leading = legacy ? KodikWatchProgressStore::readLegacyEntry(store, animeId)
                                                                 : KodikWatchProgressStore::readEntry(store, animeId, scope);
        if (leading) entries.push_back(*leading);
        for (const KodikWatchProgress& entry : entries) {
            if (!entry.keepsInHistory()) continue;
            if (std::optional<Item> item = Item::tryParse(kodikItemMap(entry), true)) {
                keepFurthest(kept, at, std::move(*item), true);
            }
        }
    }
    return newestFirst(std::move(kept));
}

std::vector<Item> collectRecentSyncItems(const PreferencesStore& store, QStringView scope, bool legacy) {
    const QString listKey = legacy ? kLegacyRecentList : RecentlyViewedStore::animeListKey(scope);
    const QString progressKey = legacy ? kLegacyRecentProgress : RecentlyViewedStore::episodeProgressKey(scope);
    const QString completedKey = legacy ? kLegacyRecentCompleted : RecentlyViewedStore::completedAnimeIdsKey(scope);
    const std::vector<RecentlyViewedEntry> list = RecentlyViewedStore::readEntries(store, completedKey, listKey);
    std::map<qint64, const RecentlyViewedEntry*> byTitle;
    for (const RecentlyViewedEntry& entry : list) byTitle.emplace(entry.postId, &entry);

    std::vector<Item> kept;
    QHash<QString, size_t> at;
    const auto offer = [&kept, &at](const Json& map) {
        if (std::optional<Item> item = Item::tryParse(map, true)) keepFurthest(kept, at, std::move(*item), false);
    };
    const Json progress = RecentlyViewedStore::readJsonMap(store, progressKey);
    for (const auto& [mapKey, value] : progress.items()) {
        const auto slot = RecentlyViewedStore::parseProgressEntry(QString::fromStdString(mapKey), value);
        if (!slot) continue;
        const auto titled = byTitle.find(slot->animeId);
        const RecentlyViewedEntry* entry = titled == byTitle.end() ? nullptr : titled->second;
        Json map = Json::object();
        map["kind"] = "recent";
        map["anime_id"] = slot->animeId;
        map["title"] = textOr(value, "anime_title", entry ? entry->title : QString()).toStdString();
        map["poster_url"] = textOr(value, "poster_url", entry ? entry->posterUrl : QString()).toStdString();
        map["episode"] = numberOr(value, "episode_index", entry ? entry->episodeIndex : 0);
        map["episode_array_index"] = slot->index;
        map["episode_title"] = textOr(value, "episode_title", entry ? entry->episodeTitle : QString()).toStdString();
        map["position_seconds"] = numberOr(value, "position_seconds", 0);
        map["duration_seconds"] = numberOr(value, "duration_seconds", 0);
        map["updated_at_ms"] = numberOr(value, "updated_at", entry ? entry->updatedAt : 0);
        offer(map);
    }
    for (const RecentlyViewedEntry& entry : list) {
        Json map = Json::object();
        map["kind"] = "recent";
        map["anime_id"] = entry.postId;
        map["title"] = entry.title.toStdString();
        map["poster_url"] = entry.posterUrl.toStdString();
        map["episode"] = entry.episodeIndex;
        map["episode_array_index"] = optionalNumber(entry.episodeArrayIndex);
        map["episode_title"] = entry.episodeTitle.toStdString();
        map["position_seconds"] = entry.positionSeconds;
        map["duration_seconds"] = 0;
        map["updated_at_ms"] = entry.updatedAt;
        offer(map);
    }
    return newestFirst(std::move(kept));
}

Task<std::vector<Item>> collectLocalSyncItems(QString scope) {
    // Both chains drain side by side; the reads then see their latest writes.
    Task<void> recentIdle = RecentlyViewedStore::instance().whenIdle();
    Task<void> kodikIdle = KodikWatchProgressStore::instance().whenIdle();
    co_await recentIdle;
    co_await kodikIdle;
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    std::vector<Item> all = collectRecentSyncItems(*store, scope);
    for (Item& item : collectKodikSyncItems(*store, scope)) all.push_back(std::move(item));
    co_return dedupeSyncItems(all);
}

Item storeNormalSyncItem(const Item& item) {
    Item out = item;
    if (item.kind == DeviceSyncProgressKind::Kodik) {
        out.episodeArrayIndex.reset();
        return out;
    }
    if (!out.episodeArrayIndex) out.episodeArrayIndex = std::max<qint64>(item.episode - 1, 0);
    out.season.reset();
    out.translationId.reset();
    out.translationTitle.clear();
    return out;
}

}  // namespace quorvinel
