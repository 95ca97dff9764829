#include "core/recent/recently_viewed_store.h"

#include "core/errors.h"
#include "core/progress/desktop_sidebar_refresh_bus.h"
#include "core/service_reset.h"
#include "core/session/progress_scope.h"
#include "core/session/stored_values.h"
#include "core/session/user_session.h"
#include "core/startup/start_routines.h"
#include "core/titles/anime_cache.h"
#include "core/values/ecma_regex.h"
#include "core/values/json_value_readers.h"

#include <algorithm>
#include <limits>
#include <map>

namespace quorvinel {
namespace {

const QString kListPrefix = QStringLiteral("recent_viewed_anime_v1");
const QString kProgressPrefix = QStringLiteral("recent_viewed_episode_progress_v1");
const QString kCompletedPrefix = QStringLiteral("recent_viewed_completed_anime_ids_v1");
const QString kSuppressedPrefix = QStringLiteral("recent_viewed_legacy_suppressed_anime_ids_v1");
const QString kCompletedEpisodePrefix = QStringLiteral("episode_completed_");
// The watch tab's per-episode keys, which travel with this store's data.
const QStringList kEpisodeKeyPrefixes{QStringLiteral("last_episode_"), QStringLiteral("last_position_"),
                                      kCompletedEpisodePrefix};
const QString kGuestScope = QString::fromLatin1(kGuestProgressScope);

// Title ids of 1 or more, in stored order, each once.
std::vector<qint64> storedIds(const PreferencesStore& store, const QString& key) {
    std::vector<qint64> ids;
    QSet<qint64> seen;
    for (const QString& text : storedProgressTextList(store, key)) {
        const std::optional<qint64> id = parseIntegerText(text);
        if (!id || *id < 1 || seen.contains(*id)) continue;
        seen.insert(*id);
        ids.push_back(*id);
    }
    return ids;
}

QStringList decimalTexts(const std::vector<qint64>& ids) {
    QStringList texts;
    for (qint64 id : ids) texts << QString::number(id);
    return texts;
}

bool isEpisodeKeyOf(const QString& key, QStringView scope) {
    const QString inner = innerScopePart(scope);
    return std::any_of(kEpisodeKeyPrefixes.begin(), kEpisodeKeyPrefixes.end(),
                       [&](const QString& prefix) { return key.startsWith(prefix + inner); });
}

// The key with its first "_scope_<from>_" turned into "_scope_<to>_".
QString episodeKeyIn(const QString& key, QStringView from, QStringView to) {
    const QString part = u'_' + innerScopePart(from);
    const qsizetype at = key.indexOf(part);
    if (at < 0) return key;
    return key.left(at) + u'_' + innerScopePart(to) + key.mid(at + part.size());
}

void sortNewestFirst(std::vector<RecentlyViewedEntry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const RecentlyViewedEntry& a, const RecentlyViewedEntry& b) {
        return a.updatedAt > b.updatedAt;
    });
}

const ServiceReset storeReset([] { RecentlyViewedStore::resetForTesting(); });

const StartRoutineRegistration hooksRoutine{{QStringLiteral("RecentlyViewedStore.registerSessionHooks"),
                                             StartPhase::BeforeFirstFrame, 0, [] {
                                                 RecentlyViewedStore::registerSessionHooks();
                                                 return Task<void>::ready();
                                             }}};

}  // namespace

RecentlyViewedStore& RecentlyViewedStore::instance() {
    static RecentlyViewedStore* store = new RecentlyViewedStore();
    return *store;
}

void RecentlyViewedStore::resetForTesting() { instance().resetChainForTesting(); }

void RecentlyViewedStore::registerSessionHooks() {
    UserSession::instance().setGuestProjectionHook(
        ProgressStoreKind::recentlyViewed,
        {[](qint64 userId) { return instance().replaceGuestProjection(userId); },
         [](qint64 userId) { return instance().projectToGuest(userId); }});
}

// ---- keys

QString RecentlyViewedStore::animeListKey(QStringView scope) { return kListPrefix + suffixScopePart(scope); }

