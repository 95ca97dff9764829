// The watch tab's walk over the player mirrors with the app's own libmpv
// players (picture included) on the media fixture's three loopback mirrors,
// in real time: a first mirror that refuses, hangs, breaks mid-stream or
// lacks one segment, and all three failing. Each case that plays ends with
// the picture moving and the segments coming from the mirror that should
// serve them. Durations are printed for the record, never asserted. Under an
// X display of its own (the video view tests' main): the players' video
// output needs OpenGL shared with Qt Quick.
#include "core/app_language.h"
#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/hls/mpv_windows_hls_player.h"
#include "player/mpv/mpv_player.h"
#include "player/platform/mpv_platform_video_player.h"
#include "player/sources/player_failure_text.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_test_titles.h"
#include "support/hls_fixture.h"
#include "support/media_fixture_server.h"
#include "support/qml_test_loader.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"
#include "support/view_shot.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

#include <cstdio>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using test::HlsFixture;
using test::MediaFault;
using test::MediaFixtureServer;
using test::MediaRequest;
using test::runTask;
using test::spinUntil;

bool isSegmentGet(const MediaRequest& r) { return r.method == "GET" && r.path.endsWith(".ts"); }
bool isAnswered(const MediaRequest& r) { return r.status >= 200 && r.status < 300; }

// Distinct colours of a scene rectangle of the window, every 4th pixel.
qsizetype coloursIn(QQuickWindow& window, const QRect& area) {
    QSet<QRgb> colours;
    const QImage shot = window.grabWindow().copy(area);
    for (int y = 0; y < shot.height(); y += 4)
        for (int x = 0; x < shot.width(); x += 4) colours.insert(shot.pixel(x, y));
    return colours.size();
}

std::string seconds(Micros t) { return std::to_string(double(t.count()) / 1e6) + " s"; }

// The app's platform player, noting the mirror and the failure of each
// initialisation that failed.
class NotingPlatformPlayer final : public player::PlatformVideoPlayer {
public:
    struct Failure {
        std::optional<int> mirror;
        std::exception_ptr error;
    };
    NotingPlatformPlayer(player::PlatformVideoSource source, QList<Failure>& failures)
        : mirror_(ServerMirrors::mirrorIndexOf(source.location)),
          inner_(player::hls::loadMpvBackend(), std::move(source), true),
          failures_(failures) {
        connect(&inner_, &PlatformVideoPlayer::valueChanged, this, &PlatformVideoPlayer::valueChanged);
    }
    player::PlayerValue value() const override { return inner_.value(); }
    Task<void> initialize() override {
        // The list outlives the player; the player may not outlive the wait.
        QList<Failure>* failures = &failures_;
        const std::optional<int> mirror = mirror_;
        std::exception_ptr error;
        try {
            co_await inner_.initialize();
        } catch (...) {
            error = std::current_exception();
        }
        if (!error) co_return;
        failures->append({mirror, error});
        std::rethrow_exception(error);
    }
    Task<void> play() override { return inner_.play(); }
    Task<void> pause() override { return inner_.pause(); }
    Task<void> seekTo(Micros p) override { return inner_.seekTo(p); }
    Task<void> setVolume(double v) override { return inner_.setVolume(v); }
    Task<void> setPlaybackSpeed(double s) override { return inner_.setPlaybackSpeed(s); }
    Task<void> setLooping(bool l) override { return inner_.setLooping(l); }
    QObject* videoOutput() const override { return inner_.videoOutput(); }
    Task<void> dispose() override { return inner_.dispose(); }

private:
    std::optional<int> mirror_;
    player::MpvPlatformVideoPlayer inner_;
    QList<Failure>& failures_;
};

class MirrorWalkMpvTest : public ::testing::Test {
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

