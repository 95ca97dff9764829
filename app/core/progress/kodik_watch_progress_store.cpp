#include "core/progress/kodik_watch_progress_store.h"

#include "core/errors.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/service_reset.h"
#include "core/session/progress_scope.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvinel {
namespace {

const QString kEntryPrefix = QStringLiteral("kodik_watch_progress_entry_v1_");
const QString kHistoryPrefix = QStringLiteral("kodik_watch_progress_history_v2_");
const QString kEntriesPrefix = QStringLiteral("kodik_watch_progress_entries_v2_");
const QString kSuppressedMediaPrefix = QStringLiteral("kodik_watch_progress_legacy_suppressed_media_v1_");
const QString kSuppressedAnimeIdsKey = QStringLiteral("kodik_watch_progress_legacy_suppressed_anime_ids_v1");
const QString kGuestScope = QString::fromLatin1(kGuestProgressScope);

// The text under `key`; none when absent or of another type.
std::optional<QString> storedText(const PreferencesStore& store, const QString& key) {
    const std::optional<PreferenceValue> value = store.get(key);
    if (!value) return std::nullopt;
    if (const QString* text = value->asString()) return *text;
    return std::nullopt;
}

std::optional<qint64> titleIdAfter(const QString& key, const QString& prefix) {
    const std::optional<qint64> id = parseIntegerText(QStringView(key).mid(prefix.size()));
    if (!id || *id < 1) return std::nullopt;
    return id;
}

// The records of a history text in any of its three shapes: {"entries": [...]},
// another object whose values are records, or a bare list. A record that
// cannot be read is skipped and the rest still count: stopping there would
// hide every later record, and the next write would drop them for good.
void readHistoryText(const PreferencesStore& store, const QString& key, qint64 animeId,
                     std::vector<KodikWatchProgress>& out) {
    const std::optional<QString> text = storedText(store, key);
    if (!text || trimmedText(*text).isEmpty()) return;
    Json decoded;
    try {
        decoded = parseJson(*text);
    } catch (const FormatException&) {
        return;
    }
    std::vector<const Json*> elements;
    if (decoded.is_object()) {
        const auto entries = decoded.find("entries");
        if (entries != decoded.end() && entries->is_array()) {
            for (const Json& element : *entries) elements.push_back(&element);
        } else {
            for (const auto& [name, element] : decoded.items()) elements.push_back(&element);
        }
    } else if (decoded.is_array()) {
        for (const Json& element : decoded) elements.push_back(&element);
    }
    for (const Json* element : elements) {
        if (!element->is_object()) continue;
        try {
            std::optional<KodikWatchProgress> record = KodikWatchProgress::fromJson(*element);
            if (record && record->animeId == animeId) out.push_back(std::move(*record));
        } catch (const FormatException&) {
        }
    }
}

std::optional<KodikWatchProgress> readRecordText(const PreferencesStore& store, const QString& key) {
    const std::optional<QString> text = storedText(store, key);
    if (!text || trimmedText(*text).isEmpty()) return std::nullopt;
    try {
        const Json decoded = parseJson(*text);
        if (!decoded.is_object()) return std::nullopt;
        return KodikWatchProgress::fromJson(decoded);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

// Same episode; a season missing on either side matches any season.
bool isOfEpisode(const KodikWatchProgress& record, std::optional<qint64> episode, std::optional<qint64> season) {
    if (record.episode != episode) return false;
    return !record.season || !season || *record.season == *season;
}

void sortNewestFirst(std::vector<KodikWatchProgress>& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const KodikWatchProgress& a, const KodikWatchProgress& b) { return a.timeMs() > b.timeMs(); });
}

// Records by slot key, in the order the slots were first filled.
class SlotMap {
public:
    // Merges `record` into its slot; true when the slot's JSON changed.
    bool put(const KodikWatchProgress& record) {
        const QString slot = record.slotKey();
        const auto found = index_.constFind(slot);
        if (found == index_.constEnd()) {
            index_.insert(slot, records_.size());
            records_.push_back(record);
            return true;
        }
        KodikWatchProgress& held = records_[*found];
        KodikWatchProgress merged = held.mergeWith(record);
        const bool changed = dumpJson(held.toJson()) != dumpJson(merged.toJson());
        held = std::move(merged);
        return changed;
    }
    bool empty() const { return records_.empty(); }
    const std::vector<KodikWatchProgress>& records() const { return records_; }
    const KodikWatchProgress& furthest() const {
        const KodikWatchProgress* best = &records_.front();
        for (const KodikWatchProgress& record : records_) best = &KodikWatchProgress::furthest(*best, record);
        return *best;
    }

private:
    std::vector<KodikWatchProgress> records_;
    QHash<QString, qsizetype> index_;
};

const KodikWatchProgress& furthestOf(const std::vector<KodikWatchProgress>& records) {
    const KodikWatchProgress* best = &records.front();
    for (const KodikWatchProgress& record : records) best = &KodikWatchProgress::furthest(*best, record);
    return *best;
}

qint64 clampSeconds(double seconds) {
    if (std::isnan(seconds)) return 0;
    return qint64(std::clamp(seconds, 0.0, double(KodikWatchProgress::kMaxSeconds)));
}

std::optional<qint64> positiveOrNone(std::optional<qint64> value) {
    return value && *value >= 1 ? value : std::nullopt;
}

QString firstNonBlank(std::initializer_list<QString> texts) {
    for (const QString& text : texts) {
        if (!trimmedText(text).isEmpty()) return text;
    }
    return {};
}

const ServiceReset storeReset([] { KodikWatchProgressStore::resetForTesting(); });

const StartRoutineRegistration hooksRoutine{{QStringLiteral("KodikWatchProgressStore.registerSessionHooks"),
                                             StartPhase::BeforeFirstFrame, 0, [] {
                                                 KodikWatchProgressStore::registerSessionHooks();
                                                 return Task<void>::ready();
                                             }}};

}  // namespace