QString RecentlyViewedStore::episodeProgressKey(QStringView scope) {
    return kProgressPrefix + suffixScopePart(scope);
}

QString RecentlyViewedStore::completedAnimeIdsKey(QStringView scope) {
    return kCompletedPrefix + suffixScopePart(scope);
}

QString RecentlyViewedStore::legacySuppressedAnimeIdsKey(QStringView scope) {
    return kSuppressedPrefix + suffixScopePart(scope);
}

// ---- reads

Json RecentlyViewedStore::readJsonMap(const PreferencesStore& store, const QString& key) {
    const std::optional<QString> text = stored::readString(store, key);
    if (!text || trimmedText(*text).isEmpty()) return Json::object();
    try {
        Json decoded = parseJson(*text);
        return decoded.is_object() ? decoded : Json::object();
    } catch (const FormatException&) {
        return Json::object();
    }
}

QSet<qint64> RecentlyViewedStore::readCompletedIds(const PreferencesStore& store, const QString& key) {
    const std::vector<qint64> ids = storedIds(store, key);
    return QSet<qint64>(ids.begin(), ids.end());
}

std::vector<RecentlyViewedEntry> RecentlyViewedStore::readEntries(const PreferencesStore& store,
                                                                  const QString& completedKey,
                                                                  const QString& listKey,
                                                                  const std::optional<QSet<qint64>>& completedIds) {
    const QSet<qint64> completed = completedIds ? *completedIds : readCompletedIds(store, completedKey);
    const std::optional<QString> text = stored::readString(store, listKey);
    if (!text || trimmedText(*text).isEmpty()) return {};
    Json decoded;
    try {
        decoded = parseJson(*text);
    } catch (const FormatException&) {
        return {};
    }
    if (!decoded.is_array()) return {};
    std::vector<RecentlyViewedEntry> entries;
    for (const Json& element : decoded) {
        if (!element.is_object()) continue;
        // One element that cannot be read is skipped: emptying the whole list
        // would let the next recorded position write a list of one.
        try {
            RecentlyViewedEntry entry = RecentlyViewedEntry::fromJson(element);
            if (!entry.isUsable() || completed.contains(entry.postId)) continue;
            entries.push_back(RecentlyViewedEntry::resolveTrailerEpisode(entry));
        } catch (const std::exception&) {
        }
    }
    sortNewestFirst(entries);
    return entries;
}

QString RecentlyViewedStore::encodeEntries(const std::vector<RecentlyViewedEntry>& entries) {
    Json list = Json::array();
    for (const RecentlyViewedEntry& entry : entries) {
        if (list.size() >= size_t(kMaxWrittenEntries)) break;
        list.push_back(entry.toJson());
    }
    return dumpJsonText(list);
}

std::optional<RecentlyViewedStore::ProgressEntry> RecentlyViewedStore::parseProgressEntry(const QString& key,
                                                                                          const Json& value) {
    const qsizetype colon = key.indexOf(u':');
    if (colon < 1 || colon >= key.size() - 1) return std::nullopt;
    const std::optional<qint64> animeId = parseIntegerText(QStringView(key).left(colon));
    if (!animeId || *animeId < 1) return std::nullopt;
    const qint64 index = parseIntegerText(QStringView(key).mid(colon + 1)).value_or(-1);
    if (index < 0) return std::nullopt;
    if (!value.is_object()) return std::nullopt;
    const qint64 episodeNumber = parseIntOrZero(jsonValueAt(value, "episode_index"));
    ProgressEntry entry;
    entry.animeId = *animeId;
    entry.index = index;
    entry.syncKey = QStringLiteral("recent:%1:%2").arg(*animeId).arg(episodeNumber >= 1 ? episodeNumber : index);
    entry.updatedAt = parseIntOrZero(jsonValueAt(value, "updated_at"));
    return entry;
}

qint64 RecentlyViewedStore::progressPosition(const Json& value) {
    return parseIntOrZero(firstNonNullValue(value, {"position_seconds", "positionSeconds"}));
}

