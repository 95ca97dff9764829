#include "core/downloads/offline_records.h"

#include "core/values/json_value_readers.h"

#include <QSet>

#include <limits>

namespace quorvinel {
namespace {

// Only decimal digits: the shared integer reader also takes "0x" forms,
// which the offline records do not.
std::optional<qint64> parseDecimal(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    if (text.front() == u'+' || text.front() == u'-') {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty()) return std::nullopt;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    quint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        const quint64 digit = quint64(c.unicode() - u'0');
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return negative ? qint64(0 - value) : qint64(value);
}

// A missing or null value is empty text; anything else its text form.
QString textOf(const Json& value) { return value.is_null() ? QString() : jsonTextForm(value); }

const Json& primaryOr(const Json& map, std::string_view primary, std::string_view alternate) {
    return firstNonNullValue(map, {primary, alternate});
}

}  // namespace

qint64 offlineIntegerOf(const Json& value) { return parseDecimal(jsonTextForm(value)).value_or(0); }

QString offlineEpisodeKey(qint64 animeId, qint64 episodeIndex) {
    return QString::number(animeId) + u':' + QString::number(episodeIndex);
}

Json DownloadedEpisodeEntry::toJson() const {
    Json map = Json::object();
    map["anime_id"] = animeId;
    map["anime_title"] = animeTitle.toStdString();
    map["poster_url"] = posterUrl.toStdString();
    map["episode_index"] = episodeIndex;
    map["episode_title"] = episodeTitle.toStdString();
    map["local_path"] = localPath.toStdString();
    map["source_url"] = sourceUrl.toStdString();
    map["bytes"] = bytes;
    map["duration_seconds"] = durationSeconds;
    map["downloaded_at_ms"] = downloadedAtMs;
    map["download_schema_version"] = downloadSchemaVersion;
    return map;
}

DownloadedEpisodeEntry DownloadedEpisodeEntry::fromJson(const Json& map) {
    DownloadedEpisodeEntry entry;
    entry.animeId = offlineIntegerOf(jsonValueAt(map, "anime_id"));
    entry.animeTitle = textOf(jsonValueAt(map, "anime_title"));
    entry.posterUrl = textOf(primaryOr(map, "poster_url", "posterUrl")).trimmed();
    entry.episodeIndex = offlineIntegerOf(jsonValueAt(map, "episode_index"));
    entry.episodeTitle = textOf(jsonValueAt(map, "episode_title"));
    entry.localPath = textOf(jsonValueAt(map, "local_path"));
    entry.sourceUrl = textOf(jsonValueAt(map, "source_url"));
    entry.bytes = offlineIntegerOf(jsonValueAt(map, "bytes"));
    entry.durationSeconds = offlineIntegerOf(primaryOr(map, "duration_seconds", "durationSeconds"));
    entry.downloadedAtMs = offlineIntegerOf(jsonValueAt(map, "downloaded_at_ms"));
    entry.downloadSchemaVersion =
        offlineIntegerOf(primaryOr(map, "download_schema_version", "cache_schema_version"));
    return entry;
}

bool DownloadedEpisodeEntry::isUsable() const {
    return animeId > 0 && episodeIndex >= 0 && !localPath.trimmed().isEmpty();
}

Json OfflineEpisodeProgress::toJson() const {
    Json map = Json::object();
    map["anime_id"] = animeId;
    map["anime_title"] = animeTitle.toStdString();
    map["poster_url"] = posterUrl.toStdString();
    map["episode_index"] = episodeIndex;
    map["episode_title"] = episodeTitle.toStdString();
    map["position_seconds"] = positionSeconds;
    map["duration_seconds"] = durationSeconds;
    map["updated_at_ms"] = updatedAtMs;
    return map;
}

OfflineEpisodeProgress OfflineEpisodeProgress::fromJson(const Json& map) {
    OfflineEpisodeProgress progress;
    progress.animeId = offlineIntegerOf(jsonValueAt(map, "anime_id"));
    progress.animeTitle = textOf(jsonValueAt(map, "anime_title"));
    progress.posterUrl = textOf(primaryOr(map, "poster_url", "posterUrl")).trimmed();
    progress.episodeIndex = offlineIntegerOf(jsonValueAt(map, "episode_index"));
    progress.episodeTitle = textOf(jsonValueAt(map, "episode_title"));
    progress.positionSeconds = offlineIntegerOf(jsonValueAt(map, "position_seconds"));
    progress.durationSeconds = offlineIntegerOf(jsonValueAt(map, "duration_seconds"));
    progress.updatedAtMs = offlineIntegerOf(jsonValueAt(map, "updated_at_ms"));
    return progress;
}

Json OfflinePlaylist::toJson() const {
    Json ids = Json::array();
    for (qint64 id : animeIds) ids.push_back(id);
    Json map = Json::object();
    map["id"] = id.toStdString();
    map["title"] = title.toStdString();
    map["anime_ids"] = std::move(ids);
    map["created_at_ms"] = createdAtMs;
    map["updated_at_ms"] = updatedAtMs;
    return map;
}

OfflinePlaylist OfflinePlaylist::fromJson(const Json& map) {
    OfflinePlaylist playlist;
    playlist.id = textOf(jsonValueAt(map, "id")).trimmed();
    playlist.title = textOf(jsonValueAt(map, "title")).trimmed();
    const Json& ids = primaryOr(map, "anime_ids", "animeIds");
    if (ids.is_array()) {
        QSet<qint64> taken;
        for (const Json& item : ids) {
            const qint64 id = item.is_null() ? 0 : offlineIntegerOf(item);
            if (id < 1 || taken.contains(id)) continue;
            taken.insert(id);
            playlist.animeIds.append(id);
        }
    }
    playlist.createdAtMs = offlineIntegerOf(jsonValueAt(map, "created_at_ms"));
    playlist.updatedAtMs = offlineIntegerOf(jsonValueAt(map, "updated_at_ms"));
    return playlist;
}

qint64 DownloadedAnimeGroup::totalBytes() const {
    qint64 total = 0;
    for (const DownloadedEpisodeEntry& episode : episodes) total += episode.bytes;
    return total;
}

}  // namespace quorvinel
