#include "player/previews/mpv_preview_player.h"

#include "core/media_view/inline_video_preview_playback.h"
#include "core/media_view/preview_start_slots.h"
#include "core/service_reset.h"
#include "core/startup/first_frame_gate.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/platform/mpv_platform_video_player.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUrl>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using mpv::MpvModuleLoader;
using test::HlsFixture;
using test::spinUntil;

TEST(MpvPreviewPlayerSources, FilesPlayAsFilesAndEverythingElseAsABareNetworkSource) {
    struct Case {
        PreviewPlayerRequest::Kind kind;
        const char* location;
        PlatformVideoSource::Kind expected;
    };
    const Case cases[] = {
        {PreviewPlayerRequest::Kind::File, "/cache/clip.mp4", PlatformVideoSource::Kind::File},
        {PreviewPlayerRequest::Kind::Network, "https://cdn.example.invalid/a.mp4", PlatformVideoSource::Kind::Network},
        // Refused later by the network player's protocol whitelist, never read as a file.
        {PreviewPlayerRequest::Kind::Network, "javascript:alert(1)", PlatformVideoSource::Kind::Network},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const PlatformVideoSource source =
            MpvPreviewPlayer::platformSource({c.kind, QString::fromLatin1(c.location), false});
        EXPECT_EQ(source.kind, c.expected);
        EXPECT_EQ(source.location, QString::fromLatin1(c.location));
        EXPECT_TRUE(source.headers.isEmpty());
        EXPECT_FALSE(source.hlsHint);
    }
}

// A player made during start-up (the boot screen's intro video) waits for
// the first frame before libmpv is mapped: mapped meanwhile, it slowed it.
TEST(MpvPreviewPlayerPreparation, WaitsForTheFirstFrameThenForTheModule) {
    // Mapped already, so the module's load is done as soon as its worker has
    // run and the event loop has turned.
    ASSERT_NE(MpvModuleLoader::instance().load(), nullptr) << MpvModuleLoader::instance().error().toStdString();
    MpvPreviewPlayer::install();
    FirstFrameGate::hold();
    const Task<void> prepared = preparePreviewPlayers();
    QThreadPool::globalInstance()->waitForDone();
    for (int turn = 0; turn < 50; ++turn) QCoreApplication::processEvents();
    EXPECT_FALSE(prepared.isReady()) << "ready before the first frame";
    FirstFrameGate::release();
    EXPECT_TRUE(spinUntil([&] { return prepared.isReady(); }, 30s));
    EXPECT_TRUE(MpvModuleLoader::instance().isLoaded()) << MpvModuleLoader::instance().error().toStdString();
    installPreviewPlayerPreparation({});
    installPreviewPlayerFactory({});
}

class MpvPreviewPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        backend = MpvModuleLoader::instance().load();
        ASSERT_NE(backend, nullptr) << MpvModuleLoader::instance().error().toStdString();
        (void)HlsFixture::instance();
        // Headless handles: the same layer, without a render context.
        installPreviewPlayerFactory([this](const PreviewPlayerRequest& request) {
            return std::unique_ptr<PreviewPlayer>(new MpvPreviewPlayer(std::make_unique<MpvPlatformVideoPlayer>(
                *backend, MpvPreviewPlayer::platformSource(request), false,
                QList<std::pair<QString, QString>>{{"vo", "null"}, {"ao", "null"}})));
        });
    }
    void TearDown() override {
        views.clear();
        installPreviewPlayerFactory({});
        if (backend) EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 10s));
        resetServicesForTesting();
    }

    mpv::MpvBackend* backend = nullptr;
    std::vector<std::unique_ptr<InlineVideoPreviewPlayback>> views;
};

TEST_F(MpvPreviewPlayerTest, PageOfTwentyOpensAHandlePerClipOnScreenAndScrollingAwayFreesThem) {
    const QString clip = QUrl::fromLocalFile(HlsFixture::instance().path(HlsFixture::colourBars())).toString();
    int peak = 0;
    const auto sample = [&] {
        peak = std::max(peak, backend->liveHandles());
        return backend->liveHandles();
    };
    for (int i = 0; i < 20; ++i) {
        InlinePreviewSettings s;
        s.link = clip;
        s.autoplay = true;
        s.looping = true;
        views.push_back(std::make_unique<InlineVideoPreviewPlayback>(s));
        views.back()->start();
        views.back()->setVisible(true);
        sample();
    }
    ASSERT_TRUE(spinUntil(
        [&] {
            sample();
            int ready = 0;
            for (const auto& v : views) ready += v->isInitialized() ? 1 : 0;
            return ready == 20;
        },
        60s));
    EXPECT_EQ(sample(), 20);
    for (int i = 0; i < 20; ++i) views[size_t(i)]->setVisible(false);
    EXPECT_TRUE(spinUntil([&] { return sample() == 0; }, 10s));
    EXPECT_EQ(peak, 20);
    EXPECT_EQ(PreviewStartSlots::instance().outstanding(), 0);
}

TEST_F(MpvPreviewPlayerTest, TruncatedClipBecomesTheErrorAndFreesItsHandle) {
    QTemporaryDir dir;
    QFile truncated(dir.filePath("cut.mp4"));
    QFile whole(HlsFixture::instance().path(HlsFixture::mp4()));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly) && truncated.open(QIODevice::WriteOnly));
    truncated.write(whole.read(2000));
    truncated.close();

    InlinePreviewSettings s;
    s.link = QUrl::fromLocalFile(truncated.fileName()).toString();
    s.autoplay = true;
    views.push_back(std::make_unique<InlineVideoPreviewPlayback>(s));
    views.back()->start();
    views.back()->setVisible(true);
    ASSERT_TRUE(spinUntil([&] { return !views.back()->error().isEmpty(); }, 60s));
    EXPECT_EQ(views.back()->controller(), nullptr);
    EXPECT_TRUE(spinUntil([&] { return backend->liveHandles() == 0; }, 10s));
    EXPECT_EQ(PreviewStartSlots::instance().outstanding(), 0);
}

}  // namespace
}  // namespace quorvinel::player