std::optional<RecentlyViewedStore::BestProgress> RecentlyViewedStore::bestProgressForSyncKey(
    const Json& progressMap, const QString& syncKey) {
    if (!progressMap.is_object()) return std::nullopt;
    std::optional<BestProgress> best;
    for (const auto& [key, value] : progressMap.items()) {
        const QString mapKey = QString::fromStdString(key);
        const std::optional<ProgressEntry> entry = parseProgressEntry(mapKey, value);
        if (!entry || entry->syncKey != syncKey) continue;
        const qint64 position = progressPosition(value);
        if (!best || position > best->positionSeconds ||
            (position == best->positionSeconds && entry->updatedAt > best->updatedAt)) {
            best = BestProgress{position, mapKey, entry->updatedAt};
        }
    }
    return best;
}

QString RecentlyViewedStore::guestAdoptedKey() { return QStringLiteral("recent_viewed_guest_adopted_by_v1"); }

bool RecentlyViewedStore::hasGuestRecentlyViewed(const PreferencesStore& store) {
    for (const QString& prefix : {kListPrefix, kProgressPrefix, kCompletedPrefix}) {
        if (store.containsKey(prefix + suffixScopePart(kGuestScope))) return true;
    }
    const QSet<QString> keys = store.getKeys();
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) { return isEpisodeKeyOf(key, kGuestScope); });
}

// ---- writes inside the chain

Task<RecentlyViewedStore::StoredPosition> RecentlyViewedStore::writeEpisodeProgress(
    PreferencesStore& store, qint64 animeId, QString title, qint64 episodeListIndex, QString episodeTitle,
    qint64 episodeNumber, qint64 positionSeconds, QString posterUrl, QString progressKey) {
    Json map = readJsonMap(store, progressKey);
    const std::string mapKey = QStringLiteral("%1:%2").arg(animeId).arg(episodeListIndex).toStdString();
    const auto found = map.find(mapKey);
    const Json held = found != map.end() && found->is_object() ? *found : Json::object();
    const StoredPosition stored{progressPosition(held), parseIntOrZero(jsonValueAt(held, "updated_at"))};
    const qint64 position = std::max<qint64>(positionSeconds, 0);
    if (!held.empty() && position < stored.positionSeconds) co_return stored;

    const qint64 now = progressStoreNowMs();
    Json value = Json::object();
    value["position_seconds"] = position;
    value["episode_index"] = episodeNumber;
    value["episode_title"] = toJson(episodeTitle);
    value["updated_at"] = now;
    value["anime_title"] = toJson(title);
    value["poster_url"] = toJson(posterUrl);
    map[mapKey] = std::move(value);
    co_await store.setString(progressKey, dumpJsonText(map));
    co_return StoredPosition{position, now};
}

Task<bool> RecentlyViewedStore::removeTitle(PreferencesStore& store, qint64 animeId, QString listKey,
                                            QString progressKey) {
    bool listChanged = false;
    std::optional<QString> remainingList;  // none: remove the key
    try {
        const std::optional<QString> text = stored::readString(store, listKey);
        const Json decoded = text ? parseJson(*text) : Json();
        if (decoded.is_array()) {
            std::vector<RecentlyViewedEntry> remaining;
            for (const Json& element : decoded) {
                if (!element.is_object()) continue;
                if (parseIntOrZero(firstNonNullValue(element, {"post_id", "postId"})) == animeId) {
                    listChanged = true;
                    continue;
                }
                RecentlyViewedEntry entry = RecentlyViewedEntry::fromJson(element);
                if (entry.isUsable()) remaining.push_back(std::move(entry));
            }
            if (!remaining.empty()) remainingList = encodeEntries(remaining);
        }
    } catch (const std::exception&) {
        listChanged = false;
    }
    if (listChanged) {
        if (remainingList) {
            co_await store.setString(listKey, *remainingList);
        } else {
            co_await store.remove(listKey);
        }
    }

    Json map = readJsonMap(store, progressKey);
    const std::string prefix = std::to_string(animeId) + ':';
    bool mapChanged = false;
    for (auto it = map.begin(); it != map.end();) {
        if (it.key().rfind(prefix, 0) == 0) {
            it = map.erase(it);
            mapChanged = true;
        } else {
            ++it;
        }
    }
    if (mapChanged) {
        if (map.empty()) {
            co_await store.remove(progressKey);
        } else {
            co_await store.setString(progressKey, dumpJsonText(map));
        }
    }
    co_return listChanged || mapChanged;
}

