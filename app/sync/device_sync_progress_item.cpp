#include "sync/device_sync_progress_item.h"

#include "core/errors.h"
#include "core/values/json_value_readers.h"
#include "sync/device_sync_values.h"

#include <QHash>

#include <algorithm>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;

std::optional<qint64> clampedOrNone(std::optional<qint64> value, qint64 low, qint64 high) {
    if (!value || *value < low) return std::nullopt;
    return std::min(*value, high);
}

// The record as the reader would give it back: texts cleaned and cut,
// numbers in range, optional numbers below their range gone.
Item inRangeItem(const Item& item) {
    Item out = item;
    out.title = sanitizeSyncText(QStringView(item.title), Item::kMaxTitleLength);
    out.posterUrl = publicWebUrl(QStringView(item.posterUrl));
    out.episode = std::clamp<qint64>(item.episode, 0, Item::kMaxEpisode);
    out.episodeArrayIndex = clampedOrNone(item.episodeArrayIndex, 0, Item::kMaxEpisode);
    out.episodeTitle = sanitizeSyncText(QStringView(item.episodeTitle), Item::kMaxTitleLength);
    out.season = clampedOrNone(item.season, 1, Item::kMaxEpisode);
    out.translationId = clampedOrNone(item.translationId, 1, Item::kMaxTranslationId);
    out.translationTitle = sanitizeSyncText(QStringView(item.translationTitle), Item::kMaxTranslationTitleLength);
    out.positionSeconds = std::clamp<qint64>(item.positionSeconds, 0, Item::kMaxSeconds);
    out.durationSeconds = std::clamp<qint64>(item.durationSeconds, 0, Item::kMaxSeconds);
    return out;
}

QString keyOfInRange(const Item& item) {
    if (item.kind == DeviceSyncProgressKind::Kodik) {
        return QStringLiteral("kodik:%1:%2:%3")
            .arg(item.animeId)
            .arg(item.season.value_or(0))
            .arg(item.episode >= 1 ? item.episode : 0);
    }
    const qint64 n = item.episode >= 1 ? item.episode : item.episodeArrayIndex.value_or(0);
    return QStringLiteral("recent:%1:%2").arg(item.animeId).arg(n);
}

Json itemJson(const Item& item) {
    const Item in = inRangeItem(item);
    Json out = Json::object();
    out["key"] = keyOfInRange(in).toStdString();
    out["kind"] = enums::enumValueName(in.kind).toStdString();
    out["anime_id"] = in.animeId;
    out["title"] = in.title.toStdString();
    out["poster_url"] = in.posterUrl.toStdString();
    out["episode"] = in.episode;
    if (in.episodeArrayIndex) out["episode_array_index"] = *in.episodeArrayIndex;
    out["episode_title"] = in.episodeTitle.toStdString();
    if (in.season) out["season"] = *in.season;
    if (in.translationId) out["translation_id"] = *in.translationId;
    out["translation_title"] = in.translationTitle.toStdString();
    out["position_seconds"] = in.positionSeconds;
    out["duration_seconds"] = in.durationSeconds;
    out["updated_at_ms"] = in.updatedAtMs;
    return out;
}

// Whether `incoming` takes the slot of `kept` when records of one key fold:
// further on, or as far and newer; `tieReplaces` decides equal records.
bool replacesKept(const Item& kept, const Item& incoming, bool tieReplaces) {
    if (incoming.positionSeconds != kept.positionSeconds) return incoming.positionSeconds > kept.positionSeconds;
    if (incoming.updatedAtMs != kept.updatedAtMs) return incoming.updatedAtMs > kept.updatedAtMs;
    return tieReplaces;
}

void sortNewestFirst(std::vector<Item>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.updatedAtMs > b.updatedAtMs; });
}

}  // namespace

