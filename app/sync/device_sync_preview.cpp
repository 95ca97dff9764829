#include "sync/device_sync_preview.h"

#include "core/texts/translate.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace quorvinel {
namespace {

using Item = DeviceSyncProgressItem;

qint64 effectiveSeason(const DeviceSyncProgressPoint& point) {
    if (point.episode < 1) return 0;
    return std::max<qint64>(1, point.season.value_or(0));
}

bool samePoint(const std::optional<DeviceSyncProgressPoint>& a, const std::optional<DeviceSyncProgressPoint>& b) {
    if (!a || !b) return !a && !b;
    return compareProgressPoints(*a, *b) == 0;
}

std::map<QString, Item> byKey(const std::vector<Item>& items) {
    std::map<QString, Item> out;
    for (const Item& item : dedupeSyncItems(items)) out.insert_or_assign(item.syncKey(), item);
    return out;
}

std::vector<Item> valuesOf(const std::map<QString, Item>& map) {
    std::vector<Item> out;
    for (const auto& [key, item] : map) out.push_back(item);
    return out;
}

bool isPlaceholderTitle(const QString& title, qint64 animeId) {
    const QRegularExpression pattern(
        QStringLiteral("^(?:аниме|аніме|anime)\\s*[#№]?\\s*%1\\s*$").arg(animeId),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(title).hasMatch();
}

QString twoDigits(qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }

}  // namespace

DeviceSyncProgressPoint DeviceSyncProgressPoint::of(const Item& item) {
    DeviceSyncProgressPoint point;
    point.season = item.season;
    if (item.episode >= 1) {
        point.episode = item.episode;
    } else if (item.episodeArrayIndex) {
        point.episode = *item.episodeArrayIndex + 1;
    }
    point.position = item.positionSeconds;
    return point;
}

int compareProgressPoints(const DeviceSyncProgressPoint& a, const DeviceSyncProgressPoint& b) {
    for (const auto& [x, y] : {std::pair{effectiveSeason(a), effectiveSeason(b)}, std::pair{a.episode, b.episode},
                               std::pair{a.position, b.position}}) {
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

std::map<qint64, Item> pickFurthestItemPerTitle(const std::vector<Item>& items) {
    std::map<qint64, Item> out;
    for (const Item& item : items) {
        const auto held = out.find(item.animeId);
        if (held == out.end()) {
            out.emplace(item.animeId, item);
            continue;
        }
        const int order = compareProgressPoints(DeviceSyncProgressPoint::of(item), DeviceSyncProgressPoint::of(held->second));
        if (order > 0 || (order == 0 && item.updatedAtMs > held->second.updatedAtMs)) held->second = item;
    }
    return out;
}

void collectPreviewTitles(const std::vector<Item>& items, QHash<qint64, QString>& titles) {
    for (const Item& item : items) {
        if (titles.contains(item.animeId)) continue;
        const QString title = item.title.trimmed();
        if (title.isEmpty() || isPlaceholderTitle(title, item.animeId)) continue;
        titles.insert(item.animeId, title);
    }
}

std::vector<DeviceSyncPreviewChange> computeDeviceSyncPreview(const DeviceSyncPreviewInputs& inputs) {
    const std::map<QString, Item> local = byKey(inputs.localItems);
    const std::map<QString, Item> server = byKey(inputs.serverItems);

    QSet<QString> pending = inputs.awaitingUpsertKeys;
    for (const auto& [key, item] : local) {
        if (inputs.fingerprints.value(key) != item.fingerprint()) pending.insert(key);
    }

    std::map<QString, Item> result = server;
    SyncIntMap deleted = inputs.serverDeletions;
    for (const auto& [key, at] : inputs.serverDeletions) result.erase(key);

    for (const auto& [key, at] : inputs.tombstones) {
        const auto held = result.find(key);
        const qint64 serverAt = held != result.end() ? held->second.updatedAtMs : deleted.value(key).value_or(0);
        if (at > serverAt) {
            result.erase(key);
            deleted.insert(key, at);
        }
    }

    QSet<qint64> keptLocally;
    for (const QString& key : pending) {
        const auto mine = local.find(key);
        if (mine == local.end()) continue;
        const Item& l = mine->second;
        const auto held = result.find(key);
        if (held == result.end()) {
            if (l.updatedAtMs < deleted.value(key).value_or(0)) continue;
            deleted.remove(key);
            result.insert_or_assign(key, l);
            continue;
        }
        const Item& r = held->second;
        if (r.positionSeconds > l.positionSeconds ||
            (r.positionSeconds == l.positionSeconds && l.updatedAtMs < r.updatedAtMs)) {
            // The account's record is further on, but this device's unsent
            // change is never overwritten here.
            if (r.positionSeconds > l.positionSeconds) keptLocally.insert(l.animeId);
            continue;
        }
        held->second = l;
    }

    const std::map<qint64, Item> device = pickFurthestItemPerTitle(valuesOf(local));
    const std::map<qint64, Item> account = pickFurthestItemPerTitle(valuesOf(server));
    const std::map<qint64, Item> after = pickFurthestItemPerTitle(valuesOf(result));

    QHash<qint64, QString> titles;
    collectPreviewTitles(valuesOf(result), titles);
    collectPreviewTitles(valuesOf(local), titles);
    collectPreviewTitles(valuesOf(server), titles);

    std::set<qint64> ids;
    for (const auto* map : {&device, &account, &after}) {
        for (const auto& [id, item] : *map) ids.insert(id);
    }
    const auto pointIn = [](const std::map<qint64, Item>& map, qint64 id) -> std::optional<DeviceSyncProgressPoint> {
        const auto found = map.find(id);
        return found == map.end() ? std::nullopt : std::optional(DeviceSyncProgressPoint::of(found->second));
    };
    std::vector<DeviceSyncPreviewChange> changes;
    for (const qint64 id : ids) {
        DeviceSyncPreviewChange change;
        change.animeId = id;
        change.account = pointIn(account, id);
        change.result = pointIn(after, id);
        const std::optional<DeviceSyncProgressPoint> mine = pointIn(device, id);
        change.keptLocally = keptLocally.contains(id);
        change.deviceChanges = !change.keptLocally && !samePoint(mine, change.result);
        change.accountChanges = !samePoint(change.account, change.result);
        if (!change.deviceChanges && !change.accountChanges && !change.keptLocally) continue;
        change.title = titles.value(id, QStringLiteral("Аниме #") + QString::number(id));
        changes.push_back(std::move(change));
    }
    std::sort(changes.begin(), changes.end(), [](const DeviceSyncPreviewChange& a, const DeviceSyncPreviewChange& b) {
        const QString x = a.title.toLower();
        const QString y = b.title.toLower();
        return x != y ? x < y : a.animeId < b.animeId;
    });
    return changes;
}

QString formatProgressPosition(qint64 seconds) {
    const qint64 s = std::clamp<qint64>(seconds, 0, 86'400);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    const qint64 rest = s % 60;
    if (hours < 1) return twoDigits(minutes) + u':' + twoDigits(rest);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(rest);
}

QString describeProgressPoint(const DeviceSyncProgressPoint& point) {
    const QString time = QStringLiteral(" (") + formatProgressPosition(point.position) + u')';
    if (point.episode < 1) return translateText(QStringLiteral("Фильм")) + time;
    const QString episode = translateText(QStringLiteral("Серия")) + u' ' + QString::number(point.episode);
    const qint64 season = point.season.value_or(0);
    if (season < 2) return episode + time;
    return translateText(QStringLiteral("Сезон")) + u' ' + QString::number(season) + QStringLiteral(" · ") + episode + time;
}

}  // namespace quorvinel
