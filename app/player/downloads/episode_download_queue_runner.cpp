#include "player/downloads/episode_download_queue_runner.h"

#include "core/downloads/episode_download_queue.h"
#include "player/downloads/episode_download_service.h"

namespace quorvinel {

void installEpisodeDownloadQueueRunner() {
    EpisodeDownloadQueue::setDefaultJobRunner(&EpisodeDownloadService::downloadEpisode);
}

namespace {
[[maybe_unused]] const bool queueRunnerInstalled = (installEpisodeDownloadQueueRunner(), true);
}  // namespace

}  // namespace quorvinel
