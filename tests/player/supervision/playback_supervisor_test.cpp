#include "player/supervision/playback_supervisor.h"

#include "supervisor_fixture.h"

#include "core/net/server_mirrors.h"
#include "core/texts/translate.h"
#include "player/sources/media_links.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::ServerMirrors;
using quorvinel::player::BufferedRange;
using quorvinel::player::Micros;
using quorvinel::player::PlaybackStart;
using quorvinel::player::PlaybackSupervisor;
using quorvinel::player::PlayerValue;
using quorvinel::player::VideoControllerKind;
using quorvinel::test::FakeVideoController;
using quorvinel::test::SupervisorFixture;
using Op = quorvinel::test::FakeVideoController::Op;

namespace {

const QString kStallText = QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз.");
const QString kOnMirror1 = QStringLiteral("https://p1.test:8443/e1.m3u8");

class PlaybackSupervisorTest : public ::testing::Test, public SupervisorFixture {
protected:
    void playAt(Micros position, bool playing = true, bool buffering = false) {
        controller->publishNow(playingAt(position, playing, buffering));
    }
    void startWatchdog() { supervisor.startStallWatchdog(controller, host.generation, kOnMirror1); }
};

// ---------------------------------------------------------------- watchdog

struct StallCase {
    bool hls;
    std::chrono::milliseconds interval;
};

class StallTimelineTest : public PlaybackSupervisorTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StallTimelineTest, StallIsDeclaredOnTheSecondTickWithoutProgress) {
    controller->setHlsStream(GetParam().hls);
    host.mirror.currentSourceUrl = kOnMirror1;
    playAt(100s);
    startWatchdog();

    clock.advance(GetParam().interval);
    EXPECT_EQ(supervisor.stallCount(), 1);
    clock.advance(GetParam().interval - 1ms);
    EXPECT_TRUE(host.recoveries.empty());
    clock.advance(1ms);
    ASSERT_EQ(host.recoveries.size(), 1u);
    const auto& request = host.recoveries.front();
    EXPECT_TRUE(request.wasPlaying);
    EXPECT_EQ(request.errorText, kStallText);
    EXPECT_EQ(request.qualityLabel, QStringLiteral("720p"));
    EXPECT_EQ(request.link, kOnMirror1);
    EXPECT_EQ(request.position, Micros(100s));
    EXPECT_EQ(ServerMirrors::instance().playerMirrorFailureCount(1), 1);
    EXPECT_EQ(supervisor.stallCount(), 0);
}

TEST_P(StallTimelineTest, ProgressBetweenTicksKeepsTheStreamHealthy) {
    controller->setHlsStream(GetParam().hls);
    playAt(100s);
    startWatchdog();
    for (int i = 1; i <= 6; ++i) {
        // Every other tick the position moves by a whole second.
        if (i % 2 == 0) playAt(100s + Micros(std::chrono::seconds(i)));
        clock.advance(GetParam().interval);
    }
    EXPECT_TRUE(host.recoveries.empty());
}

INSTANTIATE_TEST_SUITE_P(Controllers, StallTimelineTest,
                         ::testing::Values(StallCase{true, 8000ms}, StallCase{false, 12000ms}));

TEST_F(PlaybackSupervisorTest, PausedOrNotInitialisedPlaybackNeverStalls) {
    playAt(100s, /*playing=*/false);
    startWatchdog();
    clock.advance(60s);
    PlayerValue notReady = playingAt(100s);
    notReady.isInitialized = false;
    controller->publishNow(notReady);
    clock.advance(60s);
    EXPECT_TRUE(host.recoveries.empty());
}

TEST_F(PlaybackSupervisorTest, LoadingRecoveryMirrorWalkAndSettlingSeeksHoldTheWatchdog) {
    playAt(100s);
    startWatchdog();
    host.loading = true;
    clock.advance(36s);
    host.loading = false;
    supervisor.setRecoveryInProgress(true);
    clock.advance(36s);
    supervisor.setRecoveryInProgress(false);
    host.mirror.mirrorFallbackActive = true;
    clock.advance(36s);
    host.mirror.mirrorFallbackActive = false;
    supervisor.setSeeking(true);
    clock.advance(36s);
    EXPECT_TRUE(host.recoveries.empty());
    supervisor.setSeeking(false);
    clock.advance(24s);
    EXPECT_EQ(host.recoveries.size(), 1u);
}