KodikWatchProgressStore& KodikWatchProgressStore::instance() {
    static KodikWatchProgressStore* store = new KodikWatchProgressStore();
    return *store;
}

void KodikWatchProgressStore::resetForTesting() {
    KodikWatchProgressStore& store = instance();
    store.resetChainForTesting();
    store.lastRefreshRequestMs_ = 0;
}

void KodikWatchProgressStore::registerSessionHooks() {
    UserSession::instance().setGuestProjectionHook(
        ProgressStoreKind::kodikWatchProgress,
        {[](qint64 userId) { return instance().replaceGuestProjection(userId); },
         [](qint64 userId) { return instance().projectToGuest(userId); }});
}

// ---- keys

QString KodikWatchProgressStore::entryKey(qint64 animeId, QStringView scope) {
    return kEntryPrefix + innerScopePart(scope) + QString::number(animeId);
}

QString KodikWatchProgressStore::historyKey(qint64 animeId, QStringView scope) {
    return kHistoryPrefix + innerScopePart(scope) + QString::number(animeId);
}

QString KodikWatchProgressStore::entriesKey(qint64 animeId, QStringView scope) {
    return kEntriesPrefix + innerScopePart(scope) + QString::number(animeId);
}

QString KodikWatchProgressStore::legacySuppressedMediaKey(qint64 animeId, QStringView scope) {
    return kSuppressedMediaPrefix + innerScopePart(scope) + QString::number(animeId);
}

QString KodikWatchProgressStore::legacySuppressedAnimeIdsKey(QStringView scope) {
    return kSuppressedAnimeIdsKey + suffixScopePart(scope);
}

// ---- reads

std::optional<KodikWatchProgress> KodikWatchProgressStore::readEntry(const PreferencesStore& store, qint64 animeId,
                                                                     QStringView scope) {
    return readRecordText(store, entryKey(animeId, scope));
}

