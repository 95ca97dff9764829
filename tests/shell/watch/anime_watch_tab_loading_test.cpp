// Loading an episode's source in the watch tab over fake players and the
// fake clock: overtaken loads, the cache, the play-URL check and the walk
// over the other mirrors.
#include "core/errors.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/sources/player_failure_text.h"
#include "player/sources/source_cache.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/temp_app_data.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::EpisodeVideoController;
using player::Micros;
using test::FakeVideoController;

QString mirrorLink(int mirror) { return ServerMirrors::playerMirrorBase(mirror) + QStringLiteral("/media/1/index.m3u8"); }

class LoadEpisodeSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        AnimeWatchTabHooks::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        tab = std::make_unique<AnimeWatchTabState>();
        player::InternalPlayers players;
        players.openHls = [this](QHash<QString, QString>, std::optional<Micros>,
                                 QString url) -> Task<std::shared_ptr<EpisodeVideoController>> {
            opened << url;
            if (failOpens) throw MessageException(QStringLiteral("HTTP error 404"));
            if (hangOpens) co_await openGate.task();
            auto controller = std::make_shared<FakeVideoController>();
            controller->publishNow(FakeVideoController::readyValue());
            if (prepareMade) prepareMade(*controller);
            made.push_back(controller);
            co_return controller;
        };
        players.platformPlayer = [](player::PlatformVideoSource) -> std::unique_ptr<player::PlatformVideoPlayer> {
            throw MessageException(QStringLiteral("HTTP error 404"));
        };
        tab->setInternalPlayers(players);
        tab->setSourceProbe([this](QString source, QList<int>, std::optional<int>) -> Task<QString> {
            probes << source;
            co_return source;
        });
        tab->setVariantReader([this](QString url) -> Task<QList<player::QualityVariant>> {
            variantReads << url;
            co_return masterVariants;
        });
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        ServerMirrors::instance().resetForTesting();
        setAppLanguageSource({});
    }

    // Runs `task` to its end, moving the fake clock on while it waits.
    template <class T>
    std::optional<T> drive(Task<T> task, std::chrono::milliseconds limit = 120s) {
        std::optional<T> result;
        launch([&result, task]() -> Task<void> { result = co_await task; });
        for (auto waited = 0ms; !result && waited < limit; waited += 50ms) {
            QCoreApplication::processEvents();
            clock.advance(50ms);
        }
        return result;
    }

    test::FakeClock clock;
    std::unique_ptr<AnimeWatchTabState> tab;
    QStringList opened;
    QStringList probes;
    QStringList variantReads;
    QList<player::QualityVariant> masterVariants;
    bool failOpens = false;
    bool hangOpens = false;
    Completer<void> openGate;
    // Scripts each controller the players make, before the tab sees it.
    std::function<void(FakeVideoController&)> prepareMade;
    std::vector<std::shared_ptr<FakeVideoController>> made;
};

TEST_F(LoadEpisodeSourceTest, AFreshCachedSourceIsNotProbedAndThePlayerStarts) {
    std::optional<std::optional<player::PreparedSource>> prepared;
    launch([&]() -> Task<void> { prepared = co_await tab->sourceCache().prepareSource(mirrorLink(0), {}); });
    while (!prepared) QCoreApplication::processEvents();

    EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(true));
    EXPECT_TRUE(probes.isEmpty());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(tab->fields().controller, made.front());
    EXPECT_EQ(made.front()->count(FakeVideoController::Op::Play), 1);
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_FALSE(tab->fields().playerError);
}

TEST_F(LoadEpisodeSourceTest, AQualityLabelWithoutACacheEntryIsProbed) {
    EpisodeLoadOptions options;
    options.qualityLabel = QStringLiteral("720p");
    EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0), options)), std::optional<bool>(true));
    EXPECT_EQ(probes.size(), 1);
}

