// The TV player with the app's libmpv players on the media fixture's three
// loopback mirrors, in real time: a 1080p variant that is missing falls back
// to 720p at the same position, variants missing on mirror 0 move to mirror
// 1, and the end of an episode counts down to the next one. The page shows
// the moving picture. Nothing here is timed; the waits only bound a hang.
// Under an X display of its own (the video view tests' main): the players'
// video output needs OpenGL shared with Qt Quick.
#include "core/app_language.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/channel/native_player_channel.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "player/sources/media_source_resolution.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"
#include "tv/player/tv_built_in_player_screen_state.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel::tv {
namespace {

using namespace std::chrono_literals;
using test::HlsFixture;
using test::MediaFault;
using test::MediaFixtureServer;
using test::MediaRequest;
using test::spinUntil;

// The app's resolution, but the probe takes the link as it is: the cases are
// about what the player does with a source that answered.
class UnprobedResolution final : public player::SourceResolution {
public:
    Task<QString> probe(QString url, QList<int>, std::optional<int>) override { co_return url; }
    Task<QList<player::QualityVariant>> readVariants(QString url) override {
        QList<player::QualityVariant> variants;
        for (const TvQualityOption& option : co_await loadTvQualityOptions(std::move(url))) {
            variants << toQualityVariant(option);
        }
        co_return variants;
    }
    Task<void> warmUp(QString url) override { return player::warmUpMediaUrl(std::move(url)); }
};

class TvPlayerMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        ServerMirrors::instance().resetForTesting();
        player::NativePlayerChannel::instance().resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        setLastTvQualityKey({});
        test::runTask(AppSettings::instance().load());
        loader_.engine().addImportPath(QStringLiteral("qrc:/"));
        backend_ = &player::hls::loadMpvBackend();
        ASSERT_TRUE(server_.listen());
        server_.exportPlayerMirrors();
        // A master with a 1080p variant that no host has.
        server_.serve("/tv/master.m3u8",
                      "#EXTM3U\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\n/1080/index.m3u8\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=2500000,RESOLUTION=1280x720\n/720/index.m3u8\n"
                      "#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\n/360/index.m3u8\n");
    }
    void TearDown() override {
        close();
        ServerMirrors::instance().resetForTesting();
        player::NativePlayerChannel::instance().resetForTesting();
        setLastTvQualityKey({});
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    AnimeDetails title(int episodes) const {
        AnimeDetails::Fields fields;
        fields.id = 4242;
        fields.title = QStringLiteral("Тайтл");
        for (int n = 1; n <= episodes; ++n) {
            fields.episodes << AnimeEpisodeLink{QStringLiteral("%1 серия").arg(n), server_.url(QStringLiteral("tv/master.m3u8"), 0)};
        }
        return AnimeDetails(fields);
    }

    // The page in a window, its state on the app's players.
    void open(int episodes, std::optional<int> index = std::nullopt, std::optional<int> start = std::nullopt) {
        window_.resize(960, 540);
        window_.show();
        QVariantMap properties{{QStringLiteral("anime"), QVariant::fromValue(title(episodes))}};
        if (index) properties.insert(QStringLiteral("initialEpisodeIndex"), *index);
        if (start) properties.insert(QStringLiteral("startPositionSeconds"), *start);
        page_ = qobject_cast<QQuickItem*>(
            loader_.load(QUrl(QStringLiteral("qrc:/Quorvinel/Tv/Player/TvBuiltInPlayerScreen.qml")), properties));
        ASSERT_TRUE(page_);
        page_->setParentItem(window_.contentItem());
        page_->setSize(QSizeF(960, 540));
        state = page_->property("screenState").value<TvBuiltInPlayerScreenState*>();
        ASSERT_TRUE(state);
        // The first-frame start runs on the next turn of the loop: the
        // services are in before it.
        TvPlayerServices services;
        services.resolution = std::make_shared<UnprobedResolution>();
        services.showAdBreak = [](QObject*) { return Task<bool>::fromValue(true); };
        services.recentEntries = [] { return Task<std::vector<RecentlyViewedEntry>>::fromValue(std::vector<RecentlyViewedEntry>{}); };
        services.storedProgress = [](qint64, int) { return Task<std::optional<qint64>>::fromValue(std::optional<qint64>()); };
        services.recordPosition = [](AnimeDetails, qint64, QString, qint64) { return Task<void>::ready(); };
        state->setServices(services);
    }

    void close() {
        if (!page_) return;
        state->dispose();
        // The loader owns the page.
        page_->setParentItem(nullptr);
        page_ = nullptr;
        state = nullptr;
        window_.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 15s))
            << backend_->liveHandles() << " libmpv handles left";
    }

    bool playingAtLeast(std::chrono::seconds position) const {
        const auto& c = state->controller();
        return c && !state->loading() && c->value().isPlaying && c->value().position >= position;
    }

    // The hosts that served segments of `variant` ("/720/").
    QSet<int> segmentHosts(const QByteArray& variant) const {
        QSet<int> hosts;
        for (const MediaRequest& r : server_.requests()) {
            if (r.method == "GET" && r.path.startsWith(variant) && r.path.endsWith(".ts") && r.status / 100 == 2) {
                hosts.insert(r.host);
            }
        }
        return hosts;
    }

    test::TempAppData appData_;
    test::QmlTestLoader loader_;
    QQuickWindow window_;
    MediaFixtureServer server_;
    mpv::MpvBackend* backend_ = nullptr;
    QQuickItem* page_ = nullptr;
    TvBuiltInPlayerScreenState* state = nullptr;
};