std::vector<KodikWatchProgress> KodikWatchProgressStore::historyEntries(const PreferencesStore& store, qint64 animeId,
                                                                        QStringView scope) {
    std::vector<KodikWatchProgress> records;
    readHistoryText(store, historyKey(animeId, scope), animeId, records);
    readHistoryText(store, entriesKey(animeId, scope), animeId, records);
    return records;
}

std::optional<KodikWatchProgress> KodikWatchProgressStore::readLegacyEntry(const PreferencesStore& store,
                                                                           qint64 animeId) {
    return readRecordText(store, kEntryPrefix + QString::number(animeId));
}

std::vector<KodikWatchProgress> KodikWatchProgressStore::legacyHistoryEntries(const PreferencesStore& store,
                                                                              qint64 animeId) {
    std::vector<KodikWatchProgress> records;
    readHistoryText(store, kHistoryPrefix + QString::number(animeId), animeId, records);
    readHistoryText(store, kEntriesPrefix + QString::number(animeId), animeId, records);
    return records;
}

QSet<qint64> KodikWatchProgressStore::legacySuppressedAnimeIds(const PreferencesStore& store, QStringView scope) {
    QSet<qint64> ids;
    for (const QString& text : storedProgressTextList(store, legacySuppressedAnimeIdsKey(scope))) {
        const std::optional<qint64> id = parseIntegerText(text);
        if (id && *id >= 1) ids.insert(*id);
    }
    return ids;
}

QSet<QString> KodikWatchProgressStore::suppressedSlots(const PreferencesStore& store, qint64 animeId,
                                                       QStringView scope) {
    const QStringList slotTexts = storedProgressTextList(store, legacySuppressedMediaKey(animeId, scope));
    return QSet<QString>(slotTexts.begin(), slotTexts.end());
}

std::set<qint64> KodikWatchProgressStore::animeIdsWithKeys(const PreferencesStore& store,
                                                           const QStringList& prefixes) {
    std::set<qint64> ids;
    for (const QString& key : store.getKeys()) {
        for (const QString& prefix : prefixes) {
            if (!key.startsWith(prefix)) continue;
            if (const std::optional<qint64> id = titleIdAfter(key, prefix)) ids.insert(*id);
            break;
        }
    }
    return ids;
}

QString KodikWatchProgressStore::guestAdoptedKey() { return QStringLiteral("kodik_watch_progress_guest_adopted_by_v1"); }

bool KodikWatchProgressStore::hasGuestKodikProgress(const PreferencesStore& store) {
    const QString guestInner = innerScopePart(kGuestScope);
    return !animeIdsWithKeys(store, {kEntryPrefix + guestInner, kHistoryPrefix + guestInner, kEntriesPrefix + guestInner})
                .empty();
}

Task<void> KodikWatchProgressStore::writeHistory(PreferencesStore& store, qint64 animeId, QString scope,
                                                 std::vector<KodikWatchProgress> records) {
    if (records.empty()) {
        co_await store.remove(historyKey(animeId, scope));
    } else {
        Json entries = Json::array();
        for (const KodikWatchProgress& record : records) entries.push_back(record.toJson());
        Json history = Json::object();
        history["version"] = 2;
        history["entries"] = std::move(entries);
        co_await store.setString(historyKey(animeId, scope), dumpJsonText(history));
    }
    co_await store.remove(entriesKey(animeId, scope));
}

// ---- listing

Task<std::vector<KodikWatchProgress>> KodikWatchProgressStore::loadEntries(int limit) {
    const QString scope = currentProgressScope();
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_return collectEntries(*store, scope, limit);
}