// A start that asks for a quality (or whose default quality is not "auto")
// reads the probed master's menu and opens the wanted entry; one that asks
// for none opens the link and fills the menu afterwards.
TEST_F(LoadEpisodeSourceTest, AWantedQualityOpensItsEntryOfTheProbedMaster) {
    // The setting is written as it changes: into a store of this test's own.
    test::TempAppData appData;
    PreferencesStore::resetInstanceForTesting();
    const QString master = mirrorLink(0);
    masterVariants = {{QStringLiteral("Авто"), master},
                      {QStringLiteral("720p"), ServerMirrors::playerMirrorBase(0) + QStringLiteral("/media/1/720.m3u8")},
                      {QStringLiteral("1080p"), ServerMirrors::playerMirrorBase(0) + QStringLiteral("/media/1/1080.m3u8")}};
    struct Row {
        const char* label;
        const char* setting;
        const char* openedPath;
        const char* selected;
    };
    const Row rows[] = {
        {"720p", "auto", "/media/1/720.m3u8", "720p"},
        {"1080P", "720", "/media/1/1080.m3u8", "1080p"},
        {"", "1080", "/media/1/1080.m3u8", "1080p"},
        {"", "auto", "/media/1/index.m3u8", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.label) + " / " + row.setting);
        opened.clear();
        variantReads.clear();
        AppSettings::instance().setDefaultQuality(QString::fromLatin1(row.setting));
        tab->mutableFields().selectedQuality.reset();
        EpisodeLoadOptions options;
        options.qualityLabel = QString::fromUtf8(row.label);
        EXPECT_EQ(drive(tab->_loadEpisodeSource(master, options)), std::optional<bool>(true));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(QUrl(opened.front()).path(), QString::fromLatin1(row.openedPath));
        if (row.selected) {
            EXPECT_EQ(variantReads, QStringList{master});
            EXPECT_EQ(tab->fields().selectedQuality, std::optional<QString>(QString::fromLatin1(row.selected)));
            EXPECT_EQ(tab->fields().qualityVariants.size(), 3);
        } else {
            EXPECT_TRUE(variantReads.isEmpty()) << "no quality asked for: no read before the open";
        }
    }
    AppSettings::instance().setDefaultQuality(QStringLiteral("720"));
    PreferencesStore::resetInstanceForTesting();
}

TEST_F(LoadEpisodeSourceTest, ACacheSlowerThan600MsCountsAsNoEntry) {
    // A preparation that never ends stands in the cache.
    Completer<QString> never;
    struct Hanging final : player::SourceResolution {
        explicit Hanging(Completer<QString> c) : done(std::move(c)) {}
        Task<QString> probe(QString, QList<int>, std::optional<int>) override { co_return co_await done.task(); }
        Task<QList<player::QualityVariant>> readVariants(QString) override { co_return QList<player::QualityVariant>{}; }
        Task<void> warmUp(QString) override { co_return; }
        Completer<QString> done;
    };
    player::PlayerSourceCache slow(std::make_shared<Hanging>(never));
    (void)slow.prepareSource(mirrorLink(0), {});
    std::optional<std::optional<player::PreparedSource>> answer;
    launch([&]() -> Task<void> { answer = co_await slow.sourceForStart(mirrorLink(0)); });
    for (int i = 0; i < 20 && !answer; ++i) clock.advance(50ms);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(*answer);
    never.complete(mirrorLink(0));
}

// A protocol-relative link inside an episode tag, and a bare path, play
// from the first player mirror over https.
TEST_F(LoadEpisodeSourceTest, ATaggedOrPathOnlyLinkOpensOnThePlayerMirror) {
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("[video=//p.test/x.m3u8||1 серия]"), QStringLiteral("/x.m3u8")},
        {QStringLiteral("/media/1/index.m3u8"), QStringLiteral("/media/1/index.m3u8")},
    };
    for (const auto& [link, path] : cases) {
        opened.clear();
        EXPECT_EQ(drive(tab->_loadEpisodeSource(link)), std::optional<bool>(true)) << link.toStdString();
        ASSERT_EQ(opened.size(), 1) << link.toStdString();
        const QUrl url(opened.front());
        EXPECT_EQ(url.scheme(), QStringLiteral("https")) << link.toStdString();
        EXPECT_EQ(url.path(), path) << link.toStdString();
        EXPECT_EQ(ServerMirrors::mirrorIndexOf(opened.front()), std::optional<int>(0)) << link.toStdString();
    }
}

