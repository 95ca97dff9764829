// The watch tab's seeks, speed and volume and its full-screen page with the
// app's libmpv HLS controller on the loopback media fixture, in real time:
// presses gathered into one in-place mpv seek, a far seek that reopens near
// its target, the values reaching mpv, and the page showing the same
// player's moving picture without a second render context. Durations are
// printed, never asserted. Under an X display of its own (the video view
// tests' main): the players' video output needs OpenGL shared with Qt Quick.
#include "core/app_language.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/episode_seek_bar_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using player::hls::WindowsHlsPlayer;
using test::HlsFixture;
using test::MediaFault;
using test::MediaFixtureServer;
using test::runTask;
using test::spinUntil;

std::string secondsText(Micros t) { return std::to_string(double(t.count()) / 1e6) + " s"; }

// The app's libmpv player with its picture, counting the opens and seeks it
// was given; no sound.
class CountingHlsPlayer final : public WindowsHlsPlayer {
public:
    explicit CountingHlsPlayer(mpv::MpvBackend& backend) : inner_(backend, true, {{"ao", "null"}}) {
        using P = WindowsHlsPlayer;
        connect(&inner_, &P::playingChanged, this, &P::playingChanged);
        connect(&inner_, &P::bufferingChanged, this, &P::bufferingChanged);
        connect(&inner_, &P::positionChanged, this, &P::positionChanged);
        connect(&inner_, &P::durationChanged, this, &P::durationChanged);
        connect(&inner_, &P::bufferChanged, this, &P::bufferChanged);
        connect(&inner_, &P::rateChanged, this, &P::rateChanged);
        connect(&inner_, &P::volumeChanged, this, &P::volumeChanged);
        connect(&inner_, &P::widthChanged, this, &P::widthChanged);
        connect(&inner_, &P::heightChanged, this, &P::heightChanged);
        connect(&inner_, &P::completedChanged, this, &P::completedChanged);
        connect(&inner_, &P::errorOccurred, this, &P::errorOccurred);
    }
    Task<void> setProperty(const QString& n, const QString& v) override { return inner_.setProperty(n, v); }
    Task<void> playerOpenDirect(const player::hls::WindowsHlsMedia& m) override {
        ++opens;
        return inner_.playerOpenDirect(m);
    }
    Task<void> playerPlayDirect() override { return inner_.playerPlayDirect(); }
    Task<void> playerPauseDirect() override { return inner_.playerPauseDirect(); }
    Task<void> playerSeekDirect(Micros p) override {
        ++seeks;
        return inner_.playerSeekDirect(p);
    }
    Task<void> playerSetRateDirect(double r) override { return inner_.playerSetRateDirect(r); }
    Task<void> playerSetVolumeDirect(double v) override { return inner_.playerSetVolumeDirect(v); }
    Task<void> playerDisposeDirect() override { return inner_.playerDisposeDirect(); }
    const player::hls::WindowsHlsPlayerState& state() const override { return inner_.state(); }
    QObject* videoOutput() const override { return inner_.videoOutput(); }

    int opens = 0;
    int seeks = 0;

private:
    player::hls::MpvWindowsHlsPlayer inner_;
};

class WatchSeekMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
        AnimeWatchTabHooks::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        runTask(AppSettings::instance().load());
        AppSettings::instance().setUiMode(AppUiMode::Desktop);
        followAppLanguage(loader_.engine());
        loader_.engine().addImportPath(QStringLiteral("qrc:/"));
        backend_ = &player::hls::loadMpvBackend();
        ASSERT_TRUE(server_.listen());
        server_.exportPlayerMirrors();
    }
    void TearDown() override {
        closeTab();
        AnimeWatchTabHooks::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        setAppLanguageSource({});
        resetServicesForTesting();
        PreferencesStore::resetInstanceForTesting();
    }

    // The tab's own view in a window, its HLS players counted.
    void openTab(const AnimeDetails& title = test_titles::plainTitle(1)) {
        window_.resize(kWindow);
        window_.show();
        QQmlComponent component(&loader_.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
        view_.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(title)}})));
        ASSERT_TRUE(view_) << component.errorString().toStdString();
        view_->setParentItem(window_.contentItem());
        view_->setSize(QSizeF(kWindow));
        tab = view_->property("tabState").value<AnimeWatchTabState*>();
        ASSERT_TRUE(tab);
        // The loads below open the episode a start has made current.
        tab->mutableFields().episodeSelected = true;
        player::InternalPlayers players;
        players.hlsPlayer = [this] {
            auto* made = new CountingHlsPlayer(*backend_);
            player_ = made;
            return std::shared_ptr<WindowsHlsPlayer>(made, [](WindowsHlsPlayer* p) { p->deleteLater(); });
        };
        tab->setInternalPlayers(std::move(players));
    }

    // Loads the fixture's episode and waits for it to play.
    ::testing::AssertionResult loadAndPlay() {
        bool played = false;
        try {
            played = runTask(tab->_loadEpisodeSource(server_.url(HlsFixture::master(), 0)), 60s);
        } catch (const std::exception& e) {
            return ::testing::AssertionFailure() << "the load did not end: " << e.what();
        }
        if (!played || !player_) return ::testing::AssertionFailure() << "no playing controller";
        if (controller()->kind() != player::VideoControllerKind::WindowsHls) {
            return ::testing::AssertionFailure() << "not the HLS controller";
        }
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<EpisodeVideoController> controller() const { return tab->fields().controller; }
    Micros position() const { return controller()->value().position; }
    // Where mpv itself says it plays (the controller shows a seek's target at once).
    bool mpvPlaysFrom(Micros at) const { return player_->state().playing && player_->state().position >= at; }

    void closeTab() {
        if (!tab) return;
        const std::shared_ptr<EpisodeVideoController> c = controller();
        tab->mutableFields().isClosing = true;
        tab->supervisor().stopAll();
        if (c) {
            try {
                runTask(c->dispose(), 10s);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "dispose: " << e.what();
            }
        }
        player_ = nullptr;
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 15s));
        tab = nullptr;
        view_.reset();
        window_.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveRenderContexts() == 0; }, 10s));
    }

    // The visible item named `name` anywhere in the window, popups included.
    QQuickItem* visibleItem(const std::function<bool(const QString&)>& named) {
        QQuickItem* found = nullptr;
        std::function<void(QQuickItem*)> visit = [&](QQuickItem* at) {
            if (!found && named(at->objectName()) && at->isVisible()) found = at;
            for (QQuickItem* child : at->childItems()) visit(child);
        };
        QQuickItem* root = window_.contentItem();
        visit(root->parentItem() ? root->parentItem() : root);
        return found;
    }

    void mouse(QEvent::Type type, QPointF scene, Qt::MouseButtons buttons) {
        QMouseEvent e(type, scene, scene, window_.mapToGlobal(scene), Qt::LeftButton, buttons, {});
        QGuiApplication::sendEvent(&window_, &e);
    }

    // Two grabs of `item`'s area a moment apart differ.
    ::testing::AssertionResult pictureMovesIn(QQuickItem* item) {
        const QRect area = item->mapRectToScene(item->boundingRect()).toRect();
        const QImage before = window_.grabWindow().copy(area);
        if (spinUntil([&] { return window_.grabWindow().copy(area) != before; }, 10s)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "a still picture";
    }

    static constexpr QSize kWindow{1280, 820};

    test::TempAppData appData_;
    test::QmlTestLoader loader_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> view_;
    AnimeWatchTabState* tab = nullptr;
    MediaFixtureServer server_;
    mpv::MpvBackend* backend_ = nullptr;
    CountingHlsPlayer* player_ = nullptr;
};