std::vector<KodikWatchProgress> KodikWatchProgressStore::collectEntries(const PreferencesStore& store,
                                                                        QStringView scope, int limit) {
    const QSet<qint64> suppressedIds = legacySuppressedAnimeIds(store, scope);
    std::map<qint64, KodikWatchProgress> leading;
    const auto feed = [&leading](const KodikWatchProgress& candidate) {
        if (candidate.animeId < 1 || !candidate.keepsInHistory()) return;
        const auto held = leading.find(candidate.animeId);
        if (held == leading.end()) {
            leading.emplace(candidate.animeId, candidate);
        } else {
            held->second = KodikWatchProgress::pickLeading(held->second, candidate);
        }
    };

    const QString inner = innerScopePart(scope);
    const QString historyPrefix = kHistoryPrefix + inner;
    const QString entriesPrefix = kEntriesPrefix + inner;
    const QString entryPrefix = kEntryPrefix + inner;
    std::set<qint64> historyIds;
    std::set<qint64> entryIds;
    for (const QString& key : store.getKeys()) {
        std::optional<qint64> id;
        if (key.startsWith(historyPrefix)) {
            if ((id = titleIdAfter(key, historyPrefix))) historyIds.insert(*id);
        } else if (key.startsWith(entriesPrefix)) {
            if ((id = titleIdAfter(key, entriesPrefix))) historyIds.insert(*id);
        } else if (key.startsWith(entryPrefix)) {
            if ((id = titleIdAfter(key, entryPrefix))) entryIds.insert(*id);
        }
    }
    for (qint64 id : historyIds) {
        for (const KodikWatchProgress& record : historyEntries(store, id, scope)) feed(record);
    }
    for (qint64 id : entryIds) {
        if (const std::optional<KodikWatchProgress> record = readEntry(store, id, scope)) feed(*record);
    }

    if (ownsLegacyProgress(store, scope)) {
        for (qint64 id : animeIdsWithKeys(store, {kEntryPrefix, kHistoryPrefix, kEntriesPrefix})) {
            if (suppressedIds.contains(id) || leading.count(id)) continue;
            const QSet<QString> hidden = suppressedSlots(store, id, scope);
            for (const KodikWatchProgress& record : legacyHistoryEntries(store, id)) {
                if (!record.isSuppressedBy(hidden)) feed(record);
            }
            if (const std::optional<KodikWatchProgress> record = readLegacyEntry(store, id)) {
                if (!record->isSuppressedBy(hidden)) feed(*record);
            }
        }
    }

    std::vector<KodikWatchProgress> records;
    records.reserve(leading.size());
    for (auto& [id, record] : leading) records.push_back(std::move(record));
    sortNewestFirst(records);
    if (limit >= 1 && size_t(limit) < records.size()) records.resize(size_t(limit));
    return records;
}

// ---- saving and forgetting

Task<void> KodikWatchProgressStore::saveProgress(ProgressUpdate update) {
    return runExclusive([this, scope = currentProgressScope(), update](PreferencesStore& store) {
        return saveStep(store, scope, update);
    });
}

