#include "core/downloads/episode_download_queue.h"

#include "core/api/download_cancellations.h"
#include "core/downloads/offline_download_store.h"
#include "core/errors.h"
#include "core/texts/translate.h"

#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace quorvinel {
namespace {

class SilentNoticeSink final : public DownloadNoticeSink {
public:
    void show(const QString&, const QString&, int, double) override {}
    void clear() override {}
};

SilentNoticeSink& silentSink() {
    static SilentNoticeSink sink;
    return sink;
}

DownloadNoticeSink*& installedSink() {
    static DownloadNoticeSink* sink = nullptr;
    return sink;
}

EpisodeDownloadQueue::JobRunner& defaultRunner() {
    static EpisodeDownloadQueue::JobRunner runner;
    return runner;
}

bool isCancellation(const std::exception_ptr& failure, const DownloadCancelTokenPtr& token) {
    // By type only: a transfer time-out reads as "Operation canceled" in
    // Qt's text and is a failure, not a cancellation.
    return (token && token->isCancelled()) || failureIs<DownloadCancelledException>(failure);
}

Task<void> observeQuietly(Task<DownloadedEpisodeEntry> task) {
    try {
        co_await task;
    } catch (...) {
    }
}

double meanProgress(const QList<EpisodeDownloadProgress>& records) {
    if (records.isEmpty()) return 0;
    double sum = 0;
    for (const EpisodeDownloadProgress& r : records) sum += sanitizedDownloadProgress(r.progress);
    return std::clamp(sum / double(records.size()), 0.0, 1.0);
}

}  // namespace

QString downloadQueueKey(qint64 animeId, int episodeIndex) {
    return QString::number(animeId) + u'_' + QString::number(episodeIndex);
}

double sanitizedDownloadProgress(double value) {
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, 0.0, 1.0);
}

QStringList compressEpisodeRanges(QList<int> numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList runs;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        runs << (i == j ? QString::number(numbers[i])
                        : QString::number(numbers[i]) + u'-' + QString::number(numbers[j]));
        i = j + 1;
    }
    return runs;
}

// ---- EpisodeDownloadProgress ----

EpisodeDownloadProgress EpisodeDownloadProgress::copyWith(const Update& update) const {
    EpisodeDownloadProgress copy = *this;
    if (update.error) copy.error = *update.error;
    copy.cancelRequested = update.cancelRequested;
    if (update.progress) copy.progress = *update.progress;
    if (update.queued) copy.queued = *update.queued;
    if (update.done) copy.done = *update.done;
    return copy;
}

bool EpisodeDownloadProgress::hasNumericLabel() const {
    if (episodeNumbers.isEmpty()) return false;
    if (std::any_of(episodeNumbers.begin(), episodeNumbers.end(), [](int n) { return n < 1; })) return false;
    static const QRegularExpression pattern(QStringLiteral("^\\d+(?:\\s*[-\u2013\u2014\u2212]\\s*\\d+)?$"));
    return pattern.match(episodeLabel.trimmed()).hasMatch();
}

bool EpisodeDownloadProgress::compareForDisplay(const EpisodeDownloadProgress& a, const EpisodeDownloadProgress& b) {
    if (a.hasNumericLabel() && b.hasNumericLabel()) {
        const int firstA = a.episodeNumbers.isEmpty() ? a.episodeIndex : a.episodeNumbers.first();
        const int firstB = b.episodeNumbers.isEmpty() ? b.episodeIndex : b.episodeNumbers.first();
        if (firstA != firstB) return firstA < firstB;
        if (a.episodeNumbers.size() != b.episodeNumbers.size()) return a.episodeNumbers.size() < b.episodeNumbers.size();
    }
    if (a.enqueuedAtMs != b.enqueuedAtMs) return a.enqueuedAtMs < b.enqueuedAtMs;
    return a.episodeIndex < b.episodeIndex;
}

// ---- DownloadNoticeSink ----

DownloadNoticeSink& DownloadNoticeSink::instance() {
    DownloadNoticeSink* sink = installedSink();
    return sink ? *sink : silentSink();
}

void DownloadNoticeSink::install(DownloadNoticeSink* sink) { installedSink() = sink; }

// ---- EpisodeDownloadQueue ----

EpisodeDownloadQueue& EpisodeDownloadQueue::instance() {
    static EpisodeDownloadQueue queue;
    return queue;
}

void EpisodeDownloadQueue::setDefaultJobRunner(JobRunner runner) { defaultRunner() = std::move(runner); }

EpisodeDownloadQueue::EpisodeDownloadQueue() = default;

