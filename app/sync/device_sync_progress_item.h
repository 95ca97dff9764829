#pragma once

#include "core/enums/app_enums.h"
#include "core/json.h"
#include "sync/sync_ordered_map.h"

#include <QString>

#include <optional>
#include <vector>

namespace quorvinel {

// One synced progress record: a title's position in the recently viewed
// list or in the Kodik player. A value: a change is a new copy. Texts and
// numbers are brought into range when read and again when written, so a
// record built in memory with odd values is still written in range.
struct DeviceSyncProgressItem {
    static constexpr qint64 kMaxEpisode = 1'000'000;
    static constexpr qint64 kMaxTranslationId = 2'147'483'647;
    static constexpr qint64 kMaxSeconds = 86'400;
    static constexpr qsizetype kMaxTitleLength = 300;
    static constexpr qsizetype kMaxTranslationTitleLength = 200;

    DeviceSyncProgressKind kind = DeviceSyncProgressKind::Recent;
    qint64 animeId = 0;
    QString title;
    QString posterUrl;
    qint64 episode = 0;  // 0: none
    std::optional<qint64> episodeArrayIndex;
    QString episodeTitle;
    std::optional<qint64> season;
    std::optional<qint64> translationId;
    QString translationTitle;
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0;  // 0: unknown
    qint64 updatedAtMs = 0;

    // Throws FormatException "Unknown device sync progress kind", "Invalid
    // anime id" or "Invalid device sync timestamp". `allowFuture` lifts the
    // seven-day limit ahead of the clock, for records this client wrote.
    static DeviceSyncProgressItem fromJson(const Json& map, bool allowFuture);
    // None for a value that is not a map or that fromJson refuses.
    static std::optional<DeviceSyncProgressItem> tryParse(const Json& value, bool allowFuture);

    // The slot the record fills: "recent:512:3", "kodik:512:1:3".
    QString syncKey() const;
    Json toJson() const;
    // Compact JSON of toJson, compared as text across devices.
    QString fingerprint() const;
    // Equal apart from the time of the change.
    static bool sameContent(const DeviceSyncProgressItem& a, const DeviceSyncProgressItem& b);

    bool operator==(const DeviceSyncProgressItem&) const = default;
};

// One record per sync key: the larger position wins, then the newer time,
// and on a full tie the later record. Newest first.
std::vector<DeviceSyncProgressItem> dedupeSyncItems(const std::vector<DeviceSyncProgressItem>& items);

// Local records laid over the server's, one per sync key, newest first. A
// local record replaces the one held for its key when it is further on or,
// at the same position, at least as new (a tie keeps the local one). Only a
// complete server state brings its records and its deletions: a local record
// older than its key's deletion time is then dropped.
std::vector<DeviceSyncProgressItem> mergeDeviceSyncItems(const std::vector<DeviceSyncProgressItem>& local,
                                                         bool serverComplete, const SyncIntMap& deletedAtMsByKey,
                                                         const std::vector<DeviceSyncProgressItem>& server);

}  // namespace quorvinel