Task<void> KodikWatchProgressStore::saveStep(PreferencesStore& store, QString scope, ProgressUpdate update) {
    const qint64 animeId = update.animeId;
    if (animeId < 1) co_return;
    const std::optional<qint64> episode = positiveOrNone(update.episode);
    const std::optional<qint64> season = positiveOrNone(update.season);
    const std::optional<qint64> translationId = positiveOrNone(update.translationId);
    const QString translationTitle = trimmedText(update.translationTitle);
    const QString snapshot = KodikWatchProgress::readSnapshot(toJson(update.storageSnapshot));

    const std::vector<KodikWatchProgress> history = historyEntries(store, animeId, scope);
    const std::optional<KodikWatchProgress> storedLeading = readEntry(store, animeId, scope);
    const KodikWatchProgress* existing = nullptr;
    for (const KodikWatchProgress& record : history) {
        if (isOfEpisode(record, episode, season)) {
            existing = &record;
            break;
        }
    }
    if (!existing && storedLeading && isOfEpisode(*storedLeading, episode, season)) existing = &*storedLeading;

    const qint64 position = std::max(existing ? existing->positionSeconds : 0, clampSeconds(update.positionSeconds));
    const qint64 reportedDuration = clampSeconds(update.durationSeconds);
    const qint64 duration = reportedDuration > 0 ? reportedDuration : (existing ? existing->durationSeconds : 0);
    const auto filled = [&](const QString& given, QString KodikWatchProgress::*field) {
        return firstNonBlank({trimmedText(given), existing ? existing->*field : QString(),
                              storedLeading ? (*storedLeading).*field : QString()});
    };

    if (position <= 2 && !episode && !translationId && translationTitle.isEmpty() && snapshot.isEmpty()) co_return;

    KodikWatchProgress saved;
    saved.animeId = animeId;
    saved.title = trimmedText(update.title);
    saved.iframeUrl = trimmedText(update.iframeUrl);
    saved.positionSeconds = position;
    saved.durationSeconds = duration;
    saved.episode = episode;
    saved.season = season;
    saved.translationId = translationId;
    saved.translationTitle = translationTitle;
    const qint64 now = progressStoreNowMs();
    saved.updatedAt = now / 1000;
    saved.updatedAtMs = now;
    saved.episodeTitle = filled(update.episodeTitle, &KodikWatchProgress::episodeTitle);
    saved.screenshotUrl = filled(update.screenshotUrl, &KodikWatchProgress::screenshotUrl);
    saved.posterUrl = filled(update.posterUrl, &KodikWatchProgress::posterUrl);
    saved.sourceKodikUrl = filled(update.sourceKodikUrl, &KodikWatchProgress::sourceKodikUrl);

    SlotMap slotMap;
    for (KodikWatchProgress record : history) {
        record.windowsStorageSnapshot.clear();
        slotMap.put(record);
    }
    slotMap.put(saved);
    std::vector<KodikWatchProgress> written = slotMap.records();
    sortNewestFirst(written);
    co_await noteGuestProgressWrite(store, guestAdoptedKey(), scope);
    co_await writeHistory(store, animeId, scope, written);

    const QString savedSlot = saved.slotKey();
    KodikWatchProgress leading = slotMap.furthest();
    if (leading.slotKey() == savedSlot) {
        QString kept = snapshot;
        if (kept.isEmpty() && storedLeading && storedLeading->slotKey() == savedSlot &&
            saved.isSameTranslation(storedLeading->translationId, storedLeading->translationTitle)) {
            kept = storedLeading->windowsStorageSnapshot;
        }
        leading.windowsStorageSnapshot = kept;
    } else if (storedLeading && storedLeading->slotKey() == leading.slotKey()) {
        leading.windowsStorageSnapshot = storedLeading->windowsStorageSnapshot;
    }
    co_await store.setString(entryKey(animeId, scope), dumpJsonText(leading.toJson()));
    notifyChanged(false);
}

Task<void> KodikWatchProgressStore::forgetEpisodeProgress(qint64 animeId, qint64 episode,
                                                          std::optional<qint64> season) {
    return runExclusive([this, scope = currentProgressScope(), animeId, episode, season](PreferencesStore& store) {
        return forgetStep(store, scope, animeId, episode, season);
    });
}

Task<void> KodikWatchProgressStore::forgetStep(PreferencesStore& store, QString scope, qint64 animeId,
                                               qint64 episode, std::optional<qint64> season) {
    if (animeId < 1 || episode < 1) co_return;
    const bool guestToo = guestProjectionOwnedBy(store, scope);
    co_await forgetIn(store, scope, animeId, episode, season);
    if (guestToo) co_await forgetIn(store, kGuestScope, animeId, episode, season);
    notifyChanged(true);
}

