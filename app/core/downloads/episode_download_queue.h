#pragma once

// EpisodeDownloadQueue: the app's one queue of episode downloads. One job per
// episode (keyed by downloadQueueKey), at most kMaxRunning running in the
// order they came, one shared result for every caller of the same episode, a
// progress record per job for the views, cancellation, and a summary notice
// of what runs, throttled to one per kNoticeThrottle while progress ticks.
//
// The work of a job is the download service's; the player area installs it
// as the job runner at start-up (tests install fakes).

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/downloads/download_cancel_token.h"
#include "core/downloads/offline_records.h"
#include "core/titles/anime_details.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace quorvinel {

// The title id, "_" and the episode index.
QString downloadQueueKey(qint64 animeId, int episodeIndex);

// Sorted distinct runs of consecutive numbers: 1, 2, 3, 5, 7, 8 → "1-3", "5", "7-8".
QStringList compressEpisodeRanges(QList<int> numbers);

// A progress value as the queue counts it: NaN and infinities as 0, others
// clamped to 0..1.
double sanitizedDownloadProgress(double value);

struct EpisodeDownloadProgress {
    qint64 animeId = 0;
    QString animeTitle;
    int episodeIndex = 0;
    QString episodeTitle;
    QString episodeLabel;
    QList<int> episodeNumbers;  // only those above 0
    double progress = 0;        // 0..1
    bool queued = false;        // from enqueueing until a slot takes the job
    bool done = false;          // with progress 1.0; dropped 2 s later
    bool cancelRequested = false;
    std::optional<QString> error;
    qint64 enqueuedAtMs = 0;

    struct Update {
        // None keeps the old error; a value (which may be none) replaces it.
        std::optional<std::optional<QString>> error;
        bool cancelRequested = false;
        std::optional<double> progress;
        std::optional<bool> queued;
        std::optional<bool> done;
    };
    EpisodeDownloadProgress copyWith(const Update& update) const;

    bool hasNumericLabel() const;
    // Numeric labels by first number, then count; then by enqueue time and index.
    static bool compareForDisplay(const EpisodeDownloadProgress& a, const EpisodeDownloadProgress& b);
};

// One downloads-indicator row: a title with its running episodes.
struct DownloadTitleGroup {
    qint64 animeId = 0;
    QString title;
    double progress = 0;  // 0..1
    QString episodesLabel;
};

struct EpisodeDownloadJob {
    AnimeDetails title;
    int episodeIndex = 0;
    QString quality;
    DownloadCancelTokenPtr token;
};

// The app-wide receiver of the queue's summary notice.
class DownloadNoticeSink {
public:
    virtual ~DownloadNoticeSink() = default;
    virtual void show(const QString& title, const QString& summary, int activeCount, double overallProgress) = 0;
    virtual void clear() = 0;

    // The sink in use: one that does nothing unless another was installed.
    static DownloadNoticeSink& instance();
    // Null restores the silent sink. The caller keeps ownership.
    static void install(DownloadNoticeSink* sink);
};

class EpisodeDownloadQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 5;
    static constexpr std::chrono::milliseconds kNoticeThrottle{420};
    static constexpr std::chrono::milliseconds kDoneRetention{2000};
    static constexpr std::chrono::milliseconds kErrorRetention{6000};

    using ProgressCallback = std::function<void(double fraction)>;
    // The work of one job: the downloaded episode's entry, or its failure.
    using JobRunner = std::function<Task<DownloadedEpisodeEntry>(AnimeDetails title, DownloadCancelTokenPtr token,
                                                                 int episodeIndex, ProgressCallback progress,
                                                                 QString quality)>;
    // What a job that ended after its cancellation had written is removed with.
    using EpisodeRemover = std::function<Task<void>(qint64 animeId, qint64 episodeIndex)>;

    static EpisodeDownloadQueue& instance();
    // The runner every queue uses unless one was set on it.
    static void setDefaultJobRunner(JobRunner runner);
    void setJobRunnerForTesting(JobRunner runner) { runner_ = std::move(runner); }
    void setEpisodeRemoverForTesting(EpisodeRemover remover) { remover_ = std::move(remover); }
    // Drops every job and record of the app's queue (their results fail as
    // cancelled) and its runner.
    static void resetForTesting();

    EpisodeDownloadQueue();
    ~EpisodeDownloadQueue() override;

    Task<DownloadedEpisodeEntry> enqueue(AnimeDetails title, int episodeIndex, QString quality);
    void cancel(qint64 animeId, int episodeIndex);

    bool isActive(qint64 animeId, int episodeIndex) const;
    std::optional<EpisodeDownloadProgress> progressOf(qint64 animeId, int episodeIndex) const;
    QList<EpisodeDownloadProgress> activeDownloads() const;
    double overallProgress() const;
    QList<DownloadTitleGroup> titleGroups() const;
    QString summaryLine() const;
    QString noticeTitle() const;
    static QString episodesLabel(const QList<EpisodeDownloadProgress>& records);

    // The watch tab's row reads.
    bool isQueuedFor(qint64 animeId, int episodeIndex) const {
        const auto p = progressOf(animeId, episodeIndex);
        return p && p->queued;
    }
    bool isWaitingFor(qint64 animeId, int episodeIndex) const { return isActive(animeId, episodeIndex); }

    int runningCount() const { return int(running_.size()); }
    int waitingCount() const { return int(waiting_.size()); }

signals:
    void changed();

private:
    struct Pending {
        Completer<DownloadedEpisodeEntry> completer;
        Task<DownloadedEpisodeEntry> result;
        DownloadCancelTokenPtr token;
    };

    void notifyChanged(bool force = false);
    void scheduleNotice(bool force);
    void publishNotice();
    void stopNoticeTimer();
    void pump();
    void startJob(const QString& key, EpisodeDownloadJob job);
    Task<void> runJob(QString key, EpisodeDownloadJob job, Pending pending);
    void updateRecord(const QString& key, const EpisodeDownloadProgress::Update& update);
    void removeLater(const QString& key, std::chrono::milliseconds after, bool whenDone);
    DownloadTitleGroup groupOf(QList<EpisodeDownloadProgress> records) const;

    JobRunner runner_;
    EpisodeRemover remover_;
    // Insertion order of pending results (the order of activeDownloads).
    QStringList pendingOrder_;
    QHash<QString, EpisodeDownloadProgress> progress_;
    QHash<QString, Pending> pending_;
    std::deque<EpisodeDownloadJob> waiting_;
    QSet<QString> running_;
    // The notice timer: the clock that started it and its id.
    Clock* noticeClock_ = nullptr;
    Clock::TimerId noticeTimer_ = 0;
    qint64 lastNoticeMs_ = 0;
    // Raised by resetForTesting so that late ends of dropped jobs change nothing.
    quint64 generation_ = 0;
};

}  // namespace quorvinel