TEST_F(WatchSeekMpvTest, GatheredPressesSeekInPlaceOnceAFarTargetReopensAndSpeedAndVolumeReachMpv) {
    // A slow fifth segment keeps the cache short of the far target.
    server_.setFault(0, MediaFault::trickle(2048, 40, "seg4.ts"));
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_TRUE(loadAndPlay());
    ASSERT_TRUE(spinUntil([&] { return position() >= 1s; }, 20s));
    ASSERT_TRUE(spinUntil([&] { return controller()->value().bufferedEnd() >= position() + 8s; }, 20s))
        << "buffered to " << secondsText(controller()->value().bufferedEnd());
    const int opens = player_->opens;
    const int seeks = player_->seeks;

    // Three presses within the 64 ms: one seek of +6 s inside the cache.
    const Micros from = position();
    QElapsedTimer timer;
    timer.start();
    tab->_seekBy(2);
    tab->_seekBy(2);
    tab->_seekBy(2);
    EXPECT_EQ(tab->seekBadgeText(), "+6");
    ASSERT_TRUE(spinUntil([&] { return player_->seeks > seeks; }, 5s));
    ASSERT_TRUE(spinUntil([&] { return mpvPlaysFrom(from + 6s); }, 10s)) << secondsText(player_->state().position);
    std::printf("[ measure ] presses to a landed in-place seek: %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(player_->opens, opens) << "no reopen inside the cache";
    // Past the controller's landing check 2.6 s after the seek. An mpv that
    // stalls meanwhile (its threads starved on a busy machine) has it repair
    // the seek with one reopen, as it should; one that plays on keeps it.
    bool stalled = player_->state().buffering;
    const auto stalls = QObject::connect(player_, &WindowsHlsPlayer::bufferingChanged, [&stalled](bool buffering) {
        if (buffering) stalled = true;
    });
    test::spinFor(3s);
    QObject::disconnect(stalls);
    EXPECT_EQ(player_->seeks, seeks + 1);
    if (stalled) {
        EXPECT_LE(player_->opens, opens + 1) << "one repair at most";
    } else {
        EXPECT_EQ(player_->opens, opens) << "a landed seek that played on was reopened";
    }
    const int opensBeforeFar = player_->opens;
    EXPECT_LE(std::chrono::abs(player_->state().position - (from + 6s)), Micros(4s))
        << secondsText(player_->state().position);

    // A target beyond the cache: one reopen, playing near it.
    ASSERT_LT(controller()->value().bufferedEnd(), 19s);
    timer.restart();
    tab->_seekToMs(20'000);
    ASSERT_TRUE(spinUntil([&] { return player_->opens > opensBeforeFar; }, 10s));
    ASSERT_TRUE(spinUntil([&] { return mpvPlaysFrom(20s); }, 20s)) << secondsText(player_->state().position);
    std::printf("[ measure ] a far seek to a playing reopen: %lld ms\n", static_cast<long long>(timer.elapsed()));
    EXPECT_EQ(player_->opens, opensBeforeFar + 1);
    EXPECT_LE(std::chrono::abs(player_->state().position - 20s), Micros(4s))
        << secondsText(player_->state().position);

    // Speed and volume through their queues, as mpv reports them; what is
    // out of range is clamped first.
    tab->_setPlaybackSpeed(1.5);
    EXPECT_TRUE(spinUntil([&] { return player_->state().rate == 1.5; }, 5s)) << player_->state().rate;
    tab->_setVolume(0.4);
    EXPECT_TRUE(spinUntil([&] { return std::abs(player_->state().volume - 40) < 0.5; }, 5s)) << player_->state().volume;
    tab->_setPlaybackSpeed(std::nan(""));
    tab->_setPlaybackSpeed(-2);
    tab->_setVolume(7);
    EXPECT_TRUE(spinUntil([&] { return player_->state().volume == 100 && player_->state().rate == 0.25; }, 5s))
        << player_->state().volume << " " << player_->state().rate;
}

TEST_F(WatchSeekMpvTest, TheFullScreenPageShowsTheSamePlayersMovingPicture) {
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_TRUE(loadAndPlay());
    ASSERT_TRUE(spinUntil([&] { return position() >= 1s; }, 20s));
    EXPECT_EQ(backend_->liveRenderContexts(), 1);
    const CountingHlsPlayer* inline_ = player_;

    tab->_toggleFullscreen(false);
    QQuickItem* pageArea = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        pageArea = visibleItem([](const QString& name) { return name.startsWith(u"watch-fullscreen-area-v"); });
        return pageArea != nullptr;
    }));
    QQuickItem* video = nullptr;
    ASSERT_TRUE(spinUntil([&] { return (video = test::findItem(pageArea, QStringLiteral("watch-player-video"))) != nullptr; }));
    EXPECT_GE(video->width(), kWindow.width() - 1) << "the picture covers the window's width";
    EXPECT_TRUE(pictureMovesIn(video));
    test::saveViewShot(window_, QStringLiteral("player-fullscreen-page-video"));
    EXPECT_EQ(player_, inline_) << "the same player";
    EXPECT_EQ(backend_->liveRenderContexts(), 1) << "no second render context";
    EXPECT_EQ(player_->opens, 1) << "the page did not reopen the source";

    tab->closeFullscreenPage();
    ASSERT_TRUE(spinUntil([&] { return !tab->fullscreenRouteOpen(); }));
    QQuickItem* card = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        card = test::findItem(window_.contentItem(), QStringLiteral("watch-player-card"));
        return card && test::findItem(card, QStringLiteral("watch-player-video"));
    }));
    EXPECT_TRUE(pictureMovesIn(test::findItem(card, QStringLiteral("watch-player-video"))));
    EXPECT_EQ(backend_->liveRenderContexts(), 1);
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
}

