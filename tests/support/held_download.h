#pragma once

// One episode download that runs until the test ends it: the queue shows it
// as running (its indicators, badges and rows) while `job` is pending.

#include "core/async/task.h"
#include "core/downloads/episode_download_queue.h"

#include <QString>

namespace quorvinel::test {

struct HeldDownload {
    Completer<DownloadedEpisodeEntry> job;

    explicit HeldDownload(qint64 titleId = 1001) {
        EpisodeDownloadQueue::resetForTesting();
        EpisodeDownloadQueue::instance().setJobRunnerForTesting(
            [this](AnimeDetails, DownloadCancelTokenPtr, int, EpisodeDownloadQueue::ProgressCallback, QString) {
                return job.task();
            });
        AnimeDetails::Fields fields;
        fields.id = titleId;
        fields.title = QStringLiteral("Title");
        fields.episodes.append(AnimeEpisodeLink{QStringLiteral("1 серия"), "https://v"});
        EpisodeDownloadQueue::instance().enqueue(AnimeDetails(std::move(fields)), 0, {});
    }
    ~HeldDownload() { EpisodeDownloadQueue::resetForTesting(); }

    void finish() { job.complete(DownloadedEpisodeEntry{}); }
};

}  // namespace quorvinel::test