    // A watch tab over one episode with the internal player chosen: the
    // tab's own view in a window when `shown`, else the state alone.
    void openTab(bool shown) {
        const AnimeDetails title = test_titles::plainTitle(1);
        if (shown) {
            window_.resize(kWindow);
            window_.show();
            QQmlComponent component(&loader_.engine(),
                                    QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
            view_.reset(qobject_cast<QQuickItem*>(
                component.createWithInitialProperties({{QStringLiteral("anime"), QVariant::fromValue(title)}})));
            ASSERT_TRUE(view_) << component.errorString().toStdString();
            view_->setParentItem(window_.contentItem());
            view_->setSize(QSizeF(kWindow));
            tab = view_->property("tabState").value<AnimeWatchTabState*>();
            // The loads below open the episode a start has made current.
            if (tab) tab->mutableFields().episodeSelected = true;
        } else {
            bare_ = std::make_unique<AnimeWatchTabState>();
            bare_->setAnime(title);
            tab = bare_.get();
        }
        ASSERT_TRUE(tab);
        ASSERT_TRUE(tab->isInternalPlayerChosen());
        recoveries_.clear();
        installs_.clear();
        auto recover = tab->supervisionHooks().failOverOrShowError;
        tab->supervisionHooks().failOverOrShowError = [this, recover](AnimeWatchTabState& t,
                                                                     const player::PlaybackRecoveryRequest& r) {
            recoveries_.append({r.errorText, r.position, r.wasPlaying});
            recover(t, r);
        };
        QObject::connect(tab, &AnimeWatchTabState::changed, tab, [this, state = tab] {
            const std::shared_ptr<EpisodeVideoController>& c = state->fields().controller;
            if (c && (installs_.isEmpty() || installs_.back().controller != c)) {
                installs_.append({c, c->value().position});
            }
        });
    }

    // The current controller goes, then the tab, once every libmpv handle is gone.
    void closeTab() {
        if (!tab) return;
        const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
        tab->mutableFields().isClosing = true;
        tab->supervisor().stopAll();
        if (controller) {
            try {
                runTask(controller->dispose(), 10s);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "dispose: " << e.what();
            }
        }
        installs_.clear();
        EXPECT_TRUE(spinUntil([this] { return backend_->liveHandles() == 0; }, 15s))
            << backend_->liveHandles() << " libmpv handles left";
        tab = nullptr;
        view_.reset();
        bare_.reset();
        window_.hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(spinUntil([this] { return backend_->liveRenderContexts() == 0; }, 10s))
            << backend_->liveRenderContexts() << " render contexts left";
    }

    QString link() const { return server_.url(HlsFixture::master(), 0); }

    // Each case starts on healthy hosts with an empty log and rested mirrors.
    void freshRound() {
        server_.clearAllFaults();
        server_.clearRequests();
        ServerMirrors::instance().resetForTesting();
    }

    struct Load {
        std::optional<bool> result;
        // To the error panel that stayed: a failed candidate of the walk
        // shows its error until the next one starts.
        qint64 errorMs = -1;
    };
    Load load() {
        Load outcome;
        QElapsedTimer timer;
        timer.start();
        QObject context;
        bool shown = false;
        QObject::connect(tab, &AnimeWatchTabState::changed, &context, [&] {
            const bool error = tab->fields().playerError.has_value();
            if (error && !shown) outcome.errorMs = timer.elapsed();
            shown = error;
        });
        try {
            outcome.result = runTask(tab->_loadEpisodeSource(link()), 100s);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the load did not end: " << e.what();
        }
        if (!tab->fields().playerError) outcome.errorMs = -1;
        return outcome;
    }

    // The tab's controller shows a moving picture: its video output keeps
    // sending frames and its position moves on by two seconds.
    ::testing::AssertionResult pictureMoves() {
        const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
        if (!controller) return ::testing::AssertionFailure() << "no controller";
        auto* output = qobject_cast<mpv::MpvVideoOutput*>(controller->videoOutput());
        if (!output) return ::testing::AssertionFailure() << "no video output";
        int frames = 0;
        QObject context;
        QObject::connect(output, &mpv::MpvVideoOutput::frameReady, &context, [&frames] { ++frames; });
        const Micros from = controller->value().position;
        if (!spinUntil([&] { return frames >= 25 && controller->value().position >= from + 2s; }, 30s)) {
            return ::testing::AssertionFailure() << frames << " frames, position " << seconds(from) << " → "
                                                 << seconds(controller->value().position);
        }
        return ::testing::AssertionSuccess();
    }

    // Hosts of the segment requests; `answered`: only those served.
    QSet<int> segmentHosts(bool answered = false) const {
        QSet<int> hosts;
        for (const MediaRequest& r : server_.requests()) {
            if (isSegmentGet(r) && (!answered || isAnswered(r))) hosts.insert(r.host);
        }
        return hosts;
    }

    // A controller's state, for failure messages.
    static std::string describe(const std::shared_ptr<EpisodeVideoController>& controller) {
        if (!controller) return "none";
        const player::PlayerValue v = controller->value();
        return "at " + seconds(v.position) + " of " + seconds(v.duration) + (v.isPlaying ? ", playing" : "") +
               (v.isBuffering ? ", buffering" : "") +
               (v.errorDescription ? ", error " + v.errorDescription->toStdString() : std::string());
    }

    // The request log, one line each, for failure messages.
    std::string requestLog() const {
        std::string out;
        for (const MediaRequest& r : server_.requests()) {
            out += "\n  host " + std::to_string(r.host) + " " + r.method.toStdString() + " " + r.path.toStdString() +
                   " → " + std::to_string(r.status);
        }
        return out;
    }

    std::optional<int> sourceMirror() const {
        const std::optional<QString> source = tab->mirrorState().currentSourceUrl;
        return source ? ServerMirrors::mirrorIndexOf(*source) : std::nullopt;
    }

    // One break of mirror 0 mid-stream, from the first start to the picture
    // moving on mirror 1, with the tab's view shown.
    void breakMidStream(const char* name, const MediaFault& fault, const char* shot) {
        freshRound();
        server_.setFault(0, fault);
        ASSERT_NO_FATAL_FAILURE(openTab(true));

        ASSERT_EQ(load().result, std::optional<bool>(true));
        ASSERT_EQ(installs_.size(), 1);
        const std::shared_ptr<EpisodeVideoController> first = installs_.front().controller;
        ASSERT_EQ(sourceMirror(), std::optional<int>(0)) << requestLog();

        QElapsedTimer timer;
        timer.start();
        const bool switched = spinUntil(
            [&] {
                const auto& current = tab->fields().controller;
                return current && current != first && !tab->fields().isPlayerLoading &&
                       current->value().isPlaying;
            },
            60s);
        ASSERT_TRUE(switched) << "first: " << describe(first) << "; now: " << describe(tab->fields().controller)
                              << "; tab error " << tab->fields().playerError.value_or(QString()).toStdString()
                              << (tab->fields().isPlayerLoading ? ", loading" : "") << "; " << recoveries_.size()
                              << " recoveries"
                              << (recoveries_.isEmpty() ? ""
                                  : recoveries_.front().wasPlaying ? " (was playing)" : " (was not playing)")
                              << requestLog();
        std::printf("[ measure ] %s: fail-over playing %lld ms after the first start\n", name,
                    static_cast<long long>(timer.elapsed()));
        std::fflush(stdout);

        ASSERT_EQ(recoveries_.size(), 1);
        const Recovery broke = recoveries_.front();
        std::printf("[ record ] %s: recovery \"%s\" at %s%s\n", name, qPrintable(broke.text),
                    seconds(broke.position).c_str(), broke.wasPlaying ? ", was playing" : ", was not playing");
        EXPECT_TRUE(ServerMirrors::instance().isPlayerMirrorCoolingDown(0));
        EXPECT_GE(ServerMirrors::instance().playerMirrorFailureCount(0), 1);
        EXPECT_EQ(sourceMirror(), std::optional<int>(1));
        EXPECT_FALSE(tab->fields().playerError);
        ASSERT_EQ(installs_.size(), 2);
        EXPECT_EQ(installs_.back().controller->kind(), player::VideoControllerKind::WindowsHls);
        // Near where it broke: within a segment.
        EXPECT_LE(std::chrono::abs(installs_.back().position - broke.position), Micros(4s))
            << seconds(installs_.back().position) << " vs " << seconds(broke.position);
        EXPECT_GT(broke.position, Micros(1s));
        EXPECT_TRUE(pictureMoves());

        // Mirror 0 served until it broke, mirror 1 from the switch on, mirror 2 nothing.
        qsizetype firstFromMirror1 = -1;
        const QList<MediaRequest>& log = server_.requests();
        for (qsizetype i = 0; i < log.size() && firstFromMirror1 < 0; ++i) {
            if (isSegmentGet(log[i]) && log[i].host == 1) firstFromMirror1 = i;
        }
        ASSERT_GE(firstFromMirror1, 0);
        for (qsizetype i = firstFromMirror1; i < log.size(); ++i) {
            if (isSegmentGet(log[i]) && log[i].host == 0) EXPECT_FALSE(isAnswered(log[i])) << log[i].path.toStdString();
        }
        EXPECT_EQ(segmentHosts(true), (QSet<int>{0, 1}));
        EXPECT_FALSE(segmentHosts().contains(2));

        // The card shows the video, nothing over it, and the picture changes.
        QQuickItem* video = test::findItem(window_.contentItem(), QStringLiteral("watch-player-video"));
        ASSERT_TRUE(video);
        EXPECT_TRUE(video->isVisible());
        EXPECT_FALSE(test::findItem(window_.contentItem(), QStringLiteral("watch-player-loading"))->isVisible());
        EXPECT_FALSE(test::findItem(window_.contentItem(), QStringLiteral("watch-player-error"))->isVisible());
        const QRect area = video->mapRectToScene(video->boundingRect()).toRect();
        const QImage before = window_.grabWindow().copy(area);
        EXPECT_TRUE(spinUntil([&] { return window_.grabWindow().copy(area) != before; }, 10s)) << "a still picture";
        QSet<QRgb> colours;
        const QImage now = window_.grabWindow().copy(area);
        for (int y = 0; y < now.height(); y += 4) {
            for (int x = 0; x < now.width(); x += 4) colours.insert(now.pixel(x, y));
        }
        // The test picture's gradients, far beyond the card's own icon and label.
        EXPECT_GT(colours.size(), 1000) << "colours in the card";
        test::saveViewShot(window_, QString::fromLatin1(shot));
        EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
    }

    static constexpr QSize kWindow{1280, 820};

    test::TempAppData appData_;
    test::QmlTestLoader loader_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> view_;
    std::unique_ptr<AnimeWatchTabState> bare_;
    AnimeWatchTabState* tab = nullptr;
    MediaFixtureServer server_;
    mpv::MpvBackend* backend_ = nullptr;

    struct Recovery {
        QString text;
        Micros position{0};
        bool wasPlaying = false;
    };
    QList<Recovery> recoveries_;
    struct Install {
        std::shared_ptr<EpisodeVideoController> controller;
        Micros position{0};  // where it stood when the tab took it
    };
    QList<Install> installs_;
};

// Refused connections fail the probe at once; a host that reads every
// request and never answers fails it on the probe's 5 s time-out.
TEST_F(MirrorWalkMpvTest, AFirstMirrorThatRefusesOrHangsIsPassedOverForTheSecond) {
    struct Case {
        const char* name;
        MediaFault fault;
    };
    const Case cases[] = {
        {"mirror 0 refuses", MediaFault::refuse()},
        {"mirror 0 hangs", MediaFault::stall()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRound();
        server_.setFault(0, c.fault);
        ASSERT_NO_FATAL_FAILURE(openTab(false));

        const Load outcome = load();
        EXPECT_EQ(outcome.result, std::optional<bool>(true));
        EXPECT_FALSE(tab->fields().playerError);
        EXPECT_FALSE(tab->fields().isPlayerLoading);
        EXPECT_EQ(sourceMirror(), std::optional<int>(1));
        ASSERT_TRUE(tab->fields().controller);
        EXPECT_EQ(tab->fields().controller->kind(), player::VideoControllerKind::WindowsHls);
        EXPECT_TRUE(pictureMoves());
        EXPECT_EQ(segmentHosts(), QSet<int>{1});
        EXPECT_EQ(segmentHosts(true), QSet<int>{1});
        EXPECT_TRUE(ServerMirrors::instance().isPlayerMirrorCoolingDown(0));
        EXPECT_TRUE(recoveries_.isEmpty());
        if (c.fault.kind == MediaFault::Stall) {
            // The probe asked mirror 0 and got no answer.
            EXPECT_GT(server_.requestCount("/master.m3u8", 0), 0);
            for (const MediaRequest& r : server_.requests()) {
                if (r.host == 0) EXPECT_EQ(r.status, 0) << r.path.toStdString();
            }
        }
        closeTab();
    }
}

// Mirror 0 goes away or hangs once playback began: the early-end error or
// two stalled watchdog ticks, whichever comes first, cool mirror 0 and hand
// over to mirror 1 near where playback broke. The tab's view shows the picture.
TEST_F(MirrorWalkMpvTest, AMirrorThatBreaksMidStreamCoolsAndPlaybackGoesOnFromTheNextNearWhereItBroke) {
    // The default quality ("720") opens its own variant of the probed
    // master, so the host counts only the segments that variant played.
    const auto afterPlayed = [](int segments) { return segments; };
    struct Case {
        const char* name;
        MediaFault fault;
        const char* shot;
    };
    const Case cases[] = {
        // Ends at 16 s, past the controller's error grace: the early-end error.
        {"mirror 0 stops after four segments", MediaFault::stopAfterSegments(afterPlayed(4)),
         "mirror-failover-stopped"},
        // Waits for a segment that never comes: the watchdog.
        {"mirror 0 hangs after two segments", MediaFault::stallAfterSegments(afterPlayed(2)), "mirror-failover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        breakMidStream(c.name, c.fault, c.shot);
        closeTab();
    }
}

// Every mirror breaks mid-stream (each serves two segments and goes away):
// the walk ends on the error, never on the episode's end. A fail-over
// player whose remaining segments all fail at once may say it stands at the
// end; the episode is neither ended nor handled as watched for that.
TEST_F(MirrorWalkMpvTest, EveryMirrorBreakingMidStreamShowsTheErrorAndNeverTheEpisodesEnd) {
    freshRound();
    for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) {
        server_.setFault(host, MediaFault::stopAfterSegments(2));
    }
    ASSERT_NO_FATAL_FAILURE(openTab(false));
    ASSERT_EQ(load().result, std::optional<bool>(true)) << requestLog();

    bool ended = false;
    QObject context;
    QObject::connect(tab, &AnimeWatchTabState::changed, &context, [&] {
        ended |= tab->isEpisodeEnded() || tab->fields().completionHandled;
    });
    const bool shown = spinUntil([&] { return tab->fields().playerError.has_value() || ended; }, 90s);
    EXPECT_TRUE(shown) << describe(tab->fields().controller) << requestLog();
    EXPECT_FALSE(ended) << "taken for the end: " << describe(tab->fields().controller) << "; " << recoveries_.size()
                        << " recoveries" << requestLog();
    EXPECT_TRUE(tab->fields().playerError);
    EXPECT_FALSE(tab->fields().isPlayerLoading);
}

// Every mirror answers 404, or refuses: the load ends false with the last
// attempt's failure text, nothing loading, and the variants it found (none).
TEST_F(MirrorWalkMpvTest, EveryMirrorFailingEndsWithTheLastFailuresTextAndTheVariantsAsFound) {
    struct Case {
        const char* name;
        MediaFault fault;
    };
    const Case cases[] = {
        {"all mirrors 404", MediaFault::notFound()},
        {"all mirrors refused", MediaFault::refuse()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshRound();
        for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) server_.setFault(host, c.fault);
        ASSERT_NO_FATAL_FAILURE(openTab(false));
        QList<NotingPlatformPlayer::Failure> failures;
        player::InternalPlayers players;
        players.platformPlayer = [&failures](player::PlatformVideoSource source) {
            return std::unique_ptr<player::PlatformVideoPlayer>(new NotingPlatformPlayer(std::move(source), failures));
        };
        tab->setInternalPlayers(players);

        const Load outcome = load();
        std::printf("[ measure ] %s: load to error panel: %lld ms\n", c.name, static_cast<long long>(outcome.errorMs));
        std::fflush(stdout);
        EXPECT_EQ(outcome.result, std::optional<bool>(false));
        EXPECT_GE(outcome.errorMs, 0) << "no error shown";
        EXPECT_FALSE(tab->fields().isPlayerLoading);
        EXPECT_FALSE(tab->fields().controller);
        EXPECT_FALSE(tab->mirrorState().mirrorFallbackActive);
        // Three platform attempts on each mirror, the last one's failure shown.
        QSet<int> tried;
        for (const auto& f : failures) tried.insert(f.mirror.value_or(-1));
        EXPECT_EQ(tried, (QSet<int>{0, 1, 2}));
        EXPECT_EQ(failures.size(), 9);
        ASSERT_FALSE(failures.isEmpty());
        EXPECT_EQ(failures.back().mirror, std::optional<int>(2));
        EXPECT_EQ(tab->fields().playerError, player::playerFailureText(failures.back().error))
            << errorTextForm(failures.back().error).toStdString();
        EXPECT_TRUE(tab->fields().qualityVariants.isEmpty());
        EXPECT_FALSE(tab->fields().selectedQuality);
        EXPECT_TRUE(segmentHosts(true).isEmpty());
        closeTab();
    }
}

// FFmpeg skips a segment that answers 404 and plays on: no error, no walk.
TEST_F(MirrorWalkMpvTest, OneMissingSegmentKeepsPlaybackOnTheFirstMirror) {
    server_.setFault(0, MediaFault::notFound("/seg1.ts"));
    ASSERT_NO_FATAL_FAILURE(openTab(false));
    ASSERT_EQ(load().result, std::optional<bool>(true));
    const std::shared_ptr<EpisodeVideoController> controller = tab->fields().controller;
    ASSERT_TRUE(controller);
    // Past the missing segment (4 s to 8 s).
    EXPECT_TRUE(spinUntil([&] { return controller->value().position >= 10s; }, 30s))
        << seconds(controller->value().position);
    EXPECT_TRUE(pictureMoves());
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_TRUE(recoveries_.isEmpty());
    EXPECT_FALSE(tab->fields().playerError);
    EXPECT_EQ(sourceMirror(), std::optional<int>(0));
    EXPECT_FALSE(ServerMirrors::instance().isPlayerMirrorCoolingDown(0));
    bool missed = false;
    for (const MediaRequest& r : server_.requests()) missed = missed || (isSegmentGet(r) && r.status == 404);
    EXPECT_TRUE(missed) << "the segment was never asked for";
    EXPECT_EQ(segmentHosts(), QSet<int>{0});
}

// The tab as a title page opens it to play: the start-up load starts the
// initial episode on its own; after every mirror failed and the error panel
// stands, "Обновить" plays it once the mirrors are back.
TEST_F(MirrorWalkMpvTest, TheStartUpLoadStartsTheEpisodeAndRetryReopensItAfterTheErrorPanel) {
    const auto openPlaying = [&](const QString& token) {
        AnimeDetails::Fields f = test_titles::plainTitle(1).fields();
        f.episodes[0].link = link();
        window_.resize(kWindow);
        window_.show();
        QQmlComponent component(&loader_.engine(), QUrl(QStringLiteral("qrc:/Quorvinel/Shell/Watch/AnimeWatchTab.qml")));
        view_.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("anime"), QVariant::fromValue(AnimeDetails(f))},
             {QStringLiteral("autoStartRequested"), true},
             {QStringLiteral("autoStartRequestId"), token},
             {QStringLiteral("isActiveTab"), true}})));
        ASSERT_TRUE(view_) << component.errorString().toStdString();
        view_->setParentItem(window_.contentItem());
        view_->setSize(QSizeF(kWindow));
        tab = view_->property("tabState").value<AnimeWatchTabState*>();
        ASSERT_TRUE(tab);
    };
    const QString stamp = QString::number(QDateTime::currentMSecsSinceEpoch());

    freshRound();
    ASSERT_NO_FATAL_FAILURE(openPlaying(QStringLiteral("auto-") + stamp));
    ASSERT_TRUE(spinUntil([&] {
        const auto& c = tab->fields().controller;
        return c && c->value().isPlaying;
    }, 60s)) << describe(tab->fields().controller) << requestLog();
    EXPECT_TRUE(tab->autoStartRan());
    EXPECT_TRUE(pictureMoves());
    closeTab();

    freshRound();
    for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) server_.setFault(host, MediaFault::notFound());
    ASSERT_NO_FATAL_FAILURE(openPlaying(QStringLiteral("retry-") + stamp));
    ASSERT_TRUE(spinUntil([&] { return tab->fields().playerError.has_value() && !tab->fields().isPlayerLoading; },
                          100s));
    ASSERT_NE(test::findItem(window_.contentItem(), QStringLiteral("watch-open-error-retry")), nullptr);
    freshRound();
    runTask(tab->_retryOpenEpisode(), 100s);
    ASSERT_TRUE(spinUntil([&] {
        const auto& c = tab->fields().controller;
        return c && c->value().isPlaying;
    }, 60s)) << describe(tab->fields().controller) << requestLog();
    EXPECT_FALSE(tab->fields().playerError.has_value());
    EXPECT_TRUE(pictureMoves());
}

