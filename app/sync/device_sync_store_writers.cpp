#include "sync/device_sync_store_writers.h"

#include "core/prefs/preferences_store.h"
#include "core/progress/kodik_watch_progress_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/progress_scope.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_local_state.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;

// ---- recently viewed

QString recentKeyOfEntry(const RecentlyViewedEntry& entry) {
    const qint64 n = entry.episodeIndex >= 1 ? entry.episodeIndex : entry.episodeArrayIndex.value_or(0);
    return QStringLiteral("recent:%1:%2").arg(entry.postId).arg(n);
}

QString progressMapKey(qint64 animeId, qint64 index) { return QStringLiteral("%1:%2").arg(animeId).arg(index); }

QString positionKey(QStringView scope, qint64 animeId, qint64 index) {
    return QStringLiteral("last_position_") + innerScopePart(scope) + progressMapKey(animeId, index).replace(u':', u'_');
}

QString lastEpisodeKey(QStringView scope, qint64 animeId) {
    return QStringLiteral("last_episode_") + innerScopePart(scope) + QString::number(animeId);
}

QString nonEmptyOr(const QString& text, const QString& fallback) { return text.isEmpty() ? fallback : text; }

struct RecentWrite {
    std::map<qint64, RecentlyViewedEntry> listed;  // by title
    Json progress = Json::object();
    std::set<qint64> touched;
    std::vector<std::pair<qint64, qint64>> removedSlots;  // (title, list index)
    bool changed = false;

    // The progress entries without those `drop` names, remembering each one dropped.
    template <class Drop>
    void dropProgress(Drop drop) {
        Json kept = Json::object();
        for (const auto& [mapKey, value] : progress.items()) {
            const auto slot = RecentlyViewedStore::parseProgressEntry(QString::fromStdString(mapKey), value);
            if (slot && drop(QString::fromStdString(mapKey), *slot)) {
                touched.insert(slot->animeId);
                removedSlots.emplace_back(slot->animeId, slot->index);
                changed = true;
                continue;
            }
            kept[mapKey] = value;
        }
        progress = std::move(kept);
    }

    void applyDeletions(const DeviceSyncStoreWrite& write) {
        for (auto it = listed.begin(); it != listed.end();) {
            if (!deviceSyncDeletionRemoves(write, recentKeyOfEntry(it->second), it->second.updatedAt)) {
                ++it;
                continue;
            }
            touched.insert(it->first);
            if (it->second.episodeArrayIndex) removedSlots.emplace_back(it->first, *it->second.episodeArrayIndex);
            changed = true;
            it = listed.erase(it);
        }
        dropProgress([&write](const QString&, const RecentlyViewedStore::ProgressEntry& slot) {
            return deviceSyncDeletionRemoves(write, slot.syncKey, slot.updatedAt);
        });
    }

    // The list entry built from a written record replaces the title's when
    // it is further on.
    void offerListEntry(const Item& record, qint64 index, qint64 updatedAt) {
        const auto held = listed.find(record.animeId);
        RecentlyViewedEntry entry;
        entry.postId = record.animeId;
        entry.title = nonEmptyOr(record.title, held != listed.end() ? held->second.title : QString());
        entry.posterUrl = nonEmptyOr(record.posterUrl, held != listed.end() ? held->second.posterUrl : QString());
        entry.episodeIndex = record.episode;
        entry.episodeTitle = record.episodeTitle;
        entry.updatedAt = updatedAt;
        entry.positionSeconds = record.positionSeconds;
        entry.episodeArrayIndex = index;
        if (held == listed.end()) {
            listed.emplace(record.animeId, std::move(entry));
        } else if (entry.compareProgress(held->second) > 0) {
            entry.animeCache = held->second.animeCache;
            held->second = std::move(entry);
        }
    }