EpisodeDownloadQueue::~EpisodeDownloadQueue() { stopNoticeTimer(); }

void EpisodeDownloadQueue::resetForTesting() {
    EpisodeDownloadQueue& q = instance();
    ++q.generation_;
    q.stopNoticeTimer();
    const QHash<QString, Pending> pending = std::exchange(q.pending_, {});
    q.progress_.clear();
    q.pendingOrder_.clear();
    q.waiting_.clear();
    q.running_.clear();
    q.lastNoticeMs_ = 0;
    q.runner_ = {};
    q.remover_ = {};
    for (const Pending& p : pending) {
        if (p.token) p.token->cancel();
        p.completer.completeError(DownloadCancelledException());
        // A test that dropped its results has seen enough of them.
        observeQuietly(p.result);
    }
}

Task<DownloadedEpisodeEntry> EpisodeDownloadQueue::enqueue(AnimeDetails title, int episodeIndex, QString quality) {
    const QString key = downloadQueueKey(title.id(), episodeIndex);
    if (const auto it = pending_.constFind(key); it != pending_.constEnd()) return it->result;

    Pending pending;
    pending.token = std::make_shared<DownloadCancelToken>();
    pending.result = pending.completer.task();
    pending_.insert(key, pending);
    pendingOrder_.removeAll(key);
    pendingOrder_.append(key);

    EpisodeDownloadProgress record;
    record.animeId = title.id();
    record.animeTitle = title.title();
    record.episodeIndex = episodeIndex;
    if (episodeIndex >= 0 && episodeIndex < title.episodes().size()) {
        const AnimeEpisodeLink& episode = title.episodes()[episodeIndex];
        record.episodeTitle = episode.title;
        record.episodeLabel = AnimeDetails::episodeSemanticsAt(episode, episodeIndex).label.trimmed();
        for (int n : AnimeDetails::episodeNumbersAt(episode, episodeIndex)) {
            if (n > 0) record.episodeNumbers.append(n);
        }
    }
    record.queued = true;
    record.enqueuedAtMs = clock::nowMs();
    progress_.insert(key, record);

    waiting_.push_back(EpisodeDownloadJob{std::move(title), episodeIndex, std::move(quality), pending.token});
    notifyChanged(true);
    pump();
    return pending.result;
}

void EpisodeDownloadQueue::cancel(qint64 animeId, int episodeIndex) {
    const QString key = downloadQueueKey(animeId, episodeIndex);
    const auto pendingIt = pending_.constFind(key);
    const auto recordIt = progress_.constFind(key);
    if (pendingIt == pending_.constEnd() || !pendingIt->token || recordIt == progress_.constEnd()) return;
    const Pending pending = *pendingIt;

    if (recordIt->queued && !running_.contains(key)) {
        pending.token->cancel();
        std::erase_if(waiting_, [&](const EpisodeDownloadJob& job) {
            return downloadQueueKey(job.title.id(), job.episodeIndex) == key;
        });
        pending_.remove(key);
        pendingOrder_.removeAll(key);
        progress_.remove(key);
        pending.completer.completeError(DownloadCancelledException());
        notifyChanged(true);
        pump();
        return;
    }
    if (!running_.contains(key)) return;  // ended already: its result stands
    updateRecord(key, {.error = std::optional<QString>(), .cancelRequested = true});
    notifyChanged();
    pending.token->cancel();
}

void EpisodeDownloadQueue::pump() {
    while (running_.size() < kMaxRunning && !waiting_.empty()) {
        EpisodeDownloadJob job = std::move(waiting_.front());
        waiting_.pop_front();
        const QString key = downloadQueueKey(job.title.id(), job.episodeIndex);
        const auto pendingIt = pending_.constFind(key);
        if (pendingIt == pending_.constEnd() || !progress_.contains(key)) continue;
        if (job.token->isCancelled()) {
            const Pending pending = *pendingIt;
            pending_.remove(key);
            pendingOrder_.removeAll(key);
            progress_.remove(key);
            pending.completer.completeError(DownloadCancelledException());
            notifyChanged(true);
            continue;
        }
        startJob(key, std::move(job));
    }
}

void EpisodeDownloadQueue::startJob(const QString& key, EpisodeDownloadJob job) {
    running_.insert(key);
    updateRecord(key, {.error = std::optional<QString>(), .cancelRequested = false, .progress = 0.02,
                       .queued = false, .done = false});
    emit changed();
    scheduleNotice(true);
    const Pending pending = pending_.value(key);
    // Detached: runJob ends every outcome itself.
    runJob(key, std::move(job), pending);
}