// ---- listing

Task<std::vector<RecentlyViewedEntry>> RecentlyViewedStore::loadEntries(int limit) {
    const QString scope = currentProgressScope();
    const std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    co_return collectEntries(*store, scope, limit);
}

std::vector<RecentlyViewedEntry> RecentlyViewedStore::collectEntries(const PreferencesStore& store,
                                                                     QStringView scope, int limit) {
    const bool legacy = ownsLegacyProgress(store, scope);
    const QString completedKey = completedAnimeIdsKey(scope);
    const QSet<qint64> completed = legacy && !store.containsKey(completedKey) ? readCompletedIds(store, kCompletedPrefix)
                                                                              : readCompletedIds(store, completedKey);
    std::vector<RecentlyViewedEntry> entries = readEntries(store, completedKey, animeListKey(scope), completed);
    if (legacy) {
        const QSet<qint64> suppressed = readCompletedIds(store, legacySuppressedAnimeIdsKey(scope));
        std::map<qint64, RecentlyViewedEntry> byTitle;
        for (RecentlyViewedEntry& entry : readEntries(store, kCompletedPrefix, kListPrefix, completed)) {
            if (!suppressed.contains(entry.postId)) byTitle.insert_or_assign(entry.postId, std::move(entry));
        }
        for (RecentlyViewedEntry& entry : entries) byTitle.insert_or_assign(entry.postId, std::move(entry));
        entries.clear();
        for (auto& [id, entry] : byTitle) entries.push_back(std::move(entry));
        sortNewestFirst(entries);
    }
    if (limit >= 1 && size_t(limit) < entries.size()) entries.resize(size_t(limit));
    return entries;
}

// ---- recording a position

Task<void> RecentlyViewedStore::recordEpisodePosition(AnimeDetails anime, qint64 episodeListIndex,
                                                      qint64 episodeNumber, QString episodeTitle,
                                                      qint64 positionSeconds) {
    return runExclusive([this, scope = currentProgressScope(), anime, episodeListIndex, episodeNumber, episodeTitle,
                         positionSeconds](PreferencesStore& store) {
        return recordStep(store, scope, anime, episodeListIndex, episodeNumber, episodeTitle, positionSeconds);
    });
}