    // One list entry per title from the progress entries: the one furthest on.
    std::map<qint64, RecentlyViewedEntry> rebuiltList() const {
        std::map<qint64, RecentlyViewedEntry> rebuilt;
        for (const auto& [mapKey, value] : progress.items()) {
            const auto slot = RecentlyViewedStore::parseProgressEntry(QString::fromStdString(mapKey), value);
            if (!slot) continue;
            const auto held = listed.find(slot->animeId);
            const RecentlyViewedEntry* old = held == listed.end() ? nullptr : &held->second;
            RecentlyViewedEntry entry;
            entry.postId = slot->animeId;
            entry.title = nonEmptyOr(readJsonString(jsonValueAt(value, "anime_title")), old ? old->title : QString());
            entry.posterUrl = nonEmptyOr(readJsonString(jsonValueAt(value, "poster_url")), old ? old->posterUrl : QString());
            entry.episodeIndex = parseIntOrZero(jsonValueAt(value, "episode_index"));
            entry.episodeTitle = readJsonString(jsonValueAt(value, "episode_title"));
            entry.positionSeconds = RecentlyViewedStore::progressPosition(value);
            entry.updatedAt = slot->updatedAt;
            entry.episodeArrayIndex = slot->index;
            if (old) entry.animeCache = old->animeCache;
            const auto [at, fresh] = rebuilt.emplace(slot->animeId, entry);
            if (!fresh) at->second = RecentlyViewedEntry::furthest(at->second, entry);
        }
        return rebuilt;
    }
};

void applyRecentRecord(RecentWrite& state, const DeviceSyncStoreWrite& write, const Item& record,
                       std::vector<std::pair<QString, qint64>>& positions, QStringView scope) {
    state.touched.insert(record.animeId);
    const qint64 index = record.episodeArrayIndex ? *record.episodeArrayIndex : std::max<qint64>(record.episode - 1, 0);
    const QString key = record.syncKey();
    if (deviceSyncKeepsLocal(write, key)) return;
    const bool forced = write.forcedKeys.contains(key);
    const auto best = RecentlyViewedStore::bestProgressForSyncKey(state.progress, key);
    if (!best && deviceSyncRemovedMeanwhile(write, key)) return;
    if (!forced && best &&
        (best->positionSeconds > record.positionSeconds ||
         (best->positionSeconds == record.positionSeconds && best->updatedAt > record.updatedAtMs))) {
        const QString kept = best->mapKey;
        state.dropProgress([&key, &kept](const QString& mapKey, const RecentlyViewedStore::ProgressEntry& slot) {
            return slot.syncKey == key && mapKey != kept;
        });
        return;
    }
    const QString slotKey = progressMapKey(record.animeId, index);
    if (record.episode < 1) {
        // A record of a list index only (from old per-episode keys) must not
        // overwrite the numbered episode that holds its slot: that episode's
        // key would be lost here and then deleted on the account.
        const std::string slot = slotKey.toStdString();
        if (state.progress.contains(slot) && parseIntOrZero(jsonValueAt(state.progress[slot], "episode_index")) >= 1) {
            return;
        }
    }
    state.dropProgress([&key](const QString&, const RecentlyViewedStore::ProgressEntry& slot) { return slot.syncKey == key; });
    const qint64 updatedAt = std::max(record.updatedAtMs, best ? best->updatedAt : 0);
    Json value = Json::object();
    value["position_seconds"] = record.positionSeconds;
    value["duration_seconds"] = record.durationSeconds;
    value["episode_index"] = record.episode;
    value["episode_title"] = record.episodeTitle.toStdString();
    value["updated_at"] = updatedAt;
    value["anime_title"] = record.title.toStdString();
    value["poster_url"] = record.posterUrl.toStdString();
    state.progress[slotKey.toStdString()] = std::move(value);
    positions.emplace_back(positionKey(scope, record.animeId, index), record.positionSeconds);
    state.offerListEntry(record, index, updatedAt);
    state.changed = true;
}