TEST_F(PlaybackSupervisorTest, StaleWatchdogStopsItself) {
    playAt(100s);
    startWatchdog();
    host.generation = 2;
    clock.advance(12s);
    EXPECT_FALSE(supervisor.isWatchdogRunning());
    clock.advance(60s);
    EXPECT_TRUE(host.recoveries.empty());
}

TEST_F(PlaybackSupervisorTest, NoStallIsEverReportedWithinThreeSecondsOfTheEnd) {
    const Micros duration = FakeVideoController::readyValue().duration;
    playAt(duration - 2500ms, /*playing=*/false, /*buffering=*/false);
    startWatchdog();
    clock.advance(120s);
    EXPECT_TRUE(host.recoveries.empty());
    EXPECT_EQ(host.ends, 0);
}

// A last segment that never arrives: buffering for ever within 3 s of the
// end counts as the end after two checks without progress.
TEST_F(PlaybackSupervisorTest, StuckEndCountsAsTheEndOnce) {
    controller->setHlsStream(true);
    const Micros duration = FakeVideoController::readyValue().duration;
    playAt(duration - 10s);
    startWatchdog();
    playAt(duration - 2s, /*playing=*/false, /*buffering=*/true);
    clock.advance(8s);  // progressed into the end zone
    EXPECT_EQ(host.ends, 0);
    clock.advance(8s);  // first check without progress
    EXPECT_EQ(host.ends, 0);
    clock.advance(8s);  // second
    EXPECT_EQ(host.ends, 1);
    EXPECT_TRUE(host.completion);
    clock.advance(80s);
    EXPECT_EQ(host.ends, 1);
    EXPECT_TRUE(host.recoveries.empty());
}

TEST_F(PlaybackSupervisorTest, TheStallTextIsInTheAppLanguage) {
    quorvinel::setAppLanguageSource([] { return QStringLiteral("uk"); });
    host.mirror.currentSourceUrl = kOnMirror1;
    playAt(100s);
    startWatchdog();
    clock.advance(24s);
    quorvinel::setAppLanguageSource({});
    ASSERT_EQ(host.recoveries.size(), 1u);
    EXPECT_EQ(host.recoveries.front().errorText,
              QStringLiteral("Не вдалося стабільно завантажити відеопотік. Спробуйте ще раз."));
}

TEST_F(PlaybackSupervisorTest, GraceNudgesThenAsksForOneReopen) {
    controller->setHlsStream(true);
    playAt(100s);
    supervisor.beginOpenGrace(*controller, 100s, true);
    startWatchdog();
    host.onReopen = [this] { ++host.generation; };  // the reopen is a new start
    controller->clearCommands();

    clock.advance(8s);
    EXPECT_EQ(supervisor.softRecoveryCount(), 1);
    EXPECT_EQ(controller->count(Op::Play), 1);
    EXPECT_TRUE(host.reopens.empty());
    clock.advance(8s);
    EXPECT_EQ(controller->count(Op::Play), 2);
    ASSERT_EQ(host.reopens.size(), 1u);
    EXPECT_EQ(host.reopens.front(), Micros(100s));
    clock.advance(40s);
    EXPECT_EQ(host.reopens.size(), 1u);
    EXPECT_TRUE(host.recoveries.empty());
}

