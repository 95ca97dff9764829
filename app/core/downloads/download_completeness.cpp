#include "core/downloads/download_completeness.h"

#include "core/downloads/local_playlist_stats.h"
#include "core/downloads/offline_download_store.h"

#include <QtGlobal>

#include <cmath>

namespace quorvinel {

DownloadCheck checkDownload(const DownloadedEpisodeEntry& entry) {
    try {
        const QString path = entry.localPath.trimmed();
        if (path.isEmpty()) return DownloadCheck::incomplete;
        switch (localFileState(path)) {
        case LocalFileState::present: break;
        case LocalFileState::absentOrEmpty: return DownloadCheck::incomplete;
        case LocalFileState::unreadable: return DownloadCheck::unreadable;
        }
        if (!path.toLower().endsWith(QLatin1String(".m3u8"))) return DownloadCheck::complete;
        const LocalPlaylistStats stats = analyseLocalPlaylist(path);
        if (stats.segmentCount < 1 || stats.missingFile || stats.outsideReference) return DownloadCheck::incomplete;
        const qint64 seconds =
            stats.durationSeconds > 0 ? qint64(std::llround(stats.durationSeconds)) : entry.durationSeconds;
        if (seconds > 0 && seconds < 45 && stats.segmentCount <= 4) return DownloadCheck::incomplete;
        if (stats.segmentCount <= 1 && seconds < 60) return DownloadCheck::incomplete;
        return DownloadCheck::complete;
    } catch (...) {
        return DownloadCheck::unreadable;
    }
}

Task<bool> isDownloadComplete(DownloadedEpisodeEntry entry) { co_return checkDownload(entry) == DownloadCheck::complete; }

Task<std::optional<DownloadedEpisodeEntry>> findDownloadedEpisode(qint64 animeId, qint64 episodeIndex) {
    const QList<DownloadedEpisodeEntry> entries = co_await OfflineDownloadStore::loadDownloadedEpisodes();
    for (const DownloadedEpisodeEntry& entry : entries) {
        if (entry.animeId == animeId && entry.episodeIndex == episodeIndex) co_return entry;
    }
    co_return std::nullopt;
}

Task<std::optional<DownloadedEpisodeEntry>> findCompleteDownload(qint64 animeId, qint64 episodeIndex) {
    const std::optional<DownloadedEpisodeEntry> entry = co_await findDownloadedEpisode(animeId, episodeIndex);
    if (!entry) co_return std::nullopt;
    switch (checkDownload(*entry)) {
    case DownloadCheck::complete: co_return entry;
    case DownloadCheck::unreadable: co_return std::nullopt;
    case DownloadCheck::incomplete: break;
    }
    try {
        co_await OfflineDownloadStore::removeDownloadedEntries({*entry});
    } catch (const DownloadFilesLeftException& e) {
        // The entry has left the registry; its files stay until everything is cleared.
        qWarning("%s", e.what());
    }
    co_return std::nullopt;
}

}  // namespace quorvinel
