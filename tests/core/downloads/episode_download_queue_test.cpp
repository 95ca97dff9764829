#include "core/api/download_cancellations.h"
#include "core/downloads/episode_download_queue.h"
#include "core/errors.h"
#include "core/texts/translate.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QMap>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace quorvinel {
namespace {

using test::FakeClock;

AnimeDetails titleWith(qint64 id, const QString& name, const QStringList& episodeTitles) {
    AnimeDetails::Fields f;
    f.id = id;
    f.title = name;
    for (const QString& t : episodeTitles) f.episodes.append(AnimeEpisodeLink{t, QStringLiteral("https://v/") + t});
    return AnimeDetails(std::move(f));
}

AnimeDetails numbered(qint64 id, const QString& name, int count) {
    QStringList titles;
    for (int i = 1; i <= count; ++i) titles << QStringLiteral("%1 серия").arg(i);
    return titleWith(id, name, titles);
}

// The download service in the test's hands: one completer per started job.
struct FakeService {
    struct Job {
        Completer<DownloadedEpisodeEntry> completer;
        DownloadCancelTokenPtr token;
        EpisodeDownloadQueue::ProgressCallback progress;
        QString quality;
    };
    QMap<QString, Job> jobs;
    QStringList startOrder;
    bool cancelEndsJob = true;

    EpisodeDownloadQueue::JobRunner runner() {
        return [this](AnimeDetails title, DownloadCancelTokenPtr token, int index,
                      EpisodeDownloadQueue::ProgressCallback progress, QString quality) {
            const QString key = downloadQueueKey(title.id(), index);
            Job job{Completer<DownloadedEpisodeEntry>(), token, std::move(progress), quality};
            if (cancelEndsJob) {
                token->onCancel([c = job.completer] { c.completeError(DownloadCancelledException()); });
            }
            jobs.insert(key, job);
            startOrder << key;
            return job.completer.task();
        };
    }
    void succeed(qint64 id, int index) {
        DownloadedEpisodeEntry entry;
        entry.animeId = id;
        entry.episodeIndex = index;
        entry.localPath = QStringLiteral("/d/%1/%2").arg(id).arg(index);
        jobs[downloadQueueKey(id, index)].completer.complete(entry);
    }
    template <class E>
    void fail(qint64 id, int index, E error) {
        jobs[downloadQueueKey(id, index)].completer.completeError(std::move(error));
    }
};

struct RecordingSink final : DownloadNoticeSink {
    struct Show {
        QString title, summary;
        int count;
        double progress;
    };
    QList<Show> shows;
    int clears = 0;
    void show(const QString& t, const QString& s, int c, double p) override { shows.append({t, s, c, p}); }
    void clear() override { ++clears; }
};

template <class T>
bool failsWithCancel(Task<T> task) {
    try {
        test::runTask(task);
    } catch (const DownloadCancelledException&) {
        return true;
    } catch (...) {
    }
    return false;
}

class EpisodeDownloadQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        queue.setJobRunnerForTesting(service.runner());
        queue.setEpisodeRemoverForTesting([this](qint64 id, qint64 index) -> Task<void> {
            removed << downloadQueueKey(id, int(index));
            co_return;
        });
        DownloadNoticeSink::install(&sink);
    }
    void TearDown() override { DownloadNoticeSink::install(nullptr); }

    FakeClock clock;
    FakeService service;
    RecordingSink sink;
    QStringList removed;
    EpisodeDownloadQueue queue;
};

TEST_F(EpisodeDownloadQueueTest, RunsFiveInOrderAndSharesOneResultPerEpisode) {
    const AnimeDetails title = numbered(7, QStringLiteral("Title"), 7);
    QList<Task<DownloadedEpisodeEntry>> results;
    for (int i = 0; i < 7; ++i) results << queue.enqueue(title, i, QStringLiteral("720"));
    EXPECT_EQ(queue.runningCount(), 5);
    EXPECT_EQ(queue.waitingCount(), 2);
    EXPECT_EQ(service.startOrder, (QStringList{"7_0", "7_1", "7_2", "7_3", "7_4"}));
    EXPECT_EQ(queue.activeDownloads().size(), 7);  // waiting ones count
    EXPECT_TRUE(queue.progressOf(7, 6)->queued);
    EXPECT_DOUBLE_EQ(queue.progressOf(7, 0)->progress, 0.02);

    // A second enqueue of a running or waiting key: the same result, no new job.
    Task<DownloadedEpisodeEntry> again = queue.enqueue(title, 6, QStringLiteral("1080"));
    service.succeed(7, 2);
    EXPECT_EQ(service.startOrder.last(), "7_5");
    service.succeed(7, 0);
    EXPECT_EQ(service.startOrder.last(), "7_6");
    EXPECT_EQ(service.jobs["7_6"].quality, "720");
    service.succeed(7, 6);
    EXPECT_EQ(test::runTask(again).localPath, "/d/7/6");
    EXPECT_EQ(test::runTask(results[6]).localPath, "/d/7/6");
    EXPECT_EQ(service.startOrder.size(), 7);
}