// While the next episode opens over a playing one, the player's box keeps
// the playing one's last picture, dimmed under "Переключаем серию…", with no
// bare spinner over it.
TEST_F(MirrorWalkMpvTest, TheLastPictureStaysDimmedUnderTheSwitchingTextWhileTheNextEpisodeOpens) {
    freshRound();
    ASSERT_NO_FATAL_FAILURE(openTab(true));
    ASSERT_EQ(load().result, std::optional<bool>(true)) << requestLog();
    ASSERT_TRUE(pictureMoves());
    const std::shared_ptr<EpisodeVideoController> playing = tab->fields().controller;
    QQuickItem* overlay = nullptr;

    // The same episode again, every mirror slow to answer: the playing one's
    // picture stays, dimmed, until the next stands.
    for (int host = 0; host < MediaFixtureServer::kHostCount; ++host) server_.setFault(host, MediaFault::stall());
    Task<bool> next = tab->_loadEpisodeSource(link());
    ASSERT_TRUE(spinUntil([&] {
        overlay = test::findShownItem(window_.contentItem(), QStringLiteral("watch-switching-overlay"));
        return overlay && overlay->property("hasPicture").toBool();
    })) << "the last picture never showed under the loading view";
    EXPECT_EQ(tab->fields().controller, playing);
    EXPECT_FALSE(test::findShownItem(overlay, QStringLiteral("watch-player-loading"))) << "no bare spinner over a picture";
    QQuickItem* text = test::findShownItem(overlay, QStringLiteral("watch-switching-text"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->property("text").toString(), QStringLiteral("Переключаем серию…"));
    QQuickItem* picture = test::findShownItem(overlay, QStringLiteral("watch-player-video"));
    ASSERT_TRUE(picture);
    // The test picture's gradients, dimmed, far beyond the mask's black and its label.
    const QRect area = picture->mapRectToScene(picture->boundingRect()).toRect();
    EXPECT_TRUE(spinUntil([&] { return coloursIn(window_, area) > 1000; })) << coloursIn(window_, area) << " colours";
    test::saveViewShot(window_, QStringLiteral("watch-switching-overlay"));

    // The mirrors answer again: the next player stands, the overlay goes.
    freshRound();
    EXPECT_EQ(runTask(std::move(next), 100s), true) << requestLog();
    EXPECT_TRUE(spinUntil([&] { return !test::findShownItem(window_.contentItem(), QStringLiteral("watch-switching-overlay")); }));
    EXPECT_TRUE(loader_.warnings().isEmpty()) << loader_.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace quorvinel::watch