Task<void> KodikWatchProgressStore::forgetIn(PreferencesStore& store, QString scope, qint64 animeId, qint64 episode,
                                             std::optional<qint64> season) {
    season = positiveOrNone(season);
    if (ownsLegacyProgress(store, scope)) {
        const QString key = legacySuppressedMediaKey(animeId, scope);
        QStringList slotTexts = storedProgressTextList(store, key);
        const QString slot = kodikSlotKey(season, episode);
        if (!slotTexts.contains(slot)) {
            slotTexts << slot;
            co_await store.setStringList(key, slotTexts);
        }
    }
    std::vector<KodikWatchProgress> remaining;
    for (const KodikWatchProgress& record : historyEntries(store, animeId, scope)) {
        if (!isOfEpisode(record, episode, season)) remaining.push_back(record);
    }
    sortNewestFirst(remaining);
    co_await writeHistory(store, animeId, scope, remaining);

    const std::optional<KodikWatchProgress> leading = readEntry(store, animeId, scope);
    if (!leading || !isOfEpisode(*leading, episode, season)) co_return;
    KodikWatchProgress replacement;
    if (!remaining.empty()) {
        replacement = furthestOf(remaining);
        replacement.windowsStorageSnapshot = leading->windowsStorageSnapshot;
    } else {
        replacement = *leading;
        replacement.episode.reset();
        replacement.season.reset();
        replacement.positionSeconds = 0;
        replacement.durationSeconds = 0;
        const qint64 now = progressStoreNowMs();
        replacement.updatedAt = now / 1000;
        replacement.updatedAtMs = now;
    }
    co_await store.setString(entryKey(animeId, scope), dumpJsonText(replacement.toJson()));
}

// ---- clearing a title

Task<void> KodikWatchProgressStore::clearTitleProgress(qint64 animeId) {
    return runExclusive([this, scope = currentProgressScope(), animeId](PreferencesStore& store) {
        return clearStep(store, scope, animeId);
    });
}

Task<void> KodikWatchProgressStore::clearStep(PreferencesStore& store, QString scope, qint64 animeId) {
    const bool guestToo = guestProjectionOwnedBy(store, scope);
    co_await clearTitleProgressIn(store, animeId, scope);
    if (guestToo) co_await clearTitleProgressIn(store, animeId, kGuestScope);
}

Task<void> KodikWatchProgressStore::clearTitleProgressIn(PreferencesStore& store, qint64 animeId, QString scope) {
    if (animeId < 1) co_return;
    if (ownsLegacyProgress(store, scope)) {
        const QString key = legacySuppressedAnimeIdsKey(scope);
        QStringList ids = storedProgressTextList(store, key);
        const QString id = QString::number(animeId);
        if (!ids.contains(id)) {
            ids << id;
            co_await store.setStringList(key, ids);
        }
    }
    co_await store.remove(entryKey(animeId, scope));
    co_await store.remove(historyKey(animeId, scope));
    co_await store.remove(entriesKey(animeId, scope));
    notifyChanged(true);
}

// ---- guest projection

Task<qint64> KodikWatchProgressStore::adoptGuestProgress(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) {
        return mergeScope(store, progressScopeOfUser(userId), kGuestScope);
    });
}

Task<qint64> KodikWatchProgressStore::projectToGuest(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) -> Task<qint64> {
        if (readGuestProjectionOwner(store) != userId) return Task<qint64>::fromValue(0);
        return mergeScope(store, kGuestScope, progressScopeOfUser(userId));
    });
}

Task<qint64> KodikWatchProgressStore::replaceGuestProjection(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) {
        return copyScopeToGuest(store, userId, progressScopeOfUser(userId));
    });
}