TEST_F(EpisodeDownloadQueueTest, CancelsWaitingAtOnceAndRunningThroughItsToken) {
    const AnimeDetails title = numbered(3, QStringLiteral("T"), 7);
    service.cancelEndsJob = false;
    QList<Task<DownloadedEpisodeEntry>> results;
    for (int i = 0; i < 7; ++i) results << queue.enqueue(title, i, {});

    queue.cancel(3, 6);  // waiting
    EXPECT_FALSE(queue.progressOf(3, 6));
    EXPECT_TRUE(failsWithCancel(results[6]));
    EXPECT_EQ(queue.waitingCount(), 1);
    EXPECT_EQ(queue.runningCount(), 5);

    // Running: the record shows the request until the job ends.
    queue.cancel(3, 1);
    EXPECT_TRUE(service.jobs["3_1"].token->isCancelled());
    ASSERT_TRUE(queue.progressOf(3, 1));
    EXPECT_TRUE(queue.progressOf(3, 1)->cancelRequested);
    EXPECT_EQ(service.startOrder.size(), 5);  // its slot is still taken
    // It ends after the cancel with a success: the cancellation stands, and
    // what it had recorded is removed.
    service.succeed(3, 1);
    EXPECT_TRUE(failsWithCancel(results[1]));
    EXPECT_FALSE(queue.progressOf(3, 1));
    EXPECT_EQ(removed, QStringList{"3_1"});
    EXPECT_EQ(service.startOrder.last(), "3_5");  // the freed slot went to the next in line
    EXPECT_EQ(queue.runningCount(), 5);

    // Cancelling a job that has just finished changes nothing.
    service.succeed(3, 0);
    queue.cancel(3, 0);
    EXPECT_EQ(test::runTask(results[0]).episodeIndex, 0);
    EXPECT_TRUE(queue.progressOf(3, 0)->done);
    EXPECT_FALSE(queue.progressOf(3, 0)->cancelRequested);
}

TEST_F(EpisodeDownloadQueueTest, FailuresAreClassifiedByTypeAndRecordsExpire) {
    const AnimeDetails title = numbered(4, QStringLiteral("T"), 4);
    Task<DownloadedEpisodeEntry> timedOut = queue.enqueue(title, 0, {});
    Task<DownloadedEpisodeEntry> cancelled = queue.enqueue(title, 1, {});
    Task<DownloadedEpisodeEntry> ok = queue.enqueue(title, 2, {});

    // Qt's time-out text says "canceled": still a failure, kept 6 s.
    service.fail(4, 0, MessageException(QStringLiteral("Operation canceled")));
    EXPECT_THROW(test::runTask(timedOut), MessageException);
    ASSERT_TRUE(queue.progressOf(4, 0));
    EXPECT_TRUE(queue.progressOf(4, 0)->error->contains("Operation canceled"));
    EXPECT_FALSE(queue.isActive(4, 0));

    service.fail(4, 1, DownloadCancelledException());
    EXPECT_TRUE(failsWithCancel(cancelled));
    EXPECT_FALSE(queue.progressOf(4, 1));  // no error left behind

    service.succeed(4, 2);
    test::runTask(ok);
    EXPECT_TRUE(queue.progressOf(4, 2)->done);
    EXPECT_DOUBLE_EQ(queue.progressOf(4, 2)->progress, 1.0);
    EXPECT_FALSE(queue.isActive(4, 2));

    clock.advance(1999ms);
    EXPECT_TRUE(queue.progressOf(4, 2));
    clock.advance(1ms);
    EXPECT_FALSE(queue.progressOf(4, 2));
    clock.advance(3999ms);
    EXPECT_TRUE(queue.progressOf(4, 0));
    clock.advance(1ms);
    EXPECT_FALSE(queue.progressOf(4, 0));

    // The key can run again with a fresh record.
    Task<DownloadedEpisodeEntry> retry = queue.enqueue(title, 0, {});
    EXPECT_TRUE(queue.isActive(4, 0));
    service.succeed(4, 0);
    EXPECT_EQ(test::runTask(retry).episodeIndex, 0);
}