Task<void> EpisodeDownloadQueue::runJob(QString key, EpisodeDownloadJob job, Pending pending) {
    QPointer<EpisodeDownloadQueue> self(this);
    const quint64 generation = generation_;
    const auto current = [&] { return self && generation == generation_; };
    const JobRunner runner = runner_ ? runner_ : defaultRunner();

    ProgressCallback onProgress = [self, generation, key](double value) {
        if (!self || generation != self->generation_ || !self->progress_.contains(key)) return;
        self->updateRecord(key, {.error = std::optional<QString>(), .cancelRequested = false,
                                 .progress = sanitizedDownloadProgress(value), .queued = false, .done = false});
        self->notifyChanged();
    };

    std::optional<DownloadedEpisodeEntry> entry;
    std::exception_ptr failure;
    try {
        if (!runner) throw StateException(QStringLiteral("no download service"));
        entry = co_await runner(job.title, job.token, job.episodeIndex, std::move(onProgress), job.quality);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!current()) co_return;

    if (entry && job.token->isCancelled()) {
        // Cancelled while it was ending: the cancellation stands, and what the
        // job had recorded goes again, so nothing reads as downloaded.
        const EpisodeRemover remove = remover_ ? remover_ : EpisodeRemover(&OfflineDownloadStore::deleteDownloadedEpisode);
        try {
            co_await remove(entry->animeId, entry->episodeIndex);
        } catch (...) {
        }
        if (!current()) co_return;
        entry.reset();
        failure = std::make_exception_ptr(DownloadCancelledException());
    }

    if (entry) {
        if (progress_.contains(key)) {
            updateRecord(key, {.error = std::optional<QString>(), .cancelRequested = false, .progress = 1.0,
                               .queued = false, .done = true});
            notifyChanged(true);
        }
        pending.completer.complete(*entry);
        removeLater(key, kDoneRetention, true);
    } else if (!isCancellation(failure, job.token)) {
        if (progress_.contains(key)) {
            updateRecord(key, {.error = std::optional<QString>(errorTextForm(failure)), .cancelRequested = false,
                               .queued = false});
            notifyChanged(true);
        }
        pending.completer.completeError(failure);
        removeLater(key, kErrorRetention, false);
    } else {
        progress_.remove(key);
        notifyChanged(true);
        pending.completer.completeError(DownloadCancelledException());
    }

    running_.remove(key);
    pending_.remove(key);
    pendingOrder_.removeAll(key);
    notifyChanged(true);
    pump();
}

void EpisodeDownloadQueue::removeLater(const QString& key, std::chrono::milliseconds after, bool whenDone) {
    const quint64 generation = generation_;
    clock::singleShot(after, this, [this, key, whenDone, generation] {
        if (generation != generation_) return;
        const auto it = progress_.constFind(key);
        if (it == progress_.constEnd()) return;
        if (whenDone ? !it->done : !it->error) return;
        // A new job of the key has its own record by now.
        if (pending_.contains(key)) return;
        progress_.remove(key);
        notifyChanged();
    });
}

void EpisodeDownloadQueue::updateRecord(const QString& key, const EpisodeDownloadProgress::Update& update) {
    const auto it = progress_.find(key);
    if (it == progress_.end()) return;
    *it = it->copyWith(update);
}

bool EpisodeDownloadQueue::isActive(qint64 animeId, int episodeIndex) const {
    const QString key = downloadQueueKey(animeId, episodeIndex);
    const auto it = progress_.constFind(key);
    return it != progress_.constEnd() && pending_.contains(key) && !it->done && !it->error;
}

std::optional<EpisodeDownloadProgress> EpisodeDownloadQueue::progressOf(qint64 animeId, int episodeIndex) const {
    const auto it = progress_.constFind(downloadQueueKey(animeId, episodeIndex));
    if (it == progress_.constEnd()) return std::nullopt;
    return *it;
}

QList<EpisodeDownloadProgress> EpisodeDownloadQueue::activeDownloads() const {
    QList<EpisodeDownloadProgress> active;
    for (const QString& key : pendingOrder_) {
        const auto it = progress_.constFind(key);
        if (it == progress_.constEnd() || it->done || it->error) continue;
        active.append(*it);
    }
    return active;
}

double EpisodeDownloadQueue::overallProgress() const { return meanProgress(activeDownloads()); }