Task<qint64> KodikWatchProgressStore::mergeScope(PreferencesStore& store, QString target, QString source) {
    const qint64 userId = progressScopeUserId(target);
    const bool fromGuest = source == kGuestScope && userId >= 1;
    if (fromGuest) {
        const qint64 owner = readGuestProjectionOwner(store);
        if (owner >= 1 && owner != userId) co_return 0;
        if (guestCopyAdoptedBy(store, guestAdoptedKey(), userId)) co_return 0;
    }
    const QString sourceInner = innerScopePart(source);
    const std::set<qint64> ids = animeIdsWithKeys(
        store, {kEntryPrefix + sourceInner, kHistoryPrefix + sourceInner, kEntriesPrefix + sourceInner});
    if (ids.empty()) co_return 0;

    qint64 changes = 0;
    for (qint64 animeId : ids) {
        SlotMap slotMap;
        for (const KodikWatchProgress& record : historyEntries(store, animeId, target)) slotMap.put(record);
        if (const auto record = readEntry(store, animeId, target)) slotMap.put(*record);
        for (const KodikWatchProgress& record : historyEntries(store, animeId, source)) {
            if (slotMap.put(record)) ++changes;
        }
        if (const auto record = readEntry(store, animeId, source)) {
            if (slotMap.put(*record)) ++changes;
        }

        std::vector<KodikWatchProgress> kept;
        for (KodikWatchProgress record : slotMap.records()) {
            if (!record.keepsInHistory()) continue;
            record.windowsStorageSnapshot.clear();
            kept.push_back(std::move(record));
        }
        sortNewestFirst(kept);
        co_await writeHistory(store, animeId, target, std::move(kept));
        if (!slotMap.empty()) co_await store.setString(entryKey(animeId, target), dumpJsonText(slotMap.furthest().toJson()));
    }
    if (fromGuest) {
        // Taken over, the copy goes: kept, it would come back at a later
        // merge over what the account has cleared or moved back since.
        co_await removeGuestCopy(store);
        co_await store.setInt(QString::fromLatin1(kGuestProjectionOwnerKey), userId);
        co_await markGuestCopyAdopted(store, guestAdoptedKey(), userId);
    }
    notifyChanged(true);
    co_return changes;
}

Task<void> KodikWatchProgressStore::migrateLegacyKodikProgress(PreferencesStore& store, QString scope) {
    const std::set<qint64> ids = animeIdsWithKeys(store, {kEntryPrefix, kHistoryPrefix, kEntriesPrefix});
    if (ids.empty()) co_return;
    const QSet<qint64> suppressedIds = legacySuppressedAnimeIds(store, scope);
    for (const qint64 animeId : ids) {
        if (suppressedIds.contains(animeId)) continue;
        const QSet<QString> hiddenSlots = suppressedSlots(store, animeId, scope);
        SlotMap legacy;
        for (const KodikWatchProgress& record : legacyHistoryEntries(store, animeId)) {
            if (!record.isSuppressedBy(hiddenSlots)) legacy.put(record);
        }
        if (const auto record = readLegacyEntry(store, animeId); record && !record->isSuppressedBy(hiddenSlots)) {
            legacy.put(*record);
        }
        SlotMap scoped;
        for (const KodikWatchProgress& record : historyEntries(store, animeId, scope)) scoped.put(record);
        const std::optional<KodikWatchProgress> own = readEntry(store, animeId, scope);
        if (own) scoped.put(*own);

        // Legacy slots first, each scoped slot replacing its legacy one.
        std::vector<KodikWatchProgress> combined = legacy.records();
        QHash<QString, qsizetype> bySlot;
        for (qsizetype i = 0; i < qsizetype(combined.size()); ++i) bySlot.insert(combined[size_t(i)].slotKey(), i);
        for (const KodikWatchProgress& record : scoped.records()) {
            const auto found = bySlot.constFind(record.slotKey());
            if (found != bySlot.constEnd()) {
                combined[size_t(*found)] = record;
            } else {
                bySlot.insert(record.slotKey(), qsizetype(combined.size()));
                combined.push_back(record);
            }
        }
        std::vector<KodikWatchProgress> kept;
        for (KodikWatchProgress record : combined) {
            if (!record.keepsInHistory()) continue;
            record.windowsStorageSnapshot.clear();
            kept.push_back(std::move(record));
        }
        sortNewestFirst(kept);
        co_await writeHistory(store, animeId, scope, std::move(kept));

        const QString singleKey = entryKey(animeId, scope);
        if (own) continue;
        if (!scoped.empty()) {
            co_await store.setString(singleKey, dumpJsonText(scoped.furthest().toJson()));
        } else if (!legacy.empty()) {
            co_await store.setString(singleKey, dumpJsonText(legacy.furthest().toJson()));
        } else if (store.containsKey(singleKey)) {
            co_await store.remove(singleKey);
        }
    }
    notifyChanged(true);
}