TEST_F(LoadEpisodeSourceTest, APlayUrlThatIsNoWebAddressReachesNoPlayer) {
    for (const QString& link : {QString(), QStringLiteral("[video=||]"),
                                QStringLiteral("file:///etc/passwd"), QStringLiteral("udp://239.0.0.1:1234"),
                                QStringLiteral("javascript:alert(1)")}) {
        EXPECT_EQ(drive(tab->_loadEpisodeSource(link)), std::optional<bool>(false)) << link.toStdString();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(tab->fields().playerError, player::unusableLinkText());
        EXPECT_FALSE(tab->fields().isPlayerLoading);
    }
}

TEST_F(LoadEpisodeSourceTest, ASecondQuickLoadOvertakesTheFirstSilently) {
    hangOpens = true;
    std::optional<bool> first;
    launch([&]() -> Task<void> { first = co_await tab->_loadEpisodeSource(mirrorLink(0)); });
    for (int i = 0; i < 20 && opened.isEmpty(); ++i) QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 1);

    std::optional<bool> second;
    launch([&]() -> Task<void> { second = co_await tab->_loadEpisodeSource(mirrorLink(0)); });
    for (int i = 0; i < 20 && opened.size() < 2; ++i) QCoreApplication::processEvents();
    openGate.complete();
    for (int i = 0; i < 200 && !(first && second); ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    EXPECT_EQ(first, std::optional<bool>(false));
    EXPECT_EQ(second, std::optional<bool>(true));
    ASSERT_EQ(made.size(), 2u);
    // The overtaken controller is never the tab's and is released.
    const auto overtaken = made.front() == tab->fields().controller ? made.back() : made.front();
    EXPECT_NE(overtaken, tab->fields().controller);
    EXPECT_TRUE(overtaken->isDisposed() || overtaken->count(FakeVideoController::Op::Pause) > 0);
    EXPECT_FALSE(tab->fields().playerError);
}

// The continue card offers what a started playback now plays; a load that
// fails leaves the offer standing.
TEST_F(LoadEpisodeSourceTest, AStartedLoadTakesTheContinueCardAway) {
    struct Row {
        const char* name;
        bool opens;
        bool cardAfter;
    };
    const Row rows[] = {
        {"the player starts", true, false},
        {"every mirror fails", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();  // a tab of its own
        failOpens = !row.opens;
        tab->mutableFields().showContinuePrompt = true;
        int changes = 0;
        QObject::connect(tab.get(), &AnimeWatchTabState::changed, [&] { ++changes; });
        EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(row.opens));
        EXPECT_EQ(tab->continueCardOffered(), row.cardAfter);
        EXPECT_GT(changes, 0);
    }
}

