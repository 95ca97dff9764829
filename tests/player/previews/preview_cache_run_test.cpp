// Clips fetched over HTTP into the persistent media cache and played from
// the copy by real libmpv handles (no picture, no sound).
#include "core/media_cache/persistent_media_cache.h"
#include "core/media_cache/preview_sources.h"
#include "core/media_view/inline_video_preview_playback.h"
#include "core/media_view/preview_start_slots.h"
#include "core/service_reset.h"
#include "player/mpv/mpv_module_loader.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/previews/mpv_preview_player.h"
#include "support/hls_fixture.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/test_http_server.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::HlsFixture;
using test::spinUntil;

class PreviewCacheRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        backend = mpv::MpvModuleLoader::instance().load();
        ASSERT_NE(backend, nullptr) << mpv::MpvModuleLoader::instance().error().toStdString();
        QFile clip(HlsFixture::instance().path(HlsFixture::mp4()));
        ASSERT_TRUE(clip.open(QIODevice::ReadOnly));
        server.route("/media/clip.mp4", {200, clip.readAll(), "video/mp4"});
        server.route("/media/gone.mp4", {404, "no", "text/plain"});
        ASSERT_TRUE(server.listen());
        installPreviewPlayerFactory([this](const PreviewPlayerRequest& request) {
            requests.push_back(request);
            return MpvPreviewPlayer::create(request, *backend, false, QList<std::pair<QString, QString>>{{"vo", "null"}, {"ao", "null"}});
        });
    }
    void TearDown() override {
        views.clear();
        installPreviewPlayerFactory({});
        if (backend) EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 10s));
        EXPECT_EQ(PreviewStartSlots::instance().outstanding(), 0);
        EXPECT_EQ(PreviewDownloadGate::instance().held(), 0);
        resetServicesForTesting();
    }
    InlineVideoPreviewPlayback& show(const QString& link) {
        InlinePreviewSettings s;
        s.link = link;
        s.autoplay = true;
        views.push_back(std::make_unique<InlineVideoPreviewPlayback>(s));
        views.back()->start();
        views.back()->setVisible(true);
        return *views.back();
    }
    QString url(const char* path) const { return server.baseUrl() + QLatin1String(path); }

    test::TempAppData appData;
    test::TestHttpServer server;
    mpv::MpvBackend* backend = nullptr;
    std::vector<PreviewPlayerRequest> requests;
    std::vector<std::unique_ptr<InlineVideoPreviewPlayback>> views;
};

TEST_F(PreviewCacheRunTest, AClipIsFetchedOnceAndTheNextRunPlaysTheCopyWithoutARequest) {
    InlineVideoPreviewPlayback& a = show(url("/media/clip.mp4"));
    InlineVideoPreviewPlayback& b = show(url("/media/clip.mp4"));
    ASSERT_TRUE(spinUntil([&] { return a.isInitialized() && b.isInitialized(); }, 60s))
        << a.error().toStdString() << " / " << b.error().toStdString();
    EXPECT_EQ(server.requestCount("/media/clip.mp4"), 1) << "two previews, one download";
    ASSERT_EQ(requests.size(), 2u);
    for (const PreviewPlayerRequest& r : requests) EXPECT_EQ(r.kind, PreviewPlayerRequest::Kind::File);
    const QString copy = requests.front().location;
    EXPECT_TRUE(copy.startsWith(appData.root())) << copy.toStdString();

    // Another run of the app: nothing in memory, the copy on disk (and its
    // record, saved at quit).
    views.clear();
    ASSERT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 10s));
    PersistentMediaCache::metadata().flushPendingSave();
    resetServicesForTesting();
    requests.clear();
    InlineVideoPreviewPlayback& again = show(url("/media/clip.mp4"));
    ASSERT_TRUE(spinUntil([&] { return again.isInitialized(); }, 60s)) << again.error().toStdString();
    EXPECT_EQ(server.requestCount("/media/clip.mp4"), 1) << "played from the cache";
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests.front().kind, PreviewPlayerRequest::Kind::File);
    EXPECT_EQ(requests.front().location, copy);
}

TEST_F(PreviewCacheRunTest, BadLinksEndInTheViewsErrorWithoutLeakingAPlayerOrASlot) {
    struct Case {
        QString link;
        PreviewPlayerRequest::Kind kind;  // of the one player asked for
        int made;
        const char* error;  // a part of the view's error
    };
    const Case cases[] = {
        // Not in the cache: played over the network, which answers 404 too.
        {url("/media/gone.mp4"), PreviewPlayerRequest::Kind::Network, 1, ""},
        // Refused before any handle exists: mpv would look for a local file
        // of that name.
        {QStringLiteral("javascript:alert(1)"), PreviewPlayerRequest::Kind::Network, 1, "Unsupported preview link"},
        {QStringLiteral("data:video/mp4;base64,AAAA"), PreviewPlayerRequest::Kind::Network, 1,
         "Unsupported preview link"},
        {QStringLiteral("clip:name.mp4"), PreviewPlayerRequest::Kind::Network, 1, "Unsupported preview link"},
        {QStringLiteral("   "), PreviewPlayerRequest::Kind::Network, 0, "video_url_empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        requests.clear();
        InlineVideoPreviewPlayback& view = show(c.link);
        ASSERT_TRUE(spinUntil([&] { return !view.error().isEmpty(); }, 60s));
        EXPECT_TRUE(view.error().contains(QLatin1String(c.error))) << view.error().toStdString();
        EXPECT_EQ(view.controller(), nullptr);
        ASSERT_EQ(int(requests.size()), c.made);
        if (c.made) EXPECT_EQ(requests.front().kind, c.kind);
        EXPECT_TRUE(spinUntil([this] { return backend->liveHandles() == 0; }, 10s));
        EXPECT_EQ(PreviewStartSlots::instance().outstanding(), 0);
        EXPECT_EQ(PreviewDownloadGate::instance().held(), 0);
        views.clear();
    }
}

}  // namespace
}  // namespace quorvinel::player