TEST_F(WatchSeekMpvTest, TheSeekBarsDragMovesThePlayerOnceWhenItEnds) {
    ASSERT_NO_FATAL_FAILURE(openTab());
    ASSERT_TRUE(loadAndPlay());
    ASSERT_TRUE(spinUntil([&] { return position() >= 1s; }, 20s));
    ASSERT_TRUE(spinUntil([&] { return controller()->value().bufferedEnd() >= position() + 8s; }, 20s))
        << "buffered to " << secondsText(controller()->value().bufferedEnd());
    // The quality list may arrive during the drag: the dragged bar stays.
    tab->_onUserActivity();
    // The bar of the area made for the current revision: the one before
    // stays until that area is whole.
    QQuickItem* bar = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        const QString current = QStringLiteral("watch-player-area-v%1").arg(tab->playerViewRevision());
        QQuickItem* area = visibleItem([&](const QString& name) { return name == current; });
        bar = area ? test::findItem(area, QStringLiteral("watch-overlay-seek-bar")) : nullptr;
        return bar && bar->isVisible();
    }));
    QQuickItem* slider = test::findItem(bar, QStringLiteral("episode-seek-bar-slider"));
    ASSERT_TRUE(slider);
    ASSERT_TRUE(spinUntil([&] { return slider->isEnabled(); }));
    auto* seekState = bar->property("seekState").value<EpisodeSeekBarState*>();
    ASSERT_TRUE(seekState);
    QList<qint64> requested;
    QObject::connect(seekState, &EpisodeSeekBarState::seekRequested, [&](qint64 ms) { requested << ms; });

    const double durationMs = double(controller()->value().duration.count()) / 1000;
    const auto pointAt = [&](Micros t) {
        const double fraction = double(t.count()) / 1000 / durationMs;
        return slider->mapToScene(QPointF(6 + fraction * (slider->width() - 12), slider->height() / 2));
    };
    const Micros from = position();
    const int seeks = player_->seeks;
    mouse(QEvent::MouseButtonPress, pointAt(from), Qt::LeftButton);
    mouse(QEvent::MouseMove, pointAt(from + 3s), Qt::LeftButton);
    mouse(QEvent::MouseMove, pointAt(from + 6s), Qt::LeftButton);
    QQuickItem* halo = test::findItem(bar, QStringLiteral("episode-seek-bar-halo"));
    EXPECT_TRUE(halo && halo->isVisible()) << "the thumb held while dragging";
    test::saveViewShot(window_, QStringLiteral("episode-seek-bar"));
    EXPECT_EQ(player_->seeks, seeks) << "no seek while dragging";
    mouse(QEvent::MouseButtonRelease, pointAt(from + 6s), Qt::NoButton);
    ASSERT_EQ(requested.size(), 1);
    const Micros target = std::chrono::milliseconds(requested[0]);
    EXPECT_LE(std::chrono::abs(target - (from + 6s)), Micros(500ms)) << secondsText(target);
    ASSERT_TRUE(spinUntil([&] { return player_->seeks > seeks; }, 5s));
    ASSERT_TRUE(spinUntil([&] {
        return player_->state().playing && std::chrono::abs(player_->state().position - target) <= Micros(1s);
    }, 10s)) << secondsText(player_->state().position) << " against " << secondsText(target);
    EXPECT_EQ(player_->seeks, seeks + 1);
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
}