// The overlay's 4 s run from the new start, not from a timer the previous
// playback armed before the load.
TEST_F(LoadEpisodeSourceTest, ALoadStopsTheOverlayHideTimerOfThePlaybackBefore) {
    ASSERT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(true));
    ASSERT_TRUE(tab->isControlsHideArmed());

    hangOpens = true;
    std::optional<bool> second;
    launch([&]() -> Task<void> { second = co_await tab->_loadEpisodeSource(mirrorLink(0)); });
    for (int i = 0; i < 20 && opened.size() < 2; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_FALSE(tab->isControlsHideArmed());
    EXPECT_TRUE(tab->fields().controlsVisible);

    openGate.complete();
    for (int i = 0; i < 200 && !second; ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    EXPECT_EQ(second, std::optional<bool>(true));
    EXPECT_TRUE(tab->isControlsHideArmed());
}

// A start that a newer load overtakes after its controller took the screen
// (the new player slow to answer, as libmpv is on a starved machine): the
// controller it replaced had no other owner and must still go.
TEST_F(LoadEpisodeSourceTest, AStartOvertakenAfterItsControllerTookTheScreenReleasesTheOneItReplaced) {
    ASSERT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(true));
    ASSERT_EQ(made.size(), 1u);
    const std::shared_ptr<FakeVideoController> first = made.front();

    prepareMade = [](FakeVideoController& controller) { controller.hang(FakeVideoController::Op::SetPlaybackSpeed); };
    std::optional<bool> second;
    launch([&]() -> Task<void> { second = co_await tab->_loadEpisodeSource(mirrorLink(0)); });
    for (int i = 0; i < 200 && !(made.size() == 2 && made.back()->hungCount(FakeVideoController::Op::SetPlaybackSpeed) > 0);
         ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    ASSERT_EQ(made.size(), 2u);
    const std::shared_ptr<FakeVideoController> replacing = made.back();
    ASSERT_EQ(tab->fields().controller, replacing) << "the second start shows its controller while it starts";

    prepareMade = {};
    ASSERT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(true));
    replacing->releaseHung(FakeVideoController::Op::SetPlaybackSpeed);
    for (int i = 0; i < 200 && !second; ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    EXPECT_EQ(second, std::optional<bool>(false));
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(tab->fields().controller, made.back());
    EXPECT_TRUE(replacing->isDisposed());
    EXPECT_TRUE(first->isDisposed()) << "the first episode's player stays alive with nobody holding the screen for it";
}

using MirrorWalkTest = LoadEpisodeSourceTest;

TEST_F(MirrorWalkTest, EveryMirrorFailingShowsTheFailureTextOnce) {
    failOpens = true;
    int generationBefore = tab->fields().loadGeneration;
    EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(false));
    // The first load and one load per other mirror.
    EXPECT_EQ(opened.size(), ServerMirrors::kPlayerMirrorCount);
    EXPECT_GT(tab->fields().loadGeneration, generationBefore + 1);
    EXPECT_EQ(tab->fields().playerError, player::playerFailureText(QStringLiteral("HTTP error 404")));
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_FALSE(tab->mirrorState().mirrorFallbackActive);
}

TEST_F(MirrorWalkTest, PlaysFromTheNextMirrorAfterAFailure) {
    int opens = 0;
    player::InternalPlayers players;
    players.openHls = [&](QHash<QString, QString>, std::optional<Micros>,
                          QString url) -> Task<std::shared_ptr<EpisodeVideoController>> {
        opened << url;
        if (opens++ == 0) throw MessageException(QStringLiteral("HTTP error 404"));
        auto controller = std::make_shared<FakeVideoController>();
        controller->publishNow(FakeVideoController::readyValue());
        made.push_back(controller);
        co_return controller;
    };
    tab->setInternalPlayers(players);
    // The outer load is overtaken by the walk's load, which plays.
    EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(true));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_NE(ServerMirrors::mirrorIndexOf(opened.at(1)), ServerMirrors::mirrorIndexOf(opened.at(0)));
    EXPECT_FALSE(tab->fields().playerError);
    EXPECT_EQ(tab->fields().controller, made.back());
}

TEST_F(MirrorWalkTest, AFailedWalkLeavesTheShownControllerPausedUnderTheError) {
    auto old = std::make_shared<FakeVideoController>();
    player::PlayerValue playing = FakeVideoController::readyValue();
    playing.isPlaying = true;
    old->publishNow(playing);
    tab->mutableFields().controller = old;
    failOpens = true;
    EXPECT_EQ(drive(tab->_loadEpisodeSource(mirrorLink(0))), std::optional<bool>(false));
    EXPECT_EQ(tab->fields().controller, old);
    EXPECT_EQ(old->count(FakeVideoController::Op::Pause), 1);
    EXPECT_FALSE(old->isDisposed());
    EXPECT_TRUE(tab->fields().playerError);
}

