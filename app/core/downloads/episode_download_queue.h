#pragma once

// The read side of the episode download queue: one queue per process, whose
// progress records and pending results are keyed by downloadQueueKey. The
// watch tab reads it for each episode row. Its jobs (enqueue, cancel, the
// download slots) come with the downloads feature; until then it stays empty.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvinel {

// The title id, "_" and the episode index.
QString downloadQueueKey(qint64 animeId, int episodeIndex);

struct EpisodeDownloadProgress {
    double receivedFraction = 0;  // 0..1
    bool queued = false;          // from enqueueing until a slot takes the job
    bool finished = false;        // with the fraction 1.0; dropped 2 s later
    bool cancelRequested = false;
    std::optional<QString> error;
};

class EpisodeDownloadQueue : public QObject {
    Q_OBJECT
public:
    static EpisodeDownloadQueue& instance();

    std::optional<EpisodeDownloadProgress> progressFor(qint64 animeId, int episodeIndex) const;
    // The record's queued flag; false without a record.
    bool isQueuedFor(qint64 animeId, int episodeIndex) const;
    // A record exists, a result is still pending, the record is not finished
    // and carries no error: the download waits for a slot or runs.
    bool isWaitingFor(qint64 animeId, int episodeIndex) const;

signals:
    void changed();

protected:
    QHash<QString, EpisodeDownloadProgress> progress_;
    QSet<QString> pendingResults_;
};

}  // namespace quorvinel