Task<void> RecentlyViewedStore::recordStep(PreferencesStore& store, QString scope, AnimeDetails anime,
                                           qint64 episodeListIndex, qint64 episodeNumber, QString episodeTitle,
                                           qint64 positionSeconds) {
    const qint64 animeId = anime.id();
    if (animeId < 1 || episodeListIndex < 0) co_return;
    if (isTrailerLabel(episodeTitle)) co_return;
    const QString completedKey = completedAnimeIdsKey(scope);
    const QSet<qint64> completed = readCompletedIds(store, completedKey);
    if (completed.contains(animeId)) co_return;
    const QString title = trimmedText(anime.title());
    if (title.isEmpty()) co_return;
    co_await noteGuestProgressWrite(store, guestAdoptedKey(), scope);

    const QString listKey = animeListKey(scope);
    std::vector<RecentlyViewedEntry> others = readEntries(store, completedKey, listKey, completed);
    std::optional<RecentlyViewedEntry> held;
    for (auto it = others.begin(); it != others.end(); ++it) {
        if (it->postId != animeId) continue;
        held = *it;
        others.erase(it);
        break;
    }

    const std::optional<int> givenIndex =
        episodeListIndex <= std::numeric_limits<int>::max() ? std::optional<int>(int(episodeListIndex)) : std::nullopt;
    const int number = int(std::clamp<qint64>(episodeNumber, 0, std::numeric_limits<int>::max()));
    const int listIndex = anime.resolveEpisodeIndex(givenIndex, trimmedText(episodeTitle).toLower(), number);

    QString poster = anime.poster() ? trimmedText(*anime.poster()) : QString();
    if (poster.isEmpty() && held) poster = held->posterUrl;

    // The number the resolved episode's label stands for, so a caller's
    // list position passed as a number is not shown as the episode.
    qint64 shownNumber = std::max<qint64>(episodeNumber, 0);
    if (listIndex >= 0 && listIndex < anime.episodes().size()) {
        const QList<int> numbers = AnimeDetails::episodeNumbersAt(anime.episodes()[listIndex], listIndex);
        if (!numbers.isEmpty()) shownNumber = numbers.first();
    }
    const QString shownTitle = trimmedText(episodeTitle);
    const StoredPosition stored = co_await writeEpisodeProgress(store, animeId, title, listIndex, shownTitle,
                                                                shownNumber, positionSeconds, poster,
                                                                episodeProgressKey(scope));
    RecentlyViewedEntry entry;
    entry.postId = animeId;
    entry.title = title;
    entry.posterUrl = poster;
    entry.episodeIndex = shownNumber;
    entry.episodeTitle = shownTitle;
    entry.updatedAt = stored.updatedAt;
    entry.positionSeconds = stored.positionSeconds;
    entry.episodeArrayIndex = listIndex;
    entry.animeCache = buildAnimeCache(anime, held && held->animeCache ? *held->animeCache : Json(), poster);
    if (held) entry = RecentlyViewedEntry::newerOf(*held, entry);

    std::vector<RecentlyViewedEntry> written{std::move(entry)};
    for (RecentlyViewedEntry& other : others) written.push_back(std::move(other));
    co_await store.setString(listKey, encodeEntries(written));
    notifyChanged();
}

// ---- clearing a title

Task<void> RecentlyViewedStore::clearTitleProgress(qint64 animeId) {
    if (animeId < 1) return Task<void>::ready();
    return runExclusive([this, scope = currentProgressScope(), animeId](PreferencesStore& store) {
        return clearStep(store, scope, animeId);
    });
}

Task<void> RecentlyViewedStore::clearStep(PreferencesStore& store, QString scope, qint64 animeId) {
    const bool guestToo = guestProjectionOwnedBy(store, scope);
    co_await clearTitleProgressIn(store, animeId, scope);
    if (guestToo) co_await clearTitleProgressIn(store, animeId, kGuestScope);
}

Task<bool> RecentlyViewedStore::clearTitleProgressIn(PreferencesStore& store, qint64 animeId, QString scope) {
    bool changed = co_await removeTitle(store, animeId, animeListKey(scope), episodeProgressKey(scope));

    const QString completedKey = completedAnimeIdsKey(scope);
    std::vector<qint64> completed = storedIds(store, completedKey);
    if (const auto found = std::find(completed.begin(), completed.end(), animeId); found != completed.end()) {
        completed.erase(found);
        if (completed.empty()) {
            co_await store.remove(completedKey);
        } else {
            co_await store.setStringList(completedKey, decimalTexts(completed));
        }
        changed = true;
    }

    if (ownsLegacyProgress(store, scope)) {
        const QString suppressedKey = legacySuppressedAnimeIdsKey(scope);
        QStringList suppressed = storedProgressTextList(store, suppressedKey);
        const QString id = QString::number(animeId);
        if (!suppressed.contains(id)) {
            suppressed << id;
            co_await store.setStringList(suppressedKey, suppressed);
            changed = true;
        }
        // An empty list of its own keeps the legacy finished titles from
        // standing in for the scope's.
        if (!store.containsKey(completedKey)) {
            co_await store.setStringList(completedKey, {});
            changed = true;
        }
    }
    if (changed) notifyChanged();
    co_return changed;
}

// ---- guest projection

Task<qint64> RecentlyViewedStore::adoptGuestProgress(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) {
        return mergeScope(store, progressScopeOfUser(userId), true, kGuestScope);
    });
}

Task<qint64> RecentlyViewedStore::projectToGuest(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) -> Task<qint64> {
        if (readGuestProjectionOwner(store) != userId) return Task<qint64>::fromValue(0);
        return mergeScope(store, kGuestScope, false, progressScopeOfUser(userId));
    });
}