// The check after one nudge inside the open grace, by what the player did
// since: progress short of two seconds past the grace position resets the
// nudges, progress beyond it ends the grace, a paused player resets them, and
// a stream still expected to move (playing, buffering, or while a seek
// settles, which the grace does not wait for) is nudged again and reopened.
TEST_F(PlaybackSupervisorTest, GraceCheckAfterANudgeTable) {
    struct Case {
        const char* name;
        Micros position;
        bool playing;
        bool buffering;
        bool seeking;
        int softAfter;
        bool graceAfter;
        size_t reopens;
    };
    const Case cases[] = {
        {"progress short of the grace position + 2 s", 101s, true, false, false, 0, true, 0},
        {"progress past the grace position + 2 s", 103s, true, false, false, 0, false, 0},
        {"no progress while playing", 100s, true, false, false, 2, true, 1},
        {"no progress while buffering", 100s, false, true, false, 2, true, 1},
        {"no progress while a seek settles", 100s, true, false, true, 2, true, 1},
        {"no progress while paused", 100s, false, false, false, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        supervisor.stopStallWatchdog();
        supervisor.setSeeking(false);
        host.reopens.clear();
        controller->setHlsStream(true);
        playAt(100s);
        supervisor.beginOpenGrace(*controller, 100s, true);
        startWatchdog();
        clock.advance(8s);
        ASSERT_EQ(supervisor.softRecoveryCount(), 1);

        playAt(c.position, c.playing, c.buffering);
        supervisor.setSeeking(c.seeking);
        clock.advance(8s);
        EXPECT_EQ(supervisor.softRecoveryCount(), c.softAfter);
        EXPECT_EQ(supervisor.isWithinOpenGrace(), c.graceAfter);
        EXPECT_EQ(host.reopens.size(), c.reopens);
        EXPECT_EQ(supervisor.lastObservedPosition(), c.position);
        EXPECT_TRUE(host.recoveries.empty());
    }
}

// The stall marks the mirror of the source being played, else the one of the
// episode's link.
TEST_F(PlaybackSupervisorTest, StallMarksThePlayedSourceElseTheLinkTable) {
    struct Case {
        const char* name;
        std::optional<QString> currentSource;
        int failedMirror;
    };
    const Case cases[] = {
        {"played source on mirror 2", QStringLiteral("https://p2.test/e1.m3u8"), 2},
        {"no played source", std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMirrors::instance().resetForTesting();
        supervisor.stopStallWatchdog();
        host.recoveries.clear();
        host.mirror.currentSourceUrl = c.currentSource;
        playAt(100s);
        startWatchdog();
        clock.advance(24s);
        ASSERT_EQ(host.recoveries.size(), 1u);
        for (int mirror = 0; mirror < 3; ++mirror)
            EXPECT_EQ(ServerMirrors::instance().playerMirrorFailureCount(mirror), mirror == c.failedMirror ? 1 : 0)
                << "mirror " << mirror;
    }
}

TEST_F(PlaybackSupervisorTest, GraceEndsOnlyAfterTwoSecondsOfProgress) {
    controller->setHlsStream(true);
    playAt(100s);
    supervisor.beginOpenGrace(*controller, 100s, true);
    startWatchdog();

    playAt(101s);
    clock.advance(8s);
    EXPECT_TRUE(supervisor.isWithinOpenGrace());
    playAt(102s);
    clock.advance(8s);
    EXPECT_FALSE(supervisor.isWithinOpenGrace());
    EXPECT_TRUE(host.reopens.empty());
    // Outside the grace a stall is declared the usual way.
    clock.advance(16s);
    EXPECT_EQ(host.recoveries.size(), 1u);
}

TEST_F(PlaybackSupervisorTest, GraceRunsOutAfterTwentyFourSeconds) {
    controller->setHlsStream(true);
    supervisor.beginOpenGrace(*controller, 0s, true);
    EXPECT_TRUE(supervisor.isWithinOpenGrace());
    clock.advance(23999ms);
    EXPECT_TRUE(supervisor.isWithinOpenGrace());
    clock.advance(1ms);
    EXPECT_FALSE(supervisor.isWithinOpenGrace());

    auto plain = std::make_shared<FakeVideoController>();
    supervisor.clearOpenGrace(true);
    supervisor.beginOpenGrace(*plain, 0s, true);  // only HLS-backed starts get one
    EXPECT_FALSE(supervisor.isWithinOpenGrace());
}

// ---------------------------------------------------------------- end and listener

TEST_F(PlaybackSupervisorTest, EndWaitsForTheSeekToSettle) {
    PlayerValue atEnd = playingAt(FakeVideoController::readyValue().duration - 200ms, false);
    EXPECT_TRUE(supervisor.hasReachedEnd(atEnd));
    supervisor.noteSeek();
    clock.advance(1399ms);
    EXPECT_FALSE(supervisor.hasReachedEnd(atEnd));
    clock.advance(1ms);
    EXPECT_TRUE(supervisor.hasReachedEnd(atEnd));
    supervisor.setPendingSeek(10s);
    EXPECT_FALSE(supervisor.hasReachedEnd(atEnd));
    supervisor.clearPendingSeek();

    struct Case {
        const char* name;
        PlayerValue value;
    };
    PlayerValue zero = atEnd;
    zero.duration = 0s;
    zero.position = 0s;
    PlayerValue early = atEnd;
    early.position = atEnd.duration - 251ms;
    PlayerValue failed = atEnd;
    failed.errorDescription = QStringLiteral("boom");
    for (const Case& c : {Case{"playing", playingAt(atEnd.position)}, Case{"buffering", playingAt(atEnd.position, false, true)},
                          Case{"no duration", zero}, Case{"early", early}, Case{"error", failed}}) {
        EXPECT_FALSE(supervisor.hasReachedEnd(c.value)) << c.name;
    }
}

TEST_F(PlaybackSupervisorTest, ListenerHandlesTheEndOnce) {
    supervisor.attachControllerListener(controller, host.generation);
    const Micros duration = FakeVideoController::readyValue().duration;
    playAt(duration - 100ms, false);
    playAt(duration, false);
    EXPECT_EQ(host.ends, 1);
    host.completion = false;  // the end handling finished
    playAt(duration, false);
    EXPECT_EQ(host.ends, 2);
}

TEST_F(PlaybackSupervisorTest, ListenerIgnoresStaleValues) {
    supervisor.attachControllerListener(controller, host.generation);
    const Micros end = FakeVideoController::readyValue().duration;
    for (auto change : std::vector<std::function<void()>>{
             [this] { host.mounted = false; }, [this] { ++host.generation; },
             [this] { host.current = std::make_shared<FakeVideoController>(); }}) {
        change();
        playAt(end, false);
        controller->setError(QStringLiteral("boom"));
    }
    EXPECT_EQ(host.ends, 0);
    EXPECT_TRUE(host.recoveries.empty());
}

TEST_F(PlaybackSupervisorTest, ErrorIsHandedOverOncePerGeneration) {
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.link = QStringLiteral("//cdn.example/e1.m3u8");
    start.playedUrl = kOnMirror1;
    start.qualityOption = QStringLiteral("1080p");
    supervisor.attachControllerListener(controller, host.generation, start);

    PlayerValue broken = playingAt(42s, false, true);
    broken.errorDescription = QStringLiteral("  demuxer failed \n");
    controller->publishNow(broken);
    broken.position = 43s;
    controller->publishNow(broken);  // the walk found nothing: still current, still failing
    ASSERT_EQ(host.recoveries.size(), 1u);
    const auto& request = host.recoveries.front();
    EXPECT_EQ(request.errorText, QStringLiteral("demuxer failed"));
    EXPECT_TRUE(request.wasPlaying);  // buffering counts while the watchdog is not deferred
    EXPECT_EQ(request.qualityLabel, QStringLiteral("1080p"));
    EXPECT_EQ(request.link, start.link);
    EXPECT_EQ(request.position, Micros(42s));
    EXPECT_EQ(ServerMirrors::instance().playerMirrorFailureCount(1), 1);

    // A new start of the same controller may fail again.
    ++host.generation;
    start.generation = host.generation;
    supervisor.attachControllerListener(controller, host.generation, start);
    controller->publishNow(broken);
    EXPECT_EQ(host.recoveries.size(), 2u);
}

// The HLS controller's error value no longer says it played: the value
// before it does, and only for the same playback.
TEST_F(PlaybackSupervisorTest, AnErrorThatClearedThePlayingStateCountsWhatThePlayerWasDoing) {
    struct Case {
        const char* name;
        bool playingBefore;
        bool bufferingBefore;
        bool newStartBetween;
        bool expected;
    };
    const Case cases[] = {
        {"playing", true, false, false, true},
        {"buffering", false, true, false, true},
        {"paused", false, false, false, false},
        {"playing under an older start", true, false, true, false},
    };
    for (const Case& c : cases) {
        host.recoveries.clear();
        ++host.generation;
        supervisor.attachControllerListener(controller, host.generation);
        controller->publishNow(playingAt(30s, c.playingBefore, c.bufferingBefore));
        if (c.newStartBetween) {
            ++host.generation;
            supervisor.attachControllerListener(controller, host.generation);
        }
        PlayerValue broken = playingAt(31s, false, false);
        broken.errorDescription = QStringLiteral("stream ended early");
        controller->publishNow(broken);
        ASSERT_EQ(host.recoveries.size(), 1u) << c.name;
        EXPECT_EQ(host.recoveries.front().wasPlaying, c.expected) << c.name;
    }
}

TEST_F(PlaybackSupervisorTest, ErrorDuringRecoveryIsLeftToIt) {
    supervisor.attachControllerListener(controller, host.generation);
    supervisor.setRecoveryInProgress(true);
    controller->setError(QStringLiteral("boom"));
    EXPECT_TRUE(host.recoveries.empty());
    supervisor.resetPlaybackTracking();
    EXPECT_FALSE(supervisor.recoveryInProgress());
}

TEST_F(PlaybackSupervisorTest, DeferredWatchdogStartsAtTheFirstPlayingValue) {
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.deferWatchdog = true;
    start.autoplay = false;
    controller->publishNow(FakeVideoController::readyValue());
    EXPECT_TRUE(quorvinel::test::runTask(supervisor.runStartOrder(start)));
    EXPECT_FALSE(supervisor.isWatchdogRunning());
    EXPECT_EQ(controller->count(Op::Play), 0);
    playAt(0s, false, true);
    EXPECT_FALSE(supervisor.isWatchdogRunning());
    playAt(0s);
    EXPECT_TRUE(supervisor.isWatchdogRunning());

    // A deferred start's error while buffering was no playback going on.
    PlayerValue broken = playingAt(0s, false, true);
    broken.errorDescription = QStringLiteral("x");
    controller->publishNow(broken);
    ASSERT_EQ(host.recoveries.size(), 1u);
    EXPECT_TRUE(host.recoveries.front().deferWatchdog);
    EXPECT_FALSE(host.recoveries.front().wasPlaying);
}

// ---------------------------------------------------------------- start order

TEST_F(PlaybackSupervisorTest, StartOrderSetsUpSeeksPlaysAndWatches) {
    controller->setHlsStream(true);
    controller->setAcceptsAudioBoost(true);
    controller->publishNow(FakeVideoController::readyValue(600s));
    host.links = {QStringLiteral("a"), QStringLiteral("b")};
    host.completion = true;
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.startPosition = 700s;
    start.playedUrl = kOnMirror1;
    start.episodeIndex = 0;
    ServerMirrors::instance().markFailed(1);

    EXPECT_TRUE(quorvinel::test::runTask(supervisor.runStartOrder(start)));
    std::vector<Op> ops;
    for (const auto& c : controller->commands()) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<Op>{Op::SetPlaybackSpeed, Op::SetVolume, Op::SetAudioBoost, Op::SeekTo, Op::Play}));
    // Clamped to 592 s, then 3 s back since nothing is buffered there.
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), qint64(589'000'000));
    EXPECT_TRUE(supervisor.isWithinOpenGrace());
    EXPECT_TRUE(supervisor.isWatchdogRunning());
    EXPECT_TRUE(supervisor.isPeriodicSaveRunning());
    EXPECT_FALSE(host.completion);
    EXPECT_TRUE(host.pendingStartCleared);
    EXPECT_EQ(host.succeeded, 1);
    EXPECT_EQ(host.controlsShown, 1);
    EXPECT_EQ(ServerMirrors::instance().playerMirrorFailureCount(1), 0);
    // Playback is active: the neighbours wait.
    EXPECT_TRUE(host.resolution->probed.isEmpty());
}

