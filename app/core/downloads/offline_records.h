#pragma once

// The records the offline library keeps in the preferences: downloaded
// episodes, their playback progress and the user's playlists. They are read
// tolerantly (a stored value of the wrong kind reads as empty text or 0) and
// written back with their keys in a fixed order.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvinel {

// An integer of the offline records: the value's text form read as a
// base-10 integer (sign allowed, white space around ignored); anything else,
// a decimal such as 12.5, "12.0" or 42.0, true, null, reads as 0.
qint64 offlineIntegerOf(const Json& value);

// The download format generation of current downloads; older ones are legacy.
inline constexpr qint64 kCurrentDownloadSchemaVersion = 105;

// The key of a downloaded episode across the registry, the progress list and
// the library views: "<anime id>:<episode index>".
QString offlineEpisodeKey(qint64 animeId, qint64 episodeIndex);

struct DownloadedEpisodeEntry {
    qint64 animeId = 0;
    QString animeTitle;
    QString posterUrl;
    qint64 episodeIndex = 0;
    QString episodeTitle;
    QString localPath;
    QString sourceUrl;
    qint64 bytes = 0;
    qint64 durationSeconds = 0;
    qint64 downloadedAtMs = 0;
    qint64 downloadSchemaVersion = 0;

    // The eleven primary keys, in this order.
    Json toJson() const;
    // Alternate keys ("posterUrl", "durationSeconds", "cache_schema_version")
    // count only when the primary key is absent or null.
    static DownloadedEpisodeEntry fromJson(const Json& map);

    bool isUsable() const;
    bool isLegacyDownload() const { return downloadSchemaVersion < kCurrentDownloadSchemaVersion; }
    QString key() const { return offlineEpisodeKey(animeId, episodeIndex); }

    bool operator==(const DownloadedEpisodeEntry&) const = default;
};

struct OfflineEpisodeProgress {
    qint64 animeId = 0;
    QString animeTitle;
    QString posterUrl;
    qint64 episodeIndex = 0;
    QString episodeTitle;
    qint64 positionSeconds = 0;
    qint64 durationSeconds = 0;
    qint64 updatedAtMs = 0;

    Json toJson() const;
    static OfflineEpisodeProgress fromJson(const Json& map);
    bool isUsable() const { return animeId >= 1 && episodeIndex >= 0; }
    QString key() const { return offlineEpisodeKey(animeId, episodeIndex); }

    bool operator==(const OfflineEpisodeProgress&) const = default;
};

struct OfflinePlaylist {
    QString id;
    QString title;
    QList<qint64> animeIds;  // unique, positive, in first-occurrence order
    qint64 createdAtMs = 0;
    qint64 updatedAtMs = 0;

    Json toJson() const;
    static OfflinePlaylist fromJson(const Json& map);

    bool operator==(const OfflinePlaylist&) const = default;
};

// The downloaded episodes of one title, ascending by episode index.
struct DownloadedAnimeGroup {
    qint64 animeId = 0;
    QString title;
    QString posterUrl;
    QList<DownloadedEpisodeEntry> episodes;

    qint64 totalBytes() const;
};

// Storage figures of the device holding the downloads.
struct DeviceStorageInfo {
    qint64 totalBytes = 0;
    qint64 availableBytes = 0;
    qint64 usedBytes = 0;

    bool operator==(const DeviceStorageInfo&) const = default;
};

}  // namespace quorvinel
