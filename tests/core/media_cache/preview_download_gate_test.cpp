#include "core/media_cache/preview_sources.h"

#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quorvinel {
namespace {

using test::runTask;

class PreviewDownloadGateTest : public ::testing::Test {
protected:
    void SetUp() override { preview_sources_testing::reset(); }
    void TearDown() override { preview_sources_testing::reset(); }
    PreviewDownloadGate& gate() { return PreviewDownloadGate::instance(); }
};

TEST_F(PreviewDownloadGateTest, AdmitsTwoThenHandsSlotsOverInArrivalOrder) {
    Task<void> first = gate().acquire();
    Task<void> second = gate().acquire();
    Task<void> third = gate().acquire();
    Task<void> fourth = gate().acquire();
    EXPECT_TRUE(first.isReady());
    EXPECT_TRUE(second.isReady());
    EXPECT_FALSE(third.isReady());
    EXPECT_EQ(gate().held(), 2);
    EXPECT_EQ(gate().waiting(), 2);

    gate().release();
    EXPECT_TRUE(third.isReady());
    EXPECT_FALSE(fourth.isReady());
    EXPECT_EQ(gate().held(), 2);  // handed over, not given back

    // A newcomer after a hand-over queues behind the earlier waiter.
    Task<void> late = gate().acquire();
    gate().release();
    EXPECT_TRUE(fourth.isReady());
    EXPECT_FALSE(late.isReady());
    gate().release();
    EXPECT_TRUE(late.isReady());
    EXPECT_EQ(gate().held(), 2);
    gate().release();
    gate().release();
    EXPECT_EQ(gate().held(), 0);
}

TEST_F(PreviewDownloadGateTest, ReleaseWithNothingHeldStaysAtZero) {
    gate().release();
    EXPECT_EQ(gate().held(), 0);
    EXPECT_TRUE(gate().acquire().isReady());
    EXPECT_EQ(gate().held(), 1);
}

// A fetcher whose downloads finish when the test says so.
class PreviewDownloadGateSourceTest : public PreviewDownloadGateTest {
protected:
    void SetUp() override {
        PreviewDownloadGateTest::SetUp();
        preview_sources_testing::setCachedFileFetcher([this](QString address, QString key) {
            calls.push_back({address, key});
            Completer<QString> done;
            downloads.push_back(done);
            return done.task();
        });
    }
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(data.root()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    test::TempAppData data;
    std::vector<std::pair<QString, QString>> calls;
    std::vector<Completer<QString>> downloads;
};

TEST_F(PreviewDownloadGateSourceTest, ThreeClipsTwoFetchTheThirdWaitsAndHeldReturnsToZero) {
    std::vector<Task<PreviewMediaSource>> views;
    for (int i = 1; i <= 3; ++i) views.push_back(resolvePreviewSource(QStringLiteral("https://a.invalid/clip%1.webm").arg(i)));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(gate().held(), 2);
    EXPECT_EQ(gate().waiting(), 1);

    downloads[0].complete(writeFile("one.webm", "data"));
    test::spinUntil([&] { return calls.size() == 3; });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(gate().held(), 2);
    downloads[1].complete(writeFile("two.webm", "data"));
    downloads[2].complete(writeFile("three.webm", "data"));
    for (Task<PreviewMediaSource>& view : views) EXPECT_TRUE(runTask(view).isLocalFile);
    EXPECT_EQ(gate().held(), 0);
    EXPECT_EQ(preview_sources_testing::pendingCount(), 0);
}

TEST_F(PreviewDownloadGateSourceTest, SameAssetOnTwoMirrorsSharesOneFetchAndIsRemembered) {
    Task<PreviewMediaSource> a = resolvePreviewSource(QStringLiteral(" https://m1.invalid/app_assets/intro.webm "));
    Task<PreviewMediaSource> b = resolvePreviewSource(QStringLiteral("https://m2.invalid/app_assets/intro.webm"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, QStringLiteral("https://m1.invalid/app_assets/intro.webm"));
    const QString file = writeFile("intro.webm", "clip");
    downloads[0].complete(file);
    const PreviewMediaSource first = runTask(a);
    EXPECT_EQ(runTask(b).uri, first.uri);
    EXPECT_TRUE(first.isLocalFile);
    EXPECT_EQ(first.source, QStringLiteral("https://m1.invalid/app_assets/intro.webm"));
    EXPECT_EQ(first.cacheKey, calls[0].second) << "the media-cache key, one for every mirror";
    EXPECT_EQ(runTask(b).cacheKey, first.cacheKey);
    EXPECT_FALSE(first.cacheKey.contains(QStringLiteral("m1.invalid")));
    EXPECT_EQ(first.uri, QUrl::fromLocalFile(file).toString());

    // Remembered while the file lasts; fetched again once it is gone.
    EXPECT_EQ(runTask(resolvePreviewSource(QStringLiteral("https://m3.invalid/app_assets/intro.webm"))).uri, first.uri);
    EXPECT_EQ(calls.size(), 1u);
    QFile::remove(file);
    Task<PreviewMediaSource> again = resolvePreviewSource(QStringLiteral("https://m1.invalid/app_assets/intro.webm"));
    EXPECT_EQ(calls.size(), 2u);
    downloads[1].complete(writeFile("intro2.webm", "clip"));
    EXPECT_TRUE(runTask(again).isLocalFile);
}

TEST_F(PreviewDownloadGateSourceTest, FailedOrEmptyDownloadPlaysTheAddressAndIsNotRemembered) {
    const QString address = QStringLiteral("https://a.invalid/clip.webm");
    Task<PreviewMediaSource> failed = resolvePreviewSource(address);
    downloads[0].completeError(std::make_exception_ptr(MessageException(QStringLiteral("offline"))));
    const PreviewMediaSource remote = runTask(failed);
    EXPECT_EQ(remote, (PreviewMediaSource{address, address, address, false}));
    EXPECT_EQ(gate().held(), 0);
    EXPECT_EQ(preview_sources_testing::resolvedCount(), 0);

    Task<PreviewMediaSource> empty = resolvePreviewSource(address);
    ASSERT_EQ(calls.size(), 2u);  // tried the cache again
    downloads[1].complete(writeFile("empty.webm", ""));
    EXPECT_FALSE(runTask(empty).isLocalFile);
    EXPECT_EQ(preview_sources_testing::resolvedCount(), 0);
}

TEST_F(PreviewDownloadGateSourceTest, NonHttpAddressesSkipTheCache) {
    const PreviewMediaSource asset = runTask(resolvePreviewSource(QStringLiteral(" qrc:/clip.webm ")));
    EXPECT_EQ(asset, (PreviewMediaSource{"qrc:/clip.webm", "qrc:/clip.webm", "qrc:/clip.webm", false}));
    EXPECT_TRUE(runTask(resolvePreviewSource(QStringLiteral("file:///tmp/clip.webm"))).isLocalFile);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PreviewDownloadGateSourceTest, TheMemoryOfResolvedClipsKeepsTheNewestAndDropsTheOldestFirst) {
    const auto clip = [](int i) { return QStringLiteral("https://a.invalid/clip%1.webm").arg(i); };
    const auto resolveFresh = [&](int i) {
        Task<PreviewMediaSource> running = resolvePreviewSource(clip(i));
        downloads.back().complete(writeFile(QStringLiteral("clip%1.webm").arg(i), "data"));
        return runTask(running);
    };
    for (int i = 0; i <= kResolvedPreviewLimit; ++i) ASSERT_TRUE(resolveFresh(i).isLocalFile) << i;
    ASSERT_EQ(calls.size(), size_t(kResolvedPreviewLimit + 1));
    EXPECT_EQ(preview_sources_testing::resolvedCount(), kResolvedPreviewLimit);

    // The second and the newest are answered from memory; the first went.
    EXPECT_TRUE(runTask(resolvePreviewSource(clip(1))).isLocalFile);
    EXPECT_TRUE(runTask(resolvePreviewSource(clip(kResolvedPreviewLimit))).isLocalFile);
    EXPECT_EQ(calls.size(), size_t(kResolvedPreviewLimit + 1));
    EXPECT_TRUE(resolveFresh(0).isLocalFile);
    EXPECT_EQ(calls.size(), size_t(kResolvedPreviewLimit + 2)) << "the oldest is fetched again";
    EXPECT_EQ(preview_sources_testing::resolvedCount(), kResolvedPreviewLimit);
    // Storing it again pushed out the next oldest, clip 1.
    Task<PreviewMediaSource> one = resolvePreviewSource(clip(1));
    EXPECT_EQ(calls.size(), size_t(kResolvedPreviewLimit + 3));
    downloads.back().complete(writeFile(QStringLiteral("clip1b.webm"), "data"));
    EXPECT_TRUE(runTask(one).isLocalFile);
}

}  // namespace
}  // namespace quorvinel