TEST_F(PlaybackSupervisorTest, StartOrderVolumeIsClampedAndShortResumeDoesNotSeek) {
    host.volumeSetting = 1.7;
    controller->publishNow(FakeVideoController::readyValue(600s));
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.startPosition = 600ms;
    EXPECT_TRUE(quorvinel::test::runTask(supervisor.runStartOrder(start)));
    EXPECT_EQ(controller->count(Op::SeekTo), 0);
    EXPECT_FALSE(supervisor.isWithinOpenGrace());
    EXPECT_EQ(controller->commandsOf(Op::SetVolume).front().argument.toDouble(), 1.0);
}

TEST_F(PlaybackSupervisorTest, WindowsHlsOpenedAtTheStartGetsGraceWithoutSeek) {
    controller->setKind(VideoControllerKind::WindowsHls);
    controller->publishNow(FakeVideoController::readyValue(600s));
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.startPosition = 300s;
    start.openedAtStart = true;
    EXPECT_TRUE(quorvinel::test::runTask(supervisor.runStartOrder(start)));
    EXPECT_EQ(controller->count(Op::SeekTo), 0);
    EXPECT_TRUE(supervisor.isWithinOpenGrace());
}

struct StaleCase {
    const char* name;
    Op hungStep;
    bool foreign;  // the tab holds another controller by then
};