TEST_F(MirrorWalkTest, FailOverShowsTheGivenTextWhenNoOtherMirrorPlays) {
    failOpens = true;
    tab->mirrorState().noteSource(mirrorLink(0));
    const QString text = QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз.");
    std::optional<bool> done;
    launch([&]() -> Task<void> {
        co_await tab->_failOverOrShowError(true, text, {}, mirrorLink(0), 30s);
        done = true;
    });
    for (int i = 0; i < 2400 && !done; ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    ASSERT_TRUE(done);
    // Mirrors 1 and 2 were tried, mirror 0 (the failed one) was not.
    ASSERT_EQ(opened.size(), ServerMirrors::kPlayerMirrorCount - 1);
    for (const QString& url : opened) EXPECT_NE(ServerMirrors::mirrorIndexOf(url), std::optional<int>(0));
    EXPECT_EQ(tab->fields().playerError, text);
    EXPECT_FALSE(tab->mirrorState().mirrorFallbackActive);
}

// Stalls of a running HLS playback, driven by the tab's own watchdog on the
// fake clock: the open grace's nudge and one reopen, then the walk.
class StallRecoveryTest : public LoadEpisodeSourceTest {
protected:
    // Opens come from HLS-backed fakes of `kind` that play but never move.
    void useStandingControllers(player::VideoControllerKind kind) {
        player::InternalPlayers players;
        players.openHls = [this, kind](QHash<QString, QString>, std::optional<Micros>,
                                       QString url) -> Task<std::shared_ptr<EpisodeVideoController>> {
            opened << url;
            if (failOpens) throw MessageException(QStringLiteral("HTTP error 404"));
            auto controller = std::make_shared<FakeVideoController>();
            controller->setKind(kind);
            controller->setHlsStream(true);
            controller->publishNow(FakeVideoController::readyValue(600s));
            made.push_back(controller);
            co_return controller;
        };
        tab->setInternalPlayers(players);
    }
    bool loadAt(Micros start) {
        EpisodeLoadOptions options;
        options.startAt = start;
        return drive(tab->_loadEpisodeSource(mirrorLink(0), options)) == std::optional<bool>(true);
    }
    void tick() {
        clock.advance(player::PlaybackSupervisor::kHlsWatchdogInterval);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    std::vector<Micros> seeksOf(const FakeVideoController& controller) const {
        std::vector<Micros> seeks;
        for (const auto& command : controller.commands()) {
            if (command.op == FakeVideoController::Op::SeekTo) seeks.emplace_back(command.argument.toLongLong());
        }
        return seeks;
    }
};

TEST_F(StallRecoveryTest, AWindowsHlsStallInsideTheGraceIsNudgedThenSoughtAndPlayedInPlaceOnce) {
    useStandingControllers(player::VideoControllerKind::WindowsHls);
    ASSERT_TRUE(loadAt(100s));
    const auto controller = made.front();
    const int generation = tab->fields().loadGeneration;
    controller->clearCommands();

    tick();  // first tick without progress: a nudge
    EXPECT_EQ(controller->count(FakeVideoController::Op::Play), 1);
    EXPECT_TRUE(seeksOf(*controller).empty());
    tick();  // second: the reopen, in place at the grace's position
    EXPECT_EQ(seeksOf(*controller), std::vector<Micros>{Micros(100s)});
    EXPECT_EQ(controller->count(FakeVideoController::Op::Play), 3);
    EXPECT_EQ(tab->supervisor().hardReopenCount(), 1);
    EXPECT_FALSE(tab->supervisor().recoveryInProgress());
    EXPECT_EQ(tab->fields().loadGeneration, generation);
    EXPECT_EQ(opened.size(), 1);

    // The same stalled position again: no second reopen.
    ASSERT_TRUE(tab->supervisor().isWithinOpenGrace());
    launch([&] { return tab->_recoverStalledPlayback(controller, generation, mirrorLink(0)); });
    EXPECT_EQ(seeksOf(*controller).size(), 1u);
}

TEST_F(StallRecoveryTest, AnotherHlsBackedControllerReloadsThreeSecondsBackOnceThenWalksAfterTheGrace) {
    useStandingControllers(player::VideoControllerKind::Other);
    ASSERT_TRUE(loadAt(100s));
    tick();
    EXPECT_EQ(opened.size(), 1);
    tick();  // the reload, without resetting the count, from 3 s earlier
    ASSERT_EQ(opened.size(), 2);
    ASSERT_EQ(made.size(), 2u);
    const auto reloaded = made.back();
    EXPECT_EQ(tab->fields().controller, reloaded);
    EXPECT_TRUE(made.front()->isDisposed());
    // The first start sought 97 s (an unbuffered HLS start steps 3 s back);
    // the reload asks for 3 s before that, which its start steps back again.
    EXPECT_EQ(seeksOf(*made.front()), std::vector<Micros>{Micros(97s)});
    EXPECT_EQ(seeksOf(*reloaded), std::vector<Micros>{Micros(91s)});
    EXPECT_EQ(tab->supervisor().hardReopenCount(), 1);
    EXPECT_TRUE(tab->supervisor().isWithinOpenGrace());

    // It stands too: nudges inside its grace, no second reload.
    tick();
    tick();
    EXPECT_EQ(opened.size(), 2);
    EXPECT_GE(reloaded->count(FakeVideoController::Op::Play), 2);

    // Past the grace, two stalled ticks walk to another mirror.
    for (int i = 0; i < 4 && opened.size() == 2; ++i) tick();
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        clock.advance(50ms);
    }
    ASSERT_EQ(opened.size(), 3);
    EXPECT_NE(ServerMirrors::mirrorIndexOf(opened.back()), std::optional<int>(0));
    EXPECT_GT(ServerMirrors::instance().playerMirrorFailureCount(0), 0);
}

TEST_F(StallRecoveryTest, NothingIsReopenedForAnotherPlayback) {
    useStandingControllers(player::VideoControllerKind::WindowsHls);
    ASSERT_TRUE(loadAt(100s));
    const auto controller = made.front();
    const int generation = tab->fields().loadGeneration;
    auto plain = std::make_shared<FakeVideoController>();
    plain->publishNow(FakeVideoController::readyValue(600s));
    struct Case {
        const char* name;
        std::shared_ptr<FakeVideoController> controller;
        int generation;
        bool recovering;
    };
    const Case cases[] = {
        {"an older generation", controller, generation - 1, false},
        {"a controller the tab does not show", std::make_shared<FakeVideoController>(), generation, false},
        {"a controller that is not HLS-backed", plain, generation, false},
        {"a reopen already running", controller, generation, true},
    };
    for (const Case& c : cases) {
        if (c.name == std::string("a controller that is not HLS-backed")) tab->mutableFields().controller = plain;
        tab->supervisor().setRecoveryInProgress(c.recovering);
        c.controller->clearCommands();
        launch([&] { return tab->_recoverStalledPlayback(c.controller, c.generation, mirrorLink(0)); });
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.controller->commands().empty()) << c.name;
        EXPECT_EQ(tab->supervisor().hardReopenCount(), 0) << c.name;
        EXPECT_EQ(opened.size(), 1) << c.name;
        tab->mutableFields().controller = controller;
    }
}