Task<qint64> RecentlyViewedStore::replaceGuestProjection(qint64 userId) {
    if (userId < 1) return Task<qint64>::fromValue(0);
    return runExclusive([this, userId](PreferencesStore& store) {
        return copyScopeToGuest(store, userId, progressScopeOfUser(userId));
    });
}

Task<void> RecentlyViewedStore::migrateLegacyRecentProgress(PreferencesStore& store, QString scope) {
    const QString listKey = animeListKey(scope);
    const QString progressKey = episodeProgressKey(scope);
    const QString completedKey = completedAnimeIdsKey(scope);
    const QSet<qint64> suppressed = readCompletedIds(store, legacySuppressedAnimeIdsKey(scope));
    const bool scopeHasCompleted = store.containsKey(completedKey);
    QSet<qint64> completed = readCompletedIds(store, scopeHasCompleted ? completedKey : kCompletedPrefix);
    completed.unite(suppressed);

    const std::vector<RecentlyViewedEntry> legacyEntries = readEntries(store, completedKey, kListPrefix, completed);
    const std::vector<RecentlyViewedEntry> scopedEntries = readEntries(store, completedKey, listKey, completed);
    std::map<qint64, RecentlyViewedEntry> byTitle;
    for (const RecentlyViewedEntry& entry : legacyEntries) {
        if (!suppressed.contains(entry.postId)) byTitle.insert_or_assign(entry.postId, entry);
    }
    for (const RecentlyViewedEntry& entry : scopedEntries) byTitle.insert_or_assign(entry.postId, entry);
    std::vector<RecentlyViewedEntry> entries;
    for (auto& [id, entry] : byTitle) entries.push_back(std::move(entry));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecentlyViewedEntry& a, const RecentlyViewedEntry& b) { return a.updatedAt > b.updatedAt; });

    const Json legacyMap = readJsonMap(store, kProgressPrefix);
    const Json scopedMap = readJsonMap(store, progressKey);
    QSet<QString> scopedSyncKeys;
    for (const auto& [key, value] : scopedMap.items()) {
        if (const auto entry = parseProgressEntry(QString::fromStdString(key), value)) scopedSyncKeys.insert(entry->syncKey);
    }
    Json progress = Json::object();
    for (const auto& [key, value] : legacyMap.items()) {
        const auto entry = parseProgressEntry(QString::fromStdString(key), value);
        if (!entry || suppressed.contains(entry->animeId) || scopedSyncKeys.contains(entry->syncKey)) continue;
        progress[key] = value;
    }
    for (const auto& [key, value] : scopedMap.items()) progress[key] = value;

    if (store.containsKey(kListPrefix) || store.containsKey(listKey)) {
        co_await store.setString(listKey, encodeEntries(entries));
    }
    if (store.containsKey(kProgressPrefix) || store.containsKey(progressKey)) {
        co_await store.setString(progressKey, dumpJsonText(progress));
    }
    if (!scopeHasCompleted && store.containsKey(kCompletedPrefix)) {
        std::vector<qint64> ids = storedIds(store, kCompletedPrefix);
        co_await store.setStringList(completedKey, decimalTexts(ids));
    }
    notifyChanged();
}