// ---- Kodik

QString kodikSlotOf(const KodikWatchProgress& entry) {
    const qint64 episode = entry.episode.value_or(0);
    return QStringLiteral("kodik:%1:%2:%3").arg(entry.animeId).arg(entry.season.value_or(0)).arg(episode >= 1 ? episode : 0);
}

std::optional<qint64> kodikTitleOfKey(const QString& key) {
    const QStringList parts = key.split(u':');
    if (parts.size() != 4 || parts[0] != QLatin1String("kodik")) return std::nullopt;
    const std::optional<qint64> id = parseIntegerText(parts[1]);
    if (!id || *id < 1) return std::nullopt;
    return id;
}

SyncKeySet deletionKeysOf(const DeviceSyncStoreWrite& write) {
    SyncKeySet keys = write.deletedKeys;
    for (const auto& entry : write.deletionTimes) keys.insert(entry.first);
    return keys;
}

// The page storage of the old leading entry belongs to the same place of the
// same voice-over only.
bool sharesPlayerState(const KodikWatchProgress& a, const KodikWatchProgress& b) {
    const bool seasonFits = a.season.value_or(0) < 1 || b.season.value_or(0) < 1 || a.season == b.season;
    return a.episode.value_or(0) == b.episode.value_or(0) && a.translationId.value_or(0) == b.translationId.value_or(0) &&
           seasonFits;
}

KodikWatchProgress kodikEntryOf(const Item& record, const std::optional<KodikWatchProgress>& local) {
    KodikWatchProgress entry;
    entry.animeId = record.animeId;
    entry.positionSeconds = record.positionSeconds;
    entry.durationSeconds = record.durationSeconds;
    if (record.episode >= 1) entry.episode = record.episode;
    entry.season = record.season;
    entry.translationId = record.translationId;
    entry.translationTitle = record.translationTitle;
    entry.episodeTitle = record.episodeTitle;
    entry.title = record.title;
    entry.posterUrl = record.posterUrl;
    entry.updatedAtMs = record.updatedAtMs;
    entry.updatedAt = record.updatedAtMs / 1000;
    if (!local) return entry;
    entry.title = nonEmptyOr(entry.title, local->title);
    entry.episodeTitle = nonEmptyOr(entry.episodeTitle, local->episodeTitle);
    entry.posterUrl = nonEmptyOr(entry.posterUrl, local->posterUrl);
    if (local->translationId.value_or(0) == record.translationId.value_or(0)) {
        entry.iframeUrl = local->iframeUrl;
        entry.screenshotUrl = local->screenshotUrl;
        entry.sourceKodikUrl = local->sourceKodikUrl;
        entry.translationTitle = nonEmptyOr(entry.translationTitle, local->translationTitle);
        entry.windowsStorageSnapshot = local->windowsStorageSnapshot;
    }
    return entry;
}

// Applies the deletions and records to one title's slotMap; true when any changed.
bool applyKodikTitle(SyncOrderedMap<KodikWatchProgress>& slotMap, qint64 animeId, const DeviceSyncStoreWrite& write,
                     const SyncKeySet& deletionKeys) {
    bool changed = false;
    for (const QString& key : deletionKeys.values()) {
        const KodikWatchProgress* held = slotMap.find(key);
        if (held && deviceSyncDeletionRemoves(write, key, held->timeMs())) changed = slotMap.remove(key) || changed;
    }
    for (const Item& record : write.records) {
        if (record.kind != DeviceSyncProgressKind::Kodik || record.animeId != animeId || record.updatedAtMs < 1) continue;
        const QString key = record.syncKey();
        if (deviceSyncKeepsLocal(write, key)) continue;
        const bool forced = write.forcedKeys.contains(key);
        const std::optional<KodikWatchProgress> local = slotMap.value(key);
        if (!local && deviceSyncRemovedMeanwhile(write, key)) continue;
        if (!forced && local && local->positionSeconds >= record.positionSeconds && local->timeMs() > record.updatedAtMs) {
            continue;
        }
        const KodikWatchProgress incoming = kodikEntryOf(record, local);
        slotMap.insert(key, !forced && local ? local->mergeWith(incoming) : incoming);
        changed = true;
    }
    return changed;
}