TEST_F(EpisodeDownloadQueueTest, ProgressIsSanitizedAndTheNoticeThrottled) {
    const AnimeDetails title = numbered(5, QStringLiteral("Show"), 3);
    queue.enqueue(title, 0, {});
    queue.enqueue(title, 1, {});
    const int afterStarts = int(sink.shows.size());
    EXPECT_GT(afterStarts, 0);  // starts publish at once

    service.jobs["5_0"].progress(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(queue.progressOf(5, 0)->progress, 0.0);
    service.jobs["5_1"].progress(std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(queue.progressOf(5, 1)->progress, 0.0);
    service.jobs["5_1"].progress(7.5);
    EXPECT_DOUBLE_EQ(queue.progressOf(5, 1)->progress, 1.0);
    service.jobs["5_0"].progress(0.5);
    EXPECT_DOUBLE_EQ(queue.overallProgress(), 0.75);
    // Progress ticks within 420 ms of the last notice: one notice, 420 ms on.
    EXPECT_EQ(sink.shows.size(), afterStarts);
    clock.advance(419ms);
    EXPECT_EQ(sink.shows.size(), afterStarts);
    clock.advance(1ms);
    ASSERT_EQ(sink.shows.size(), afterStarts + 1);
    EXPECT_EQ(sink.shows.last().count, 2);
    EXPECT_DOUBLE_EQ(sink.shows.last().progress, 0.75);
    EXPECT_EQ(sink.shows.last().title, "Show");

    // A tick after the pause publishes at once; an end goes at once too.
    clock.advance(500ms);
    service.jobs["5_0"].progress(0.6);
    EXPECT_EQ(sink.shows.size(), afterStarts + 2);
    service.succeed(5, 0);
    service.succeed(5, 1);
    EXPECT_GE(sink.clears, 1);
    EXPECT_EQ(clock.pendingTimers(), 2);  // only the two retention timers
}

TEST(EpisodeDownloadQueueTexts, CompressesRanges) {
    const struct {
        QList<int> numbers;
        QStringList runs;
    } cases[] = {
        {{1, 2, 3, 5, 7, 8}, {"1-3", "5", "7-8"}},
        {{8, 7, 5, 3, 2, 1, 2}, {"1-3", "5", "7-8"}},
        {{4}, {"4"}},
        {{}, {}},
        {{1, 3}, {"1", "3"}},
    };
    for (const auto& c : cases) EXPECT_EQ(compressEpisodeRanges(c.numbers), c.runs) << c.numbers.size();
}

class EpisodeDownloadQueueLabels : public EpisodeDownloadQueueTest {};

TEST_F(EpisodeDownloadQueueLabels, GroupsTitlesAndWritesTheirLabels) {
    const QString single = translateKeyedText(QStringLiteral("download_overlay_episode_single"));
    const QString plural = translateKeyedText(QStringLiteral("download_overlay_episode_plural"));
    const AnimeDetails first = numbered(1, QStringLiteral("First"), 6);
    for (int i : {4, 0, 2, 1}) queue.enqueue(first, i, {});  // episodes 5, 1, 3, 2
    const QList<DownloadTitleGroup> one = queue.titleGroups();
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].episodesLabel, plural + " 1-3, 5");
    EXPECT_EQ(queue.summaryLine(), plural + " 1-3, 5");
    EXPECT_EQ(queue.noticeTitle(), "First");

    const AnimeDetails second = titleWith(2, QStringLiteral("Second"), {"Фильм", "OVA"});
    queue.enqueue(second, 0, {});
    queue.enqueue(second, 1, {});
    const QList<DownloadTitleGroup> two = queue.titleGroups();
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[1].title, "Second");
    EXPECT_EQ(two[1].episodesLabel, plural + " Фильм, OVA");
    EXPECT_EQ(queue.summaryLine(), "First \u2022 " + plural + " 1-3, 5 \u2022 +1");
    EXPECT_EQ(queue.noticeTitle(), translateKeyedText(QStringLiteral("downloads_active")));

    const AnimeDetails third = numbered(3, QStringLiteral("  "), 1);
    queue.enqueue(third, 0, {});
    EXPECT_EQ(queue.titleGroups()[2].episodesLabel, single + " 1");
}

TEST(EpisodeDownloadQueueLabelsPure, ListsAtMostFourOtherLabels) {
    QList<EpisodeDownloadProgress> records;
    for (const char* label : {"A", "B", "B", "C", "D", "E", " "}) {
        EpisodeDownloadProgress r;
        r.episodeLabel = QString::fromUtf8(label);
        records << r;
    }
    const QString plural = translateKeyedText(QStringLiteral("download_overlay_episode_plural"));
    EXPECT_EQ(EpisodeDownloadQueue::episodesLabel(records), plural + QStringLiteral(" A, B, C, D, \u2026"));
    EXPECT_EQ(EpisodeDownloadQueue::episodesLabel({}), translateKeyedText(QStringLiteral("downloads_active")));
}

TEST(EpisodeDownloadQueueLabelsPure, NumericLabels) {
    const struct {
        const char* label;
        QList<int> numbers;
        bool numeric;
    } cases[] = {{"12", {12}, true},   {" 1 - 3 ", {1, 2, 3}, true}, {"1\u20133", {1, 3}, true},
                 {"12", {}, false},    {"OVA", {1}, false},          {"0", {0}, false},
                 {"1-2-3", {1}, false}};
    for (const auto& c : cases) {
        EpisodeDownloadProgress r;
        r.episodeLabel = QString::fromUtf8(c.label);
        r.episodeNumbers = c.numbers;
        EXPECT_EQ(r.hasNumericLabel(), c.numeric) << c.label;
    }
}

}  // namespace
}  // namespace quorvinel
