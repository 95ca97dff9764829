#include "sync/device_sync_legacy.h"

#include "core/errors.h"
#include "core/prefs/preferences_store.h"
#include "core/session/legacy_episode_keys.h"
#include "core/session/progress_scope.h"
#include "sync/device_sync_controller.h"
#include "sync/device_sync_legacy_migration.h"
#include "sync/device_sync_local_state.h"
#include "sync/device_sync_sources.h"
#include "sync/device_sync_values.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <set>

namespace quorvinel {
namespace {

using LegacyItem = DeviceSyncProgressItem;

constexpr qint64 kMaxLegacyIndex = 1'000'000;

const QRegularExpression& lastEpisodePattern() { return legacyLastEpisodePattern(); }
const QRegularExpression& lastPositionPattern() { return legacyLastPositionPattern(); }
const QRegularExpression& episodeCompletedPattern() { return legacyEpisodeCompletedPattern(); }

// A decimal number of the key in 0..limit; none beyond (or too long to read).
std::optional<qint64> keyNumber(const QString& text, qint64 limit) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok && value >= 0 && value <= limit ? std::optional<qint64>(value) : std::nullopt;
}

bool storedFlag(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    return value && value->asBool() && *value->asBool();
}

std::optional<qint64> storedInteger(const PreferencesStore& prefs, const QString& key) {
    const std::optional<PreferenceValue> value = prefs.get(key);
    return value && value->asInt() ? std::optional<qint64>(*value->asInt()) : std::nullopt;
}

// The progress-map slot (title and list index) of a recent item.
std::optional<QString> recentSlotOf(const LegacyItem& item) {
    if (item.kind != DeviceSyncProgressKind::Recent) return std::nullopt;
    const qint64 index = storeNormalSyncItem(item).episodeArrayIndex.value_or(0);
    return QStringLiteral("%1:%2").arg(item.animeId).arg(index);
}

QString ownerText(const PreferenceValue& value) {
    if (value.asInt()) return QString::number(*value.asInt());
    if (value.asString()) return value.asString()->trimmed();
    return value.debugText().trimmed();
}

}  // namespace

std::vector<LegacyItem> buildLegacyEpisodeRecords(const PreferencesStore& prefs, qint64 rawTimeMs, int* skipped) {
    std::map<qint64, qint64> lastEpisode;
    std::map<qint64, qint64> lastContinue;
    std::map<qint64, std::map<qint64, qint64>> positions;
    std::map<qint64, std::set<qint64>> completed;
    int bad = 0;
    QStringList keys = prefs.getKeys().values();
    keys.sort();
    for (const QString& key : keys) {
        if (const QRegularExpressionMatch m = lastEpisodePattern().match(key); m.hasMatch()) {
            const std::optional<qint64> id = keyNumber(m.captured(1), std::numeric_limits<qint64>::max());
            if (!id || *id < 1) continue;
            const std::optional<qint64> index = storedInteger(prefs, key);
            if (!index || *index < 0 || *index > kMaxLegacyIndex) {
                ++bad;
                continue;
            }
            (m.captured(2).isEmpty() ? lastEpisode : lastContinue)[*id] = *index;
        } else if (const QRegularExpressionMatch p = lastPositionPattern().match(key); p.hasMatch()) {
            const std::optional<qint64> id = keyNumber(p.captured(1), std::numeric_limits<qint64>::max());
            const std::optional<qint64> index = keyNumber(p.captured(2), kMaxLegacyIndex);
            if (!id || *id < 1 || !index) continue;
            const std::optional<PreferenceValue> value = prefs.get(key);
            if (value && !value->asInt()) {
                ++bad;
                continue;
            }
            const qint64 seconds = value ? *value->asInt() : 0;
            positions[*id][*index] = std::clamp<qint64>(seconds, 0, LegacyItem::kMaxSeconds);
        } else if (const QRegularExpressionMatch c = episodeCompletedPattern().match(key); c.hasMatch()) {
            const std::optional<qint64> id = keyNumber(c.captured(1), std::numeric_limits<qint64>::max());
            const std::optional<qint64> index = keyNumber(c.captured(2), kMaxLegacyIndex);
            if (!id || *id < 1 || !index || !storedFlag(prefs, key)) continue;
            completed[*id].insert(*index);
        }
    }
    if (skipped) *skipped = bad;

    std::set<qint64> titles;
    for (const auto& entry : lastEpisode) titles.insert(entry.first);
    for (const auto& entry : lastContinue) titles.insert(entry.first);
    for (const auto& entry : positions) titles.insert(entry.first);
    for (const auto& entry : completed) titles.insert(entry.first);
    std::vector<LegacyItem> out;
    for (const qint64 id : titles) {
        std::set<qint64> indexes;
        if (const auto it = positions.find(id); it != positions.end()) {
            for (const auto& entry : it->second) indexes.insert(entry.first);
        }
        if (const auto it = completed.find(id); it != completed.end()) indexes.insert(it->second.begin(), it->second.end());
        if (const auto it = lastContinue.find(id); it != lastContinue.end()) {
            indexes.insert(it->second);
        } else if (const auto plain = lastEpisode.find(id); plain != lastEpisode.end()) {
            indexes.insert(plain->second);
        }
        for (const qint64 index : indexes) {
            Json map = Json::object();
            map["kind"] = "recent";
            map["anime_id"] = id;
            map["title"] = "";
            map["poster_url"] = "";
            map["episode"] = 0;
            map["episode_array_index"] = index;
            map["episode_title"] = "";
            map["translation_title"] = "";
            qint64 position = 0;
            if (const auto it = positions.find(id); it != positions.end()) {
                if (const auto at = it->second.find(index); at != it->second.end()) position = at->second;
            }
            map["position_seconds"] = position;
            map["duration_seconds"] = 0;
            map["updated_at_ms"] = rawTimeMs;
            if (std::optional<LegacyItem> item = LegacyItem::tryParse(map, true)) out.push_back(std::move(*item));
        }
    }
    return out;
}