// Two episodes on the loopback fixture: the master playlist, then its 720p
// variant alone.
AnimeDetails twoEpisodes(const MediaFixtureServer& server) {
    AnimeDetails::Fields f = test_titles::plainTitle(2).fields();
    f.episodes[0].link = server.url(HlsFixture::master(), 0);
    f.episodes[1].link = server.url(HlsFixture::variant720(), 0);
    return AnimeDetails(f);
}

// A switch from a playing episode to the next: the old player goes, one new
// one plays the next episode's link from its start.
TEST_F(WatchSeekMpvTest, ASwitchToTheNextEpisodePlaysItsLinkOnANewPlayer) {
    ASSERT_NO_FATAL_FAILURE(openTab(twoEpisodes(server_)));
    runTask(tab->_switchToEpisode(0, false, 1), 60s);
    ASSERT_TRUE(spinUntil([&] { return player_ && controller() && position() >= 2s; }, 30s));
    const CountingHlsPlayer* first = player_;

    runTask(tab->_switchToEpisode(1, false, 2), 60s);
    ASSERT_TRUE(spinUntil([&] { return player_ != first && controller() && player_->state().playing; }, 30s));
    ASSERT_TRUE(tab->fields().currentEpisode);
    EXPECT_EQ(tab->fields().currentEpisode->link, server_.url(HlsFixture::variant720(), 0));
    EXPECT_EQ(tab->currentEpisodeIndex(), 1);
    EXPECT_EQ(player_->opens, 1);
    EXPECT_LT(player_->state().position, 10s) << "from its start, not the old episode's place";
    EXPECT_EQ(controller()->kind(), player::VideoControllerKind::WindowsHls);
    EXPECT_TRUE(spinUntil([&] { return backend_->liveHandles() == 1; }, 15s)) << "the old player went";
    EXPECT_FALSE(tab->fields().playerError) << tab->fields().playerError.value_or(QString()).toStdString();
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
}

// The first episode played to its end: the countdown to the next one shows
// over the last picture.
TEST_F(WatchSeekMpvTest, AnEpisodePlayedToItsEndCountsDownToTheNext) {
    ASSERT_NO_FATAL_FAILURE(openTab(twoEpisodes(server_)));
    runTask(tab->_switchToEpisode(0, false, 1), 60s);
    ASSERT_TRUE(spinUntil([&] { return player_ && controller() && position() >= 1s; }, 30s));
    tab->_seekToMs(20'000);
    ASSERT_TRUE(spinUntil([&] { return tab->supervisor().nextEpisodeCountdown().has_value(); }, 40s))
        << secondsText(position());
    QQuickItem* panel = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        panel = visibleItem([](const QString& name) { return name == u"watch-next-episode-panel"; });
        return panel != nullptr;
    }));
    EXPECT_TRUE(visibleItem([](const QString& name) { return name == u"watch-next-episode-next"; }));
    EXPECT_EQ(tab->currentEpisodeIndex(), 0);
    ASSERT_TRUE(spinUntil([&] { return window_.isExposed(); }));
    test::saveViewShot(window_, QStringLiteral("watch-tab-countdown"));
    tab->_cancelNextEpisodeCountdown(true);
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::watch