Task<qint64> RecentlyViewedStore::mergeScope(PreferencesStore& store, QString target, bool applyCompleted,
                                             QString source) {
    const qint64 targetUserId = progressScopeUserId(target);
    const bool fromGuest = source == kGuestScope && targetUserId >= 1;
    if (fromGuest) {
        const qint64 owner = readGuestProjectionOwner(store);
        if (owner >= 1 && owner != targetUserId) co_return 0;
        if (guestCopyAdoptedBy(store, guestAdoptedKey(), targetUserId)) co_return 0;
    }
    const QString sourceList = animeListKey(source);
    const QString sourceProgress = episodeProgressKey(source);
    const QString sourceCompleted = completedAnimeIdsKey(source);
    const QSet<QString> keys = store.getKeys();
    std::vector<QString> sourceEpisodeKeys;
    for (const QString& key : keys) {
        if (isEpisodeKeyOf(key, source)) sourceEpisodeKeys.push_back(key);
    }
    std::sort(sourceEpisodeKeys.begin(), sourceEpisodeKeys.end());
    if (!keys.contains(sourceList) && !keys.contains(sourceProgress) && !keys.contains(sourceCompleted) &&
        sourceEpisodeKeys.empty()) {
        co_return 0;
    }

    const QString targetList = animeListKey(target);
    const QString targetProgress = episodeProgressKey(target);
    const QString targetCompletedKey = completedAnimeIdsKey(target);
    const std::vector<qint64> sourceCompletedIds = storedIds(store, sourceCompleted);
    std::vector<qint64> targetCompletedIds = storedIds(store, targetCompletedKey);
    QSet<qint64> targetCompleted(targetCompletedIds.begin(), targetCompletedIds.end());
    const std::vector<RecentlyViewedEntry> sourceEntries =
        readEntries(store, sourceCompleted, sourceList,
                    QSet<qint64>(sourceCompletedIds.begin(), sourceCompletedIds.end()));
    const std::vector<RecentlyViewedEntry> targetEntries =
        readEntries(store, targetCompletedKey, targetList, targetCompleted);
    const Json sourceMap = readJsonMap(store, sourceProgress);

    std::map<qint64, RecentlyViewedEntry> held;
    for (const RecentlyViewedEntry& entry : targetEntries) held.emplace(entry.postId, entry);
    qint64 changes = 0;

    if (applyCompleted) {
        for (qint64 id : sourceCompletedIds) {
            if (!targetCompleted.contains(id)) {
                targetCompleted.insert(id);
                targetCompletedIds.push_back(id);
                ++changes;
            }
            if (held.erase(id) > 0) ++changes;
        }
    }

    for (const RecentlyViewedEntry& entry : sourceEntries) {
        if (targetCompleted.contains(entry.postId)) continue;
        const auto found = held.find(entry.postId);
        if (found == held.end()) {
            held.emplace(entry.postId, entry);
        } else {
            RecentlyViewedEntry merged = found->second.mergeWith(entry);
            if (dumpJson(merged.toJson()) == dumpJson(found->second.toJson())) continue;
            found->second = std::move(merged);
        }
        ++changes;
    }

    Json targetMap = readJsonMap(store, targetProgress);
    if (applyCompleted && !sourceCompletedIds.empty()) {
        const QSet<qint64> finished(sourceCompletedIds.begin(), sourceCompletedIds.end());
        for (auto it = targetMap.begin(); it != targetMap.end();) {
            const auto entry = parseProgressEntry(QString::fromStdString(it.key()), it.value());
            if (entry && finished.contains(entry->animeId)) {
                it = targetMap.erase(it);
                ++changes;
            } else {
                ++it;
            }
        }
    }

    for (const auto& [key, value] : sourceMap.items()) {
        const std::optional<ProgressEntry> entry = parseProgressEntry(QString::fromStdString(key), value);
        if (!entry || targetCompleted.contains(entry->animeId)) continue;
        const qint64 position = progressPosition(value);
        if (const auto best = bestProgressForSyncKey(targetMap, entry->syncKey)) {
            const bool wins = position > best->positionSeconds ||
                              (position == best->positionSeconds && entry->updatedAt > best->updatedAt);
            if (!wins) continue;
        }
        for (auto it = targetMap.begin(); it != targetMap.end();) {
            const auto other = parseProgressEntry(QString::fromStdString(it.key()), it.value());
            if (other && other->syncKey == entry->syncKey) {
                it = targetMap.erase(it);
            } else {
                ++it;
            }
        }
        targetMap[key] = value;
        ++changes;
    }

    if (!held.empty() || store.containsKey(targetList)) {
        std::vector<RecentlyViewedEntry> entries;
        for (auto& [id, entry] : held) entries.push_back(std::move(entry));
        sortNewestFirst(entries);
        co_await store.setString(targetList, encodeEntries(entries));
    }
    if (!targetMap.empty() || store.containsKey(targetProgress)) {
        co_await store.setString(targetProgress, dumpJsonText(targetMap));
    }
    if (applyCompleted) {
        if (targetCompletedIds.empty()) {
            co_await store.remove(targetCompletedKey);
        } else {
            co_await store.setStringList(targetCompletedKey, decimalTexts(targetCompletedIds));
        }
    }

    for (const QString& key : sourceEpisodeKeys) {
        const std::optional<PreferenceValue> value = store.get(key);
        if (!value) continue;
        const QString targetKey = episodeKeyIn(key, source, target);
        const std::optional<PreferenceValue> existing = store.get(targetKey);
        if (key.startsWith(kCompletedEpisodePrefix)) {
            if (!applyCompleted) continue;
            const bool sourceDone = value->asBool() && *value->asBool();
            const bool targetDone = existing && existing->asBool() && *existing->asBool();
            if (!sourceDone || targetDone) continue;
            co_await store.setBool(targetKey, true);
        } else {
            // A value of another type on either side is no position: the
            // source's is not copied, the target's is replaced.
            const qint64* position = value->asInt();
            if (!position) continue;
            const qint64* current = existing ? existing->asInt() : nullptr;
            if (current && *current >= *position) continue;
            co_await store.setInt(targetKey, *position);
        }
        ++changes;
    }

    if (fromGuest) {
        // Taken over, the copy goes: kept, it would come back at a later
        // merge over what the account has cleared or moved back since.
        co_await removeGuestCopy(store);
        co_await store.setInt(QString::fromLatin1(kGuestProjectionOwnerKey), targetUserId);
        co_await markGuestCopyAdopted(store, guestAdoptedKey(), targetUserId);
    }
    notifyChanged();
    co_return changes;
}