QList<DownloadTitleGroup> EpisodeDownloadQueue::titleGroups() const {
    QList<qint64> order;
    QHash<qint64, QList<EpisodeDownloadProgress>> byTitle;
    for (const EpisodeDownloadProgress& record : activeDownloads()) {
        if (!byTitle.contains(record.animeId)) order.append(record.animeId);
        byTitle[record.animeId].append(record);
    }
    QList<DownloadTitleGroup> groups;
    for (qint64 id : order) groups.append(groupOf(byTitle.value(id)));
    return groups;
}

DownloadTitleGroup EpisodeDownloadQueue::groupOf(QList<EpisodeDownloadProgress> records) const {
    std::stable_sort(records.begin(), records.end(), &EpisodeDownloadProgress::compareForDisplay);
    DownloadTitleGroup group;
    group.animeId = records.isEmpty() ? 0 : records.first().animeId;
    group.progress = meanProgress(records);
    group.title = records.isEmpty() ? QString() : records.first().animeTitle;
    group.episodesLabel = episodesLabel(records);
    return group;
}

QString EpisodeDownloadQueue::episodesLabel(const QList<EpisodeDownloadProgress>& records) {
    const QString single = translateKeyedText(QStringLiteral("download_overlay_episode_single"));
    const QString plural = translateKeyedText(QStringLiteral("download_overlay_episode_plural"));
    const bool allNumeric = !records.isEmpty() && std::all_of(records.begin(), records.end(), [](const auto& r) {
        return r.hasNumericLabel();
    });
    if (allNumeric) {
        QList<int> numbers;
        for (const EpisodeDownloadProgress& r : records) {
            for (int n : r.episodeNumbers) {
                if (n > 0) numbers.append(n);
            }
        }
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return (numbers.size() == 1 ? single : plural) + u' ' + compressEpisodeRanges(numbers).join(u", ");
    }
    QStringList labels;
    for (const EpisodeDownloadProgress& r : records) {
        const QString label = r.episodeLabel.trimmed();
        if (!label.isEmpty() && !labels.contains(label)) labels.append(label);
    }
    if (labels.isEmpty()) return translateKeyedText(QStringLiteral("downloads_active"));
    const QString joined =
        labels.size() > 4 ? labels.mid(0, 4).join(u", ") + QStringLiteral(", \u2026") : labels.join(u", ");
    return (labels.size() == 1 ? single : plural) + u' ' + joined;
}

QString EpisodeDownloadQueue::summaryLine() const {
    const QList<DownloadTitleGroup> groups = titleGroups();
    if (groups.isEmpty()) return QString();
    if (groups.size() == 1) return groups.first().episodesLabel;
    return groups.first().title + QStringLiteral(" \u2022 ") + groups.first().episodesLabel +
           QStringLiteral(" \u2022 +") + QString::number(groups.size() - 1);
}

QString EpisodeDownloadQueue::noticeTitle() const {
    const QList<DownloadTitleGroup> groups = titleGroups();
    if (groups.size() == 1 && !groups.first().title.trimmed().isEmpty()) return groups.first().title;
    return translateKeyedText(QStringLiteral("downloads_active"));
}

// ---- Notice ----

void EpisodeDownloadQueue::notifyChanged(bool force) {
    emit changed();
    scheduleNotice(force);
}

void EpisodeDownloadQueue::stopNoticeTimer() {
    if (noticeClock_) Clock::stopTimerOn(noticeClock_, noticeTimer_);
    noticeClock_ = nullptr;
    noticeTimer_ = 0;
}

void EpisodeDownloadQueue::scheduleNotice(bool force) {
    stopNoticeTimer();
    if (activeDownloads().isEmpty()) {
        lastNoticeMs_ = clock::nowMs();
        DownloadNoticeSink::instance().clear();
        return;
    }
    if (force) {
        publishNotice();
        return;
    }
    const qint64 wait = kNoticeThrottle.count() - (clock::nowMs() - lastNoticeMs_);
    if (wait <= 0) {
        publishNotice();
        return;
    }
    noticeClock_ = &Clock::current();
    QPointer<EpisodeDownloadQueue> self(this);
    noticeTimer_ = noticeClock_->startTimer(std::chrono::milliseconds(wait), false, Zone::bind([self] {
                                                if (self) self->publishNotice();
                                            }));
}

void EpisodeDownloadQueue::publishNotice() {
    stopNoticeTimer();
    lastNoticeMs_ = clock::nowMs();
    DownloadNoticeSink::instance().show(noticeTitle(), summaryLine(), int(activeDownloads().size()),
                                        overallProgress());
}

}  // namespace quorvinel

#include "moc_episode_download_queue.cpp"