Task<void> writeKodikTitle(PreferencesStore& store, QString scope, qint64 animeId,
                           std::optional<KodikWatchProgress> leading, SyncOrderedMap<KodikWatchProgress> slotMap) {
    std::vector<KodikWatchProgress> history;
    for (const auto& entry : slotMap) history.push_back(entry.second);
    std::stable_sort(history.begin(), history.end(),
                     [](const KodikWatchProgress& a, const KodikWatchProgress& b) { return a.timeMs() > b.timeMs(); });
    std::optional<KodikWatchProgress> lead;
    for (const KodikWatchProgress& entry : history) {
        if (!lead || entry.compareProgress(*lead) > 0) lead = entry;
    }
    for (KodikWatchProgress& entry : history) entry.windowsStorageSnapshot.clear();
    co_await KodikWatchProgressStore::writeHistory(store, animeId, scope, history);

    const QString entryKey = KodikWatchProgressStore::entryKey(animeId, scope);
    if (lead) {
        lead->windowsStorageSnapshot =
            leading && sharesPlayerState(*leading, *lead) ? leading->windowsStorageSnapshot : QString();
        co_await putSyncString(store, entryKey, dumpJsonText(lead->toJson()));
    } else if (!leading || leading->episode || leading->positionSeconds > 2) {
        // A bare start entry without episode stays as it is.
        co_await removeSyncKey(store, entryKey);
    }
}

}  // namespace

bool deviceSyncKeepsLocal(const DeviceSyncStoreWrite& write, const QString& key) {
    return write.changedKeys.contains(key) && !write.forcedKeys.contains(key);
}

bool deviceSyncRemovedMeanwhile(const DeviceSyncStoreWrite& write, const QString& key) {
    return write.heldKeys.contains(key) && !write.deletedKeys.contains(key) && !write.deletionTimes.contains(key);
}

bool deviceSyncDeletionRemoves(const DeviceSyncStoreWrite& write, const QString& key, qint64 entryTimeMs) {
    if (!write.deletedKeys.contains(key) && !write.deletionTimes.contains(key)) return false;
    if (deviceSyncKeepsLocal(write, key)) return false;
    if (write.forcedKeys.contains(key)) return true;
    return write.deletionTimes.value(key).value_or(0) >= entryTimeMs;
}