class StaleStartTest : public PlaybackSupervisorTest, public ::testing::WithParamInterface<StaleCase> {};

TEST_P(StaleStartTest, StaleStartPausesItsOwnAndDisposesAForeignController) {
    controller->publishNow(FakeVideoController::readyValue(600s));
    controller->hang(GetParam().hungStep);
    PlaybackStart start;
    start.controller = controller;
    start.generation = host.generation;
    start.startPosition = 100s;
    auto task = supervisor.runStartOrder(start);
    ASSERT_FALSE(task.isReady());
    ++host.generation;
    if (GetParam().foreign) host.current = std::make_shared<FakeVideoController>();
    controller->releaseHung(GetParam().hungStep);
    EXPECT_FALSE(quorvinel::test::runTask(task));
    EXPECT_EQ(controller->isDisposed(), GetParam().foreign);
    EXPECT_EQ(controller->count(Op::Pause), GetParam().foreign ? 0 : 1);
    EXPECT_FALSE(supervisor.isPeriodicSaveRunning());
    EXPECT_FALSE(supervisor.isWatchdogRunning());
}

INSTANTIATE_TEST_SUITE_P(Steps, StaleStartTest,
                         ::testing::Values(StaleCase{"setup own", Op::SetVolume, false},
                                           StaleCase{"setup foreign", Op::SetVolume, true},
                                           StaleCase{"seek own", Op::SeekTo, false},
                                           StaleCase{"play foreign", Op::Play, true}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });

// ---------------------------------------------------------------- resume

TEST(PlaybackResumeTest, ClampResumePositionTable) {
    struct Case {
        std::optional<Micros> requested;
        Micros duration;
        std::optional<Micros> expected;
    };
    const Case cases[] = {
        {590s, 600s, 590s},   {597s, 600s, 592s},       {700s, 600s, 592s},  {600s, 600s, 592s},
        {14s, 15s, 12s},      {20s, 15s, 12s},          {600ms, 600s, {}},   {std::nullopt, 600s, {}},
        {999ms, 0s, {}},      {30s, 0s, 30s},           {1500ms, 2s, 1500ms}, {5s, 2s, {}},
        {19s, 20s, 17s},      {19s, 21s, 13s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaybackSupervisor::clampResumePosition(c.requested, c.duration), c.expected)
            << (c.requested ? c.requested->count() : -1) << " of " << c.duration.count();
    }
}

// A platform HLS player is sent 3 s early only past every buffered range:
// behind the buffer (a backward seek) it lands where it was asked.
TEST(PlaybackResumeTest, SeekTargetForHlsTable) {
    const QList<BufferedRange> buffer = {BufferedRange{10s, 20s}, BufferedRange{15s, 40s},
                                               BufferedRange{100s, 90s}};
    struct Case {
        bool buffered;
        Micros position;
        Micros expected;
    };
    const Case cases[] = {
        {true, 30s, 30s},   {true, 9250ms, 9250ms}, {true, 5s, 5s},         {true, 2s, 2s},
        {true, 40750ms, 40750ms}, {true, 40751ms, 37751ms}, {true, 95s, 92s},
        {false, 12min, 12min - 3s}, {false, 3s, 0s}, {false, 2s, 0s}, {false, 3001ms, 1ms},
    };
    for (const Case& c : cases) {
        FakeVideoController hls;
        hls.setHlsStream(true);
        PlayerValue v = FakeVideoController::readyValue(24min);
        if (c.buffered) v.buffered = buffer;
        hls.publishNow(v);
        EXPECT_EQ(PlaybackSupervisor::seekTargetFor(hls, c.position), c.expected)
            << c.position.count() << (c.buffered ? " buffered" : " nothing buffered");
    }
    PlayerValue v = FakeVideoController::readyValue(600s);
    v.buffered = buffer;
    FakeVideoController windows;
    windows.setKind(VideoControllerKind::WindowsHls);
    windows.publishNow(v);
    FakeVideoController plain;
    plain.publishNow(v);
    EXPECT_EQ(PlaybackSupervisor::seekTargetFor(windows, 95s), Micros(95s));
    EXPECT_EQ(PlaybackSupervisor::seekTargetFor(plain, 95s), Micros(95s));
}

// ---------------------------------------------------------------- ticks

TEST_F(PlaybackSupervisorTest, TickRefreshesKeepAwakeAtMostEveryTenSeconds) {
    supervisor.onPlaybackTick(controller, playingAt(1s));
    EXPECT_EQ(host.keepAwake, 1);
    EXPECT_EQ(host.presence, 1);
    clock.advance(9999ms);
    supervisor.onPlaybackTick(controller, playingAt(2s));
    EXPECT_EQ(host.keepAwake, 1);
    clock.advance(2ms);
    supervisor.onPlaybackTick(controller, playingAt(3s));
    EXPECT_EQ(host.keepAwake, 2);
    // A wall clock set back changes nothing: intervals are monotonic.
    clock.setNow(clock.now() - std::chrono::hours(2));
    supervisor.onPlaybackTick(controller, playingAt(4s));
    EXPECT_EQ(host.keepAwake, 2);
}