TEST_F(StallRecoveryTest, PausingTheInternalPlayerPausesOnlyAPlayingInstalledOne) {
    useStandingControllers(player::VideoControllerKind::WindowsHls);
    ASSERT_TRUE(loadAt(0s));
    const auto controller = made.front();
    ASSERT_TRUE(controller->value().isPlaying);
    const int revision = tab->fields().playerViewRevision;

    tab->setChosenPlayer(player::voicePlayerLabel());  // the voice-over player takes over
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->count(FakeVideoController::Op::Pause), 1);
    EXPECT_FALSE(controller->isDisposed());
    EXPECT_EQ(tab->fields().controller, controller);
    EXPECT_GT(tab->fields().playerViewRevision, revision);

    // Already paused: nothing more; a failing pause changes nothing.
    launch([&] { return tab->_pauseInternalPlayer(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->count(FakeVideoController::Op::Pause), 1);
    controller->publishNow([&] {
        player::PlayerValue buffering = controller->value();
        buffering.isBuffering = true;
        return buffering;
    }());
    controller->failNext(FakeVideoController::Op::Pause, QStringLiteral("gone"));
    const int before = tab->fields().playerViewRevision;
    launch([&] { return tab->_pauseInternalPlayer(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(tab->fields().playerViewRevision, before);
}

}  // namespace
}  // namespace quorvinel::watch