Task<qint64> migrateLegacyEpisodeKeys(PreferencesStore& prefs, qint64 userId) {
    if (userId < 1) co_return 0;
    const QString scope = progressScopeOfUser(userId);
    QStringList keys = prefs.getKeys().values();
    keys.sort();
    qint64 copied = 0;
    int skipped = 0;
    for (const QString& key : keys) {
        const std::optional<QString> target = scopedLegacyProgressKey(key, scope);
        if (!target || prefs.containsKey(*target)) continue;
        const std::optional<PreferenceValue> value = prefs.get(key);
        if (!value) continue;
        const bool completedKey = key.startsWith(QLatin1String("episode_completed_"));
        // One odd old value must not block the rest for good: it is left
        // behind and the others are copied.
        if (completedKey ? !value->asBool() : !value->asInt()) {
            ++skipped;
            qDebug().noquote() << QStringLiteral("Legacy progress value of an unexpected type skipped: ") + key;
            continue;
        }
        if (completedKey) {
            co_await putSyncBool(prefs, *target, *value->asBool());
        } else {
            co_await putSyncInt(prefs, *target, *value->asInt());
        }
        ++copied;
    }
    if (skipped > 0) {
        qDebug().noquote() << QStringLiteral("Legacy progress migration skipped %1 unreadable values").arg(skipped);
    }
    co_return copied;
}

bool DeviceSyncController::legacyImportAvailable(qint64 userId, const PreferencesStore& prefs) {
    if (userId < 1 || storedFlag(prefs, deviceSyncStateKey(u"legacy_claimed", userId))) return false;
    // Once a restore projected one user's progress into the device-wide old
    // keys, they are that user's: another account must not claim them.
    if (const std::optional<PreferenceValue> owner = prefs.get(QString::fromLatin1(kLegacyMigrationOwnerKey))) {
        const QString text = ownerText(*owner);
        if (!text.isEmpty() && text != QString::number(userId)) return false;
    }
    if (hasLegacyRecentProgress(prefs) || hasLegacyKodikProgress(prefs)) return true;
    const QSet<QString> keys = prefs.getKeys();
    return std::any_of(keys.begin(), keys.end(), [](const QString& key) { return isLegacyEpisodeKey(key); });
}