DeviceSyncProgressItem DeviceSyncProgressItem::fromJson(const Json& map, bool allowFuture) {
    const std::optional<DeviceSyncProgressKind> kind = parseSyncProgressKind(jsonValueAt(map, "kind"));
    if (!kind) throw FormatException(QStringLiteral("Unknown device sync progress kind"));
    const qint64 animeId = syncIntOrZero(firstNonNullValue(map, {"anime_id", "animeId"}));
    if (animeId < 1) throw FormatException(QStringLiteral("Invalid anime id"));
    const qint64 updatedAtMs = normalizeSyncTimestamp(firstNonNullValue(map, {"updated_at_ms", "updatedAtMs", "updated_at"}));
    if (updatedAtMs < kDeviceSyncMinTimestampMs ||
        (!allowFuture && updatedAtMs > deviceSyncNowMs() + kDeviceSyncFutureSlackMs)) {
        throw FormatException(QStringLiteral("Invalid device sync timestamp"));
    }

    Item item;
    item.kind = *kind;
    item.animeId = animeId;
    item.updatedAtMs = updatedAtMs;
    item.episodeArrayIndex =
        clampedOrNone(nonNegativeIntOrNull(firstNonNullValue(map, {"episode_array_index", "episodeArrayIndex"})), 0,
                      kMaxEpisode);
    item.season = clampedOrNone(positiveIntOrNull(jsonValueAt(map, "season")), 1, kMaxEpisode);
    item.translationId =
        clampedOrNone(positiveIntOrNull(firstNonNullValue(map, {"translation_id", "translationId"})), 1,
                      kMaxTranslationId);
    item.title = sanitizeSyncText(jsonValueAt(map, "title"), kMaxTitleLength);
    item.posterUrl = publicWebUrl(firstNonNullValue(map, {"poster_url", "posterUrl", "screenshot_url"}));
    item.episode = std::clamp<qint64>(syncIntOrZero(firstNonNullValue(map, {"episode", "episode_index"})), 0, kMaxEpisode);
    item.episodeTitle = sanitizeSyncText(firstNonNullValue(map, {"episode_title", "episodeTitle"}), kMaxTitleLength);
    item.translationTitle =
        sanitizeSyncText(firstNonNullValue(map, {"translation_title", "translationTitle"}), kMaxTranslationTitleLength);
    item.positionSeconds =
        std::clamp<qint64>(syncIntOrZero(firstNonNullValue(map, {"position_seconds", "positionSeconds"})), 0, kMaxSeconds);
    item.durationSeconds =
        std::clamp<qint64>(syncIntOrZero(firstNonNullValue(map, {"duration_seconds", "durationSeconds"})), 0, kMaxSeconds);
    return item;
}

std::optional<DeviceSyncProgressItem> DeviceSyncProgressItem::tryParse(const Json& value, bool allowFuture) {
    if (!value.is_object()) return std::nullopt;
    try {
        return fromJson(value, allowFuture);
    } catch (const FormatException&) {
        return std::nullopt;
    }
}

QString DeviceSyncProgressItem::syncKey() const { return keyOfInRange(inRangeItem(*this)); }

Json DeviceSyncProgressItem::toJson() const { return itemJson(*this); }

QString DeviceSyncProgressItem::fingerprint() const { return dumpJsonText(itemJson(*this)); }

bool DeviceSyncProgressItem::sameContent(const DeviceSyncProgressItem& a, const DeviceSyncProgressItem& b) {
    Json left = itemJson(a);
    Json right = itemJson(b);
    left.erase("updated_at_ms");
    right.erase("updated_at_ms");
    return dumpJson(left) == dumpJson(right);
}

std::vector<DeviceSyncProgressItem> dedupeSyncItems(const std::vector<DeviceSyncProgressItem>& items) {
    std::vector<Item> kept;
    QHash<QString, size_t> slotOf;
    for (const Item& item : items) {
        const QString key = item.syncKey();
        const auto found = slotOf.constFind(key);
        if (found == slotOf.constEnd()) {
            slotOf.insert(key, kept.size());
            kept.push_back(item);
        } else if (replacesKept(kept[*found], item, true)) {
            kept[*found] = item;
        }
    }
    sortNewestFirst(kept);
    return kept;
}

std::vector<DeviceSyncProgressItem> mergeDeviceSyncItems(const std::vector<DeviceSyncProgressItem>& local,
                                                         bool serverComplete, const SyncIntMap& deletedAtMsByKey,
                                                         const std::vector<DeviceSyncProgressItem>& server) {
    std::vector<Item> held;
    QHash<QString, size_t> slotOf;
    const auto put = [&](const QString& key, const Item& item) {
        const auto found = slotOf.constFind(key);
        if (found == slotOf.constEnd()) {
            slotOf.insert(key, held.size());
            held.push_back(item);
        } else {
            held[*found] = item;
        }
    };
    if (serverComplete) {
        for (const Item& item : server) put(item.syncKey(), item);
    }
    for (const Item& item : local) {
        const QString key = item.syncKey();
        if (serverComplete) {
            const qint64* deleted = deletedAtMsByKey.find(key);
            if (deleted && item.updatedAtMs < *deleted) continue;
        }
        const auto found = slotOf.constFind(key);
        if (found != slotOf.constEnd() && !replacesKept(held[*found], item, true)) continue;
        put(key, item);
    }
    sortNewestFirst(held);
    return held;
}

}  // namespace quorvinel
