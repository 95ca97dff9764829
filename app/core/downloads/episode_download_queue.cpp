#include "core/downloads/episode_download_queue.h"

namespace quorvinel {

QString downloadQueueKey(qint64 animeId, int episodeIndex) {
    return QString::number(animeId) + u'_' + QString::number(episodeIndex);
}

EpisodeDownloadQueue& EpisodeDownloadQueue::instance() {
    static EpisodeDownloadQueue queue;
    return queue;
}

std::optional<EpisodeDownloadProgress> EpisodeDownloadQueue::progressFor(qint64 animeId, int episodeIndex) const {
    const auto it = progress_.constFind(downloadQueueKey(animeId, episodeIndex));
    if (it == progress_.constEnd()) return std::nullopt;
    return *it;
}

bool EpisodeDownloadQueue::isQueuedFor(qint64 animeId, int episodeIndex) const {
    const auto progress = progressFor(animeId, episodeIndex);
    return progress && progress->queued;
}

bool EpisodeDownloadQueue::isWaitingFor(qint64 animeId, int episodeIndex) const {
    const auto progress = progressFor(animeId, episodeIndex);
    return progress && pendingResults_.contains(downloadQueueKey(animeId, episodeIndex)) && !progress->finished &&
           !progress->error;
}

}  // namespace quorvinel