TEST_F(PlaybackSupervisorTest, VideoAspectTable) {
    struct Case {
        QSizeF size;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {{1280, 720}, 1280.0 / 720}, {{1000, 1000}, {}}, {{1111, 1000}, 1.111}, {{1100, 1000}, {}},
        {{3200, 1000}, 3.2},         {{3300, 1000}, {}}, {{1280, 0}, {}},       {{0, 0}, {}},
        {{qQNaN(), 720}, {}},        {{qInf(), 720}, {}},
    };
    for (const Case& c : cases) {
        quorvinel::test::FakeSupervisorHost freshHost;
        PlaybackSupervisor fresh(freshHost);
        PlayerValue v = playingAt(1s);
        v.size = c.size;
        fresh.onPlaybackTick(controller, v);
        EXPECT_EQ(fresh.videoAspectRatio(), c.expected) << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(PlaybackSupervisorTest, PeriodicProgressFollowsThe30And45SecondRule) {
    controller->setHlsStream(true);
    supervisor.onPlaybackTick(controller, playingAt(100s));
    ASSERT_EQ(host.writes.size(), 1u);  // its failure is ignored
    supervisor.onPlaybackTick(controller, playingAt(129s));
    clock.advance(44s);
    supervisor.onPlaybackTick(controller, playingAt(71s));
    EXPECT_EQ(host.writes.size(), 1u);
    supervisor.onPlaybackTick(controller, playingAt(130s));  // 30 s away
    EXPECT_EQ(host.writes.size(), 2u);
    clock.advance(45s);
    supervisor.onPlaybackTick(controller, playingAt(131s));  // 45 s later
    EXPECT_EQ(host.writes.size(), 3u);

    PlayerValue broken = playingAt(500s);
    broken.errorDescription = QStringLiteral("x");
    supervisor.onPlaybackTick(controller, broken);
    supervisor.onPlaybackTick(controller, playingAt(0s));
    auto plain = std::make_shared<FakeVideoController>();
    supervisor.onPlaybackTick(plain, playingAt(900s));
    EXPECT_EQ(host.writes.size(), 3u);
}

TEST_F(PlaybackSupervisorTest, PeriodicSaveRunsEvery45SecondsWhileCurrent) {
    supervisor.startPeriodicSave(controller, host.generation);
    clock.advance(44999ms);
    EXPECT_EQ(host.periodicSaves, 0);
    clock.advance(1ms);
    EXPECT_EQ(host.periodicSaves, 1);
    supervisor.startPeriodicSave(controller, host.generation);  // replaces the old timer
    clock.advance(45s);
    EXPECT_EQ(host.periodicSaves, 2);
    ++host.generation;
    clock.advance(45s);
    EXPECT_EQ(host.periodicSaves, 2);
    EXPECT_FALSE(supervisor.isPeriodicSaveRunning());
}

TEST_F(PlaybackSupervisorTest, ResetPlaybackTrackingClearsThePlaybackMarks) {
    host.mirror.noteSource(kOnMirror1);
    host.mirror.mirrorFallbackActive = true;
    controller->setHlsStream(true);
    supervisor.beginOpenGrace(*controller, 5s, true);
    supervisor.setPendingSeek(5s);
    supervisor.setRecoveryInProgress(true);
    playAt(100s);
    startWatchdog();
    supervisor.resetPlaybackTracking();
    EXPECT_FALSE(host.mirror.currentSourceUrl);
    EXPECT_TRUE(host.mirror.triedMirrors.isEmpty());
    EXPECT_FALSE(supervisor.isWithinOpenGrace());
    EXPECT_FALSE(supervisor.isSeekSettling());
    EXPECT_FALSE(supervisor.recoveryInProgress());
    EXPECT_FALSE(supervisor.isWatchdogRunning());
    EXPECT_EQ(supervisor.lastObservedPosition(), Micros{0});
}

TEST_F(PlaybackSupervisorTest, Predicates) {
    EXPECT_FALSE(supervisor.isStartStale(host.generation));
    EXPECT_TRUE(supervisor.isStartStale(host.generation + 1));
    EXPECT_TRUE(supervisor.isPlaybackCurrent(host.generation, controller.get()));
    EXPECT_FALSE(supervisor.isInternalPlaybackActive());
    playAt(1s, false, true);
    EXPECT_TRUE(supervisor.isInternalPlayerReady());
    EXPECT_TRUE(supervisor.isInternalPlaybackActive());
    host.internalChosen = false;
    EXPECT_FALSE(supervisor.isInternalPlaybackActive());
    host.internalChosen = true;
    host.current = std::make_shared<FakeVideoController>();
    EXPECT_FALSE(supervisor.isPlaybackCurrent(host.generation, controller.get()));
    host.mounted = false;
    EXPECT_TRUE(supervisor.isStartStale(host.generation));
}

// ---------------------------------------------------------------- countdown

TEST(PlaybackCountdownTest, SecondsLeftTable) {
    struct Case {
        int elapsedMs;
        int expected;
    };
    const Case cases[] = {{-3000, 5}, {0, 5}, {999, 5}, {1000, 4}, {1001, 4}, {3999, 2},
                          {4000, 1},  {4999, 1}, {5000, 0}, {9000, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlaybackSupervisor::countdownSecondsLeft(std::chrono::milliseconds(c.elapsedMs)), c.expected)
            << c.elapsedMs;
    }
}

TEST_F(PlaybackSupervisorTest, CountdownShowsFiveToOneAndMovesAt5000ms) {
    host.links = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    supervisor.startNextEpisodeCountdown(0, 1);
    const int generation = supervisor.countdownGeneration();
    clock.advance(4800ms);
    EXPECT_TRUE(host.moves.empty());
    clock.advance(200ms);
    EXPECT_EQ(host.countdownSeconds, (std::vector<int>{5, 4, 3, 2, 1}));
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(host.moves.front(), std::make_tuple(0, 1, generation));
    EXPECT_EQ(host.rebuilds, 5);  // shown, then one per change
    clock.advance(5s);
    EXPECT_EQ(host.moves.size(), 1u);
}

TEST_F(PlaybackSupervisorTest, RestartedCountdownVoidsTheOldTicks) {
    host.links = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    supervisor.startNextEpisodeCountdown(0, 1);
    clock.advance(2s);
    supervisor.startNextEpisodeCountdown(1, 2);
    clock.advance(3s);
    EXPECT_TRUE(host.moves.empty());
    clock.advance(2s);
    ASSERT_EQ(host.moves.size(), 1u);
    EXPECT_EQ(std::get<1>(host.moves.front()), 2);

    supervisor.startNextEpisodeCountdown(0, 1);
    supervisor.cancelNextEpisodeCountdown();
    clock.advance(10s);
    EXPECT_EQ(host.moves.size(), 1u);
    EXPECT_FALSE(supervisor.nextEpisodeCountdown());
}

TEST_F(PlaybackSupervisorTest, CountdownRefusedResetsTheCompletion) {
    host.links = {QStringLiteral("a"), QStringLiteral("b")};
    struct Refusal {
        int to;
        bool transition;
        bool advancing;
    };
    for (const Refusal& r : {Refusal{2, false, false}, Refusal{-1, false, false}, Refusal{1, true, false},
                             Refusal{1, false, true}}) {
        host.completion = true;
        supervisor.setEpisodeTransitionRunning(r.transition);
        supervisor.setAdvancingToNextEpisode(r.advancing);
        supervisor.startNextEpisodeCountdown(0, r.to);
        EXPECT_FALSE(host.completion);
        EXPECT_FALSE(supervisor.nextEpisodeCountdown());
    }
}

// ---------------------------------------------------------------- prefetch

TEST_F(PlaybackSupervisorTest, PrefetchOrderTable) {
    host.links = {QStringLiteral("e0"), QStringLiteral("e1"), QStringLiteral("  "), QStringLiteral("e3"),
                  QStringLiteral("e4")};
    struct Case {
        int index;
        QStringList expected;
    };
    const Case cases[] = {{1, {"e1", "e0"}}, {0, {"e0", "e1"}}, {4, {"e4", "e3"}}, {3, {"e3", "e4"}}, {9, {}}};
    for (const Case& c : cases) {
        host.resolution->probed.clear();
        quorvinel::test::FakeSupervisorHost freshHost;
        freshHost.links = host.links;
        freshHost.current = controller;
        PlaybackSupervisor fresh(freshHost);
        fresh.prefetchNeighbourSources(c.index);
        QStringList expected;
        for (const QString& link : c.expected) expected << quorvinel::player::normalizeMediaLink(link);
        EXPECT_EQ(freshHost.resolution->probed, expected) << c.index;
    }
    playAt(1s);
    supervisor.prefetchNeighbourSources(1);
    EXPECT_TRUE(host.resolution->probed.isEmpty());
}

}  // namespace