Task<void> writeSyncRecordsToRecentStore(PreferencesStore& store, QString scope, DeviceSyncStoreWrite write) {
    const QString listKey = RecentlyViewedStore::animeListKey(scope);
    const QString progressKey = RecentlyViewedStore::episodeProgressKey(scope);
    RecentWrite state;
    for (RecentlyViewedEntry& entry :
         RecentlyViewedStore::readEntries(store, RecentlyViewedStore::completedAnimeIdsKey(scope), listKey)) {
        state.listed.emplace(entry.postId, std::move(entry));
    }
    state.progress = RecentlyViewedStore::readJsonMap(store, progressKey);
    if (!write.deletedKeys.isEmpty() || !write.deletionTimes.isEmpty()) state.applyDeletions(write);
    std::vector<std::pair<QString, qint64>> positions;
    for (const Item& record : write.records) {
        if (record.kind == DeviceSyncProgressKind::Recent && record.animeId >= 1) {
            applyRecentRecord(state, write, record, positions, scope);
        }
    }
    if (!state.changed) co_return;

    const std::map<qint64, RecentlyViewedEntry> rebuilt = state.rebuiltList();
    std::vector<RecentlyViewedEntry> list;
    for (const auto& entry : rebuilt) {
        if (!entry.second.title.isEmpty()) list.push_back(entry.second);
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const RecentlyViewedEntry& a, const RecentlyViewedEntry& b) { return a.updatedAt > b.updatedAt; });
    if (state.progress.empty()) {
        co_await removeSyncKey(store, progressKey);
    } else {
        co_await putSyncString(store, progressKey, dumpJsonText(state.progress));
    }
    if (list.empty()) {
        co_await removeSyncKey(store, listKey);
    } else {
        co_await putSyncString(store, listKey, RecentlyViewedStore::encodeEntries(list));
    }
    for (const auto& [key, position] : positions) co_await putSyncInt(store, key, position);
    for (const auto& [animeId, index] : state.removedSlots) {
        if (!state.progress.contains(progressMapKey(animeId, index).toStdString())) {
            co_await removeSyncKey(store, positionKey(scope, animeId, index));
        }
    }
    for (const qint64 animeId : state.touched) {
        const QString episodeKey = lastEpisodeKey(scope, animeId);
        const QString continueKey = episodeKey + QStringLiteral("_continue");
        const auto entry = rebuilt.find(animeId);
        if (entry != rebuilt.end() && entry->second.episodeArrayIndex) {
            co_await putSyncInt(store, episodeKey, *entry->second.episodeArrayIndex);
            co_await putSyncInt(store, continueKey, *entry->second.episodeArrayIndex);
        } else {
            co_await removeSyncKey(store, episodeKey);
            co_await removeSyncKey(store, continueKey);
        }
    }
    RecentlyViewedStore::instance().notifyChanged();
}

Task<void> writeSyncRecordsToKodikStore(PreferencesStore& store, QString scope, DeviceSyncStoreWrite write) {
    const SyncKeySet deletionKeys = deletionKeysOf(write);
    std::set<qint64> titles;
    for (const Item& record : write.records) {
        if (record.kind == DeviceSyncProgressKind::Kodik && record.animeId >= 1) titles.insert(record.animeId);
    }
    for (const QString& key : deletionKeys.values()) {
        if (const std::optional<qint64> id = kodikTitleOfKey(key)) titles.insert(*id);
    }
    bool anyChange = false;
    for (const qint64 animeId : titles) {
        const std::optional<KodikWatchProgress> leading = KodikWatchProgressStore::readEntry(store, animeId, scope);
        SyncOrderedMap<KodikWatchProgress> slotMap;
        const auto join = [&slotMap](const KodikWatchProgress& entry) {
            const QString key = kodikSlotOf(entry);
            const KodikWatchProgress* held = slotMap.find(key);
            slotMap.insert(key, held ? held->mergeWith(entry) : entry);
        };
        for (const KodikWatchProgress& entry : KodikWatchProgressStore::historyEntries(store, animeId, scope)) join(entry);
        if (leading && (leading->episode || leading->positionSeconds > 2)) join(*leading);
        if (!applyKodikTitle(slotMap, animeId, write, deletionKeys)) continue;
        anyChange = true;
        co_await writeKodikTitle(store, scope, animeId, leading, std::move(slotMap));
    }
    if (anyChange) KodikWatchProgressStore::instance().notifyChanged(true);
}

Task<void> applySyncRecordsToRecentStore(DeviceSyncStoreWrite write, QString scope) {
    return RecentlyViewedStore::instance().runExclusive(
        [write = std::move(write), scope = std::move(scope)](PreferencesStore& store) {
            return writeSyncRecordsToRecentStore(store, scope, write);
        });
}

Task<void> applySyncRecordsToKodikStore(DeviceSyncStoreWrite write, QString scope) {
    return KodikWatchProgressStore::instance().runExclusive(
        [write = std::move(write), scope = std::move(scope)](PreferencesStore& store) {
            return writeSyncRecordsToKodikStore(store, scope, write);
        });
}

}  // namespace quorvinel