Task<qint64> KodikWatchProgressStore::removeGuestCopy(PreferencesStore& store) {
    const QStringList prefixes{kEntryPrefix, kHistoryPrefix, kEntriesPrefix, kSuppressedMediaPrefix};
    const QString guestInner = innerScopePart(kGuestScope);
    const QString guestIdsKey = legacySuppressedAnimeIdsKey(kGuestScope);
    qint64 count = 0;
    for (const QString& key : store.getKeys()) {
        const bool guestKey = key == guestIdsKey || std::any_of(prefixes.begin(), prefixes.end(), [&](const QString& p) {
                                  return key.startsWith(p + guestInner);
                              });
        if (!guestKey) continue;
        co_await store.remove(key);
        ++count;
    }
    co_return count;
}

Task<qint64> KodikWatchProgressStore::copyScopeToGuest(PreferencesStore& store, qint64 userId, QString scope) {
    const QStringList prefixes{kEntryPrefix, kHistoryPrefix, kEntriesPrefix, kSuppressedMediaPrefix};
    const QString guestInner = innerScopePart(kGuestScope);
    const QString guestIdsKey = legacySuppressedAnimeIdsKey(kGuestScope);
    qint64 count = co_await removeGuestCopy(store);

    const auto copyable = [](const std::optional<PreferenceValue>& value) {
        return value && (value->asString() || value->asStringList());
    };
    const QString scopeInner = innerScopePart(scope);
    for (const QString& prefix : prefixes) {
        const QString from = prefix + scopeInner;
        for (const QString& key : store.getKeys()) {
            if (!key.startsWith(from)) continue;
            const std::optional<PreferenceValue> value = store.get(key);
            if (!copyable(value)) continue;
            const QString guestKey = prefix + guestInner + key.mid(from.size());
            co_await store.setValue(value->type(), guestKey, *value);
            ++count;
        }
    }
    const std::optional<PreferenceValue> suppressedIds = store.get(legacySuppressedAnimeIdsKey(scope));
    if (copyable(suppressedIds)) {
        co_await store.setValue(suppressedIds->type(), guestIdsKey, *suppressedIds);
        ++count;
    }

    if (userId >= 1) {
        const bool changed = readGuestProjectionOwner(store) != userId;
        co_await store.setInt(QString::fromLatin1(kGuestProjectionOwnerKey), userId);
        if (changed) ++count;
        // The copy is the user's own progress: nothing to take over.
        co_await markGuestCopyAdopted(store, guestAdoptedKey(), userId);
    }
    notifyChanged(true);
    co_return count;
}

// ---- change notification

void KodikWatchProgressStore::notifyChanged(bool force) {
    if (deferUntilPersisted([this, force] { sendChange(force); })) return;
    sendChange(force);
}

void KodikWatchProgressStore::sendChange(bool force) {
    emitChanges();
    const qint64 now = progressStoreNowMs();
    if (!force && now - lastRefreshRequestMs_ < kRefreshIntervalMs) return;
    lastRefreshRequestMs_ = now;
    requestRecentWatchingRefresh();
}

}  // namespace quorvinel

#include "moc_kodik_watch_progress_store.cpp"