TEST_F(TvPlayerMpvTest, AMissing1080pVariantFallsBackTo720pAtTheSamePositionAndThePictureMoves) {
    open(2, 0, 8);
    ASSERT_TRUE(spinUntil([&] { return playingAtLeast(8s); }, 90s)) << state->errorText().toStdString();
    ASSERT_TRUE(state->selectedQuality());
    EXPECT_EQ(state->selectedQuality()->label, QStringLiteral("720p"));
    EXPECT_EQ(lastTvQualityKey(), QStringLiteral("720"));
    EXPECT_EQ(segmentHosts("/720/"), QSet<int>{0});
    bool asked1080 = false;
    for (const MediaRequest& r : server_.requests()) asked1080 = asked1080 || r.path == "/1080/index.m3u8";
    EXPECT_TRUE(asked1080);

    // Two shots of the playing page differ: the picture moves.
    const QImage first = window_.grabWindow();
    EXPECT_TRUE(spinUntil([&] { return window_.grabWindow() != first; }, 20s));
    test::saveViewShot(window_, QStringLiteral("tv-player-playing"));
}

TEST_F(TvPlayerMpvTest, VariantsMissingOnMirror0PlayFromMirror1) {
    server_.setFault(0, MediaFault::notFound("index.m3u8"));
    open(1);
    ASSERT_TRUE(spinUntil([&] { return playingAtLeast(1s); }, 120s)) << state->errorText().toStdString();
    EXPECT_TRUE(state->currentMediaUrl()->startsWith(server_.origin(1))) << state->currentMediaUrl()->toStdString();
    EXPECT_EQ(segmentHosts("/720/"), QSet<int>{1});
    EXPECT_FALSE(state->hasError());
}

TEST_F(TvPlayerMpvTest, TheEndOfAnEpisodeCountsDownToTheNextOne) {
    open(2, 0, 19);
    ASSERT_TRUE(spinUntil([&] { return playingAtLeast(19s); }, 90s)) << state->errorText().toStdString();
    ASSERT_TRUE(spinUntil([&] { return state->nextEpisodeCountdown().has_value(); }, 60s))
        << "at " << state->positionMs() << " of " << state->durationMs() << " ms, completed "
        << state->controller()->value().isCompleted << ", playing " << state->controller()->value().isPlaying;
    const auto finished = state->controller();
    ASSERT_TRUE(spinUntil([&] { return state->currentIndex() == 1 && playingAtLeast(0s) && state->controller() != finished; },
                          90s))
        << state->errorText().toStdString();
    EXPECT_LT(state->controller()->value().position, 15s);  // from the beginning
}

}  // namespace
}  // namespace quorvinel::tv