Task<qint64> RecentlyViewedStore::removeGuestCopy(PreferencesStore& store) {
    qint64 count = 0;
    for (const QString& prefix : {kListPrefix, kProgressPrefix, kCompletedPrefix, kSuppressedPrefix}) {
        const QString key = prefix + suffixScopePart(kGuestScope);
        if (!store.containsKey(key)) continue;
        co_await store.remove(key);
        ++count;
    }
    for (const QString& key : store.getKeys()) {
        if (!isEpisodeKeyOf(key, kGuestScope)) continue;
        co_await store.remove(key);
        ++count;
    }
    co_return count;
}

Task<qint64> RecentlyViewedStore::copyScopeToGuest(PreferencesStore& store, qint64 userId, QString scope) {
    const QStringList prefixes{kListPrefix, kProgressPrefix, kCompletedPrefix, kSuppressedPrefix};
    qint64 count = co_await removeGuestCopy(store);

    for (const QString& prefix : prefixes) {
        const std::optional<PreferenceValue> value = store.get(prefix + suffixScopePart(scope));
        if (!value) continue;
        co_await store.setValue(value->type(), prefix + suffixScopePart(kGuestScope), *value);
        ++count;
    }
    for (const QString& key : store.getKeys()) {
        if (!isEpisodeKeyOf(key, scope)) continue;
        const std::optional<PreferenceValue> value = store.get(key);
        if (!value) continue;
        co_await store.setValue(value->type(), episodeKeyIn(key, scope, kGuestScope), *value);
        ++count;
    }

    if (userId >= 1) {
        const bool changed = readGuestProjectionOwner(store) != userId;
        co_await store.setInt(QString::fromLatin1(kGuestProjectionOwnerKey), userId);
        if (changed) ++count;
        // The copy is the user's own progress: nothing to take over.
        co_await markGuestCopyAdopted(store, guestAdoptedKey(), userId);
    }
    notifyChanged();
    co_return count;
}

// ---- change notification

void RecentlyViewedStore::notifyChanged() {
    if (deferUntilPersisted([this] { sendChange(); })) return;
    sendChange();
}

void RecentlyViewedStore::sendChange() {
    emitChanges();
    requestRecentWatchingRefresh();
}

}  // namespace quorvinel

#include "moc_recently_viewed_store.cpp"