Task<bool> DeviceSyncController::importLegacyBody(DeviceSyncSession session) {
    if (session.userId < 1 || session.sessionKey.isEmpty()) co_return false;
    const qint64 userId = session.userId;
    const auto key = [userId](QStringView part) { return deviceSyncStateKey(part, userId); };
    if (!enabled_) {
        co_await reloadStateBody(session);
        if (!_isSameSession(session) || !enabled_) co_return false;
    }
    try {
        std::shared_ptr<PreferencesStore> prefsHandle = co_await PreferencesStore::instance();
        if (!_isSameSession(session)) co_return false;
        PreferencesStore& prefs = *prefsHandle;
        co_await putSyncBool(prefs, key(u"legacy_in_progress"), true);
        const qint64 now = deviceSyncNowMs();
        qint64 rawTime = storedInteger(prefs, key(u"legacy_raw_time")).value_or(0);
        if (rawTime < kDeviceSyncMinTimestampMs || rawTime > now + kDeviceSyncFutureSlackMs) {
            rawTime = now;
            co_await putSyncInt(prefs, key(u"legacy_raw_time"), rawTime);
        }
        if (!_isSameSession(session)) co_return false;
        activity_ = DeviceSyncActivity::Syncing;
        lastError_.clear();
        notify();
        co_await putSyncString(prefs, key(u"cursor"), QStringLiteral("0"));
        if (!_isSameSession(session)) co_return false;
        cursor_ = QStringLiteral("0");

        std::optional<DeviceSyncServerState> state = co_await reloadStatePages(session);
        if (!_isSameSession(session)) co_return false;
        if (!state || !enabled_) {
            finishLegacyImport(session);
            co_return false;
        }
        const QString scope = progressScopeOfUser(userId);
        // Bounded like a manual pass; an import cut short resumes after the
        // next state refresh.
        bool done = false;
        for (int cycle = 0; cycle < kManualPassCycles && !done; ++cycle) {
            std::vector<LegacyItem> legacy = collectRecentSyncItems(prefs, scope, true);
            for (LegacyItem& item : collectKodikSyncItems(prefs, scope, true)) legacy.push_back(std::move(item));
            legacy = dedupeSyncItems(legacy);
            const std::vector<LegacyItem> local = co_await collectLocalSyncItems(scope);
            if (!_isSameSession(session)) co_return false;
            SyncKeySet taken;
            QSet<QString> heldSlots;
            const auto hold = [&taken, &heldSlots](const std::vector<LegacyItem>& items) {
                for (const LegacyItem& item : items) {
                    taken.insert(item.syncKey());
                    if (const std::optional<QString> slot = recentSlotOf(item)) heldSlots.insert(*slot);
                }
            };
            hold(legacy);
            hold(local);
            int skipped = 0;
            for (LegacyItem& item : buildLegacyEpisodeRecords(prefs, rawTime, &skipped)) {
                // A raw key has no episode number, so its sync key names the
                // slot; a slot an old list or this user's progress already
                // holds under its episode would get a second, untitled item,
                // whose echo overwrites that entry and deletes its key.
                const std::optional<QString> slot = recentSlotOf(item);
                if (taken.contains(item.syncKey()) || (slot && heldSlots.contains(*slot))) continue;
                legacy.push_back(std::move(item));
            }
            if (skipped > 0 && cycle == 0) {
                qDebug().noquote() << QStringLiteral("Legacy import skipped %1 unreadable values").arg(skipped);
            }
            const std::optional<PreferenceValue> uploadedValue = prefs.get(key(u"legacy_uploaded"));
            const QStringList uploaded =
                uploadedValue && uploadedValue->asStringList() ? *uploadedValue->asStringList() : QStringList();
            std::vector<LegacyItem> candidates;
            for (LegacyItem& item : dedupeSyncItems(legacy)) {
                if (candidates.size() >= DeviceSyncBatch::kMaxItems) break;
                if (!uploaded.contains(item.syncKey())) candidates.push_back(std::move(item));
            }
            if (candidates.empty()) {
                done = true;
                break;
            }
            std::optional<DeviceSyncBatch> batch = co_await nextBatch(userId, true, std::move(candidates), true);
            if (!_isSameSession(session)) co_return false;
            if (batch) {
                std::optional<DeviceSyncServerState> reply = co_await uploadBatch(*batch, session);
                if (!_isSameSession(session)) co_return false;
                if (!reply || !enabled_) {
                    finishLegacyImport(session);
                    co_return false;
                }
                continue;
            }
            state = co_await reloadStatePages(session);
            if (!_isSameSession(session)) co_return false;
            if (!state || !enabled_) {
                finishLegacyImport(session);
                co_return false;
            }
            const std::optional<DeviceSyncBatch> inflight =
                DeviceSyncBatch::fromStoredJson(storedSyncText(prefs, key(u"inflight")).value_or(QString()));
            if (inflight && inflight->clientSeq < confirmedSeq_ + 1 && batchAwaitsConfirmation(userId, prefs, *inflight)) {
                throw StateException(QStringLiteral("Server canonical state did not resolve the imported batch"));
            }
        }
        if (!done) {
            finishLegacyImport(session);
            co_return false;
        }
        co_await migrateLegacyEpisodeKeys(prefs, userId);
        if (!_isSameSession(session)) co_return false;
        const auto claim = [&]() -> Task<void> {
            co_await putSyncBool(prefs, key(u"legacy_claimed"), true);
            co_await removeSyncKey(prefs, key(u"legacy_in_progress"));
            co_await removeSyncKey(prefs, key(u"legacy_uploaded"));
            co_await removeSyncKey(prefs, key(u"legacy_raw_time"));
        };
        co_await prefs.runInBatch(claim);
        if (!_isSameSession(session)) co_return false;
        hasLegacyProgress_ = false;
        activity_ = DeviceSyncActivity::Idle;
        notify();
        co_return true;
    } catch (...) {
        failOperation(session, std::current_exception());
        co_return false;
    }
}

}  // namespace quorvinel
