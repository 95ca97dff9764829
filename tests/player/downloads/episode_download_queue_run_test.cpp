// The app's download queue running the real download service against the
// scripted media host: the result, the record and the registry agree.

#include "episode_download_test_support.h"

#include "core/downloads/episode_download_queue.h"
#include "player/downloads/episode_download_queue_runner.h"

namespace quorvinel {
namespace {

using test::HlsFixture;
using test::readAll;
using test::runTask;
using test::titleWith;

class EpisodeDownloadQueueRunTest : public test::EpisodeDownloadTestBase {
protected:
    void SetUp() override {
        EpisodeDownloadTestBase::SetUp();
        EpisodeDownloadQueue::resetForTesting();
        installEpisodeDownloadQueueRunner();
    }
    void TearDown() override {
        EpisodeDownloadQueue::resetForTesting();
        EpisodeDownloadTestBase::TearDown();
    }
};

TEST_F(EpisodeDownloadQueueRunTest, AQueuedEpisodeIsDownloadedRecordedAndReportedOnce) {
    EpisodeDownloadQueue& queue = EpisodeDownloadQueue::instance();
    const AnimeDetails title = titleWith(host.url(HlsFixture::mp4()));
    QList<double> seen;
    QObject::connect(&queue, &EpisodeDownloadQueue::changed, [&] {
        if (const auto p = queue.progressOf(42, 0)) seen << p->progress;
    });
    Task<DownloadedEpisodeEntry> first = queue.enqueue(title, 0, QStringLiteral("720"));
    Task<DownloadedEpisodeEntry> again = queue.enqueue(title, 0, QStringLiteral("1080"));
    const DownloadedEpisodeEntry entry = runTask(first, std::chrono::seconds(30));
    EXPECT_EQ(runTask(again), entry);
    EXPECT_EQ(readAll(entry.localPath), readAll(HlsFixture::instance().path(HlsFixture::mp4())));
    EXPECT_EQ(registry(), QList<DownloadedEpisodeEntry>{entry});
    ASSERT_TRUE(queue.progressOf(42, 0));
    EXPECT_TRUE(queue.progressOf(42, 0)->done);
    EXPECT_FALSE(queue.isActive(42, 0));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), 1.0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(gets(".mp4"), 1);
}

}  // namespace
}  // namespace quorvinel
