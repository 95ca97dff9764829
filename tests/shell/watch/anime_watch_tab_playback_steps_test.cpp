// Progress keys and saves, the lifecycle chain, keep-awake, the overlay and
// surface, paced commands, the switch and captions of the watch tab, on a
// fake controller and the fake clock.

#include "core/media/landscape_lock_registry.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/media/screen_wake_lock.h"
#include "core/prefs/preferences_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/texts/translate.h"
#include "player/supervision/playback_supervisor.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "core/settings/app_settings.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/player_labels.h"
#include "shell/watch/episode_captions.h"
#include "shell/watch/player_command_pacer.h"
#include "shell/watch/watch_presence.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;
using test::runTask;
using Op = FakeVideoController::Op;

player::PlayerValue playingAt(Micros position, Micros duration = std::chrono::minutes(24)) {
    player::PlayerValue value = FakeVideoController::readyValue(duration);
    value.position = position;
    value.isPlaying = true;
    value.size = QSizeF(1920, 1080);
    return value;
}

// A wake lock that records what it was asked and can refuse.
class RecordingWakeLock final : public ScreenWakeLock {
public:
    Task<void> apply(bool keepOn) override {
        calls << keepOn;
        if (refuse) throw StateException(QStringLiteral("refused"));
        held = keepOn;
        co_return;
    }
    bool isHeld() const override { return held; }
    QList<bool> calls;
    bool refuse = false;
    bool held = false;
};

class PlaybackStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        ScreenWakeLock::setInstanceForTesting(&wakeLock);
        tab = std::make_unique<AnimeWatchTabState>();
        tab->setAnime(test_titles::plainTitle(5));
    }
    void TearDown() override {
        tab.reset();
        AnimeWatchTabHooks::resetForTesting();
        ScreenWakeLock::setInstanceForTesting(nullptr);
        SecureStore::setInstanceForTesting(nullptr);
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    void install(const player::PlayerValue& value) {
        controller->publishNow(value);
        tab->mutableFields().controller = controller;
    }
    void signIn(qint64 id) {
        UserAccount account;
        account.id = id;
        account.name = QStringLiteral("Аня");
        account.userHash = QStringLiteral("hash");
        ASSERT_TRUE(runTask(UserSession::instance().save(account)));
    }
    std::shared_ptr<PreferencesStore> store() { return runTask(PreferencesStore::instance()); }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    RecordingWakeLock wakeLock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    std::unique_ptr<AnimeWatchTabState> tab;
};

// ------------------------------------------------------------------ keys

TEST_F(PlaybackStepsTest, ProgressKeysFollowTheScopeAndTheOfflineMode) {
    struct Row {
        bool offline;
        qint64 user;
        QString position, completed, last, next;
    };
    const Row rows[] = {
        {false, 0, "last_position_scope_guest_7_3", "episode_completed_scope_guest_7_3", "last_episode_scope_guest_7",
         "last_episode_scope_guest_7_continue"},
        {false, 5, "last_position_scope_u5_7_3", "episode_completed_scope_u5_7_3", "last_episode_scope_u5_7",
         "last_episode_scope_u5_7_continue"},
        {true, 5, "offline_last_position_7_3", "offline_episode_completed_7_3", "offline_last_episode_7",
         "offline_last_episode_7_continue"},
    };
    for (const Row& row : rows) {
        if (row.user) signIn(row.user);
        else UserSession::resetForTesting(keyring);
        tab->setProperty("offlineMode", row.offline);
        EXPECT_EQ(tab->_lastPositionKey(7, 3), row.position);
        EXPECT_EQ(tab->_completedKey(7, 3), row.completed);
        EXPECT_EQ(tab->_lastEpisodeKey(7), row.last);
        EXPECT_EQ(tab->_continueEpisodeKey(7), row.next);
    }
}

TEST_F(PlaybackStepsTest, LegacyKeysAreReadOnlyByTheScopeThatOwnsThem) {
    auto prefs = store();
    runTask(prefs->setInt(QStringLiteral("last_position_7_3"), 95));
    runTask(prefs->setBool(QStringLiteral("episode_completed_7_3"), true));
    // A guest never reads them.
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 3), std::nullopt);
    EXPECT_FALSE(tab->_readCompleted(*prefs, 7, 3));
    // The signed-in user owns them while the scoped key is missing.
    signIn(5);
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 3), 95);
    EXPECT_TRUE(tab->_readCompleted(*prefs, 7, 3));
    runTask(prefs->setInt(QStringLiteral("last_position_scope_u5_7_3"), 12));
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 3), 12);
    // A value of another type reads as absent.
    runTask(prefs->setString(QStringLiteral("last_position_scope_u5_7_4"), QStringLiteral("12")));
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 4), std::nullopt);
    // Offline mode reads only its own keys; a missing completed flag is false.
    tab->setProperty("offlineMode", true);
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 3), std::nullopt);
    EXPECT_FALSE(tab->_readCompleted(*prefs, 7, 3));
    runTask(prefs->setInt(QStringLiteral("offline_last_position_7_3"), 40));
    EXPECT_EQ(tab->_readLastPosition(*prefs, 7, 3), 40);
}

TEST_F(PlaybackStepsTest, TheLastEpisodeNeverGoesDown) {
    const QString key = tab->_lastEpisodeKey(7);
    EXPECT_EQ(runTask(AnimeWatchTabState::_keepLargerIndex(key, 4)), 4);
    EXPECT_EQ(runTask(AnimeWatchTabState::_keepLargerIndex(key, 2)), 4);
    EXPECT_EQ(store()->getInt(key), 4);
    EXPECT_EQ(runTask(AnimeWatchTabState::_keepLargerIndex(key, 6)), 6);
}

// ------------------------------------------------------------------ saves

struct WriteRecorder {
    struct Write {
        Micros position;
        bool force, notify;
    };
    QList<Write> writes;
    std::optional<Completer<void>> gate;
    AnimeWatchTabHooks::WriteProgress hook() {
        return [this](AnimeWatchTabState&, std::shared_ptr<player::EpisodeVideoController>, Micros position,
                      bool force, bool notify) -> Task<void> {
            writes.append({position, force, notify});
            if (gate) co_await gate->task();
        };
    }
};

TEST_F(PlaybackStepsTest, TwoSavesAtOnceRunOneAfterTheOtherAndAPeriodicOneIsDropped) {
    WriteRecorder recorder;
    recorder.gate.emplace();
    AnimeWatchTabHooks::instance().writeProgress = recorder.hook();
    install(playingAt(61s));
    Task<void> first = tab->_saveProgressOnce();
    EXPECT_TRUE(tab->isSavePending());
    Task<void> second = tab->_saveProgressOnce(/*notify=*/false);
    Task<void> periodic = tab->_saveProgressOnce(false, false, /*onlyIfChanged=*/true);
    EXPECT_TRUE(periodic.isReady()) << "a periodic save during a pending one returns at once";
    EXPECT_EQ(recorder.writes.size(), 1);
    const Completer<void> gate = *recorder.gate;
    recorder.gate.reset();
    gate.complete();
    runTask(first);
    runTask(second);
    ASSERT_EQ(recorder.writes.size(), 2) << "the waiting caller saves again";
    EXPECT_TRUE(recorder.writes[0].notify);
    EXPECT_FALSE(recorder.writes[1].notify);
    EXPECT_FALSE(tab->isSavePending());
    EXPECT_EQ(tab->lastWrittenSecond(), 61);
    // The periodic save skips the same whole second, unless forced.
    controller->setPosition(61'900'000us);
    runTask(tab->_saveProgressOnce(false, false, true));
    EXPECT_EQ(recorder.writes.size(), 2);
    runTask(tab->_saveProgressOnce(false, true, true));
    EXPECT_EQ(recorder.writes.size(), 3);
    controller->setPosition(62s);
    runTask(tab->_saveProgressOnce(false, false, true));
    EXPECT_EQ(recorder.writes.size(), 4);
    // Nothing without an initialised controller.
    tab->mutableFields().controller.reset();
    runTask(tab->_saveProgressOnce());
    EXPECT_EQ(recorder.writes.size(), 4);
}

// A save queued behind one that fails runs again with the newer position;
// when the player is gone by then nothing is written, and the waiting caller
// is told the save failed rather than that it went through.
TEST_F(PlaybackStepsTest, ASaveQueuedBehindAFailedOneReportsTheFailureWhenNothingIsLeftToWrite) {
    WriteRecorder recorders[2];
    for (const bool playerStays : {true, false}) {
        SCOPED_TRACE(playerStays);
        WriteRecorder& recorder = recorders[playerStays ? 1 : 0];
        recorder.gate.emplace();
        AnimeWatchTabHooks::instance().writeProgress = recorder.hook();
        install(playingAt(61s));
        Task<void> first = tab->_saveProgressOnce();
        Task<void> queued = tab->_saveProgressOnce(/*notify=*/false);
        const Completer<void> gate = *recorder.gate;
        recorder.gate.reset();
        if (!playerStays) tab->mutableFields().controller.reset();
        gate.completeError(std::make_exception_ptr(MessageException(QStringLiteral("disk full"))));
        EXPECT_THROW(runTask(first), MessageException);
        if (playerStays) {
            EXPECT_NO_THROW(runTask(queued));
            EXPECT_EQ(recorder.writes.size(), 2) << "written again";
        } else {
            EXPECT_THROW(runTask(queued), MessageException);
            EXPECT_EQ(recorder.writes.size(), 1);
        }
        EXPECT_FALSE(tab->isSavePending());
    }
}

TEST_F(PlaybackStepsTest, TheSupervisorsPeriodicSaveGoesThroughTheOneSave) {
    WriteRecorder recorder;
    AnimeWatchTabHooks::instance().writeProgress = recorder.hook();
    install(playingAt(30s));
    runTask(tab->supervisionHooks().saveProgressOnce(*tab, controller, 0));
    runTask(tab->supervisionHooks().saveProgressOnce(*tab, controller, 0));
    ASSERT_EQ(recorder.writes.size(), 1) << "the unchanged second is skipped";
    EXPECT_FALSE(recorder.writes[0].force);
    EXPECT_FALSE(recorder.writes[0].notify);
}

TEST_F(PlaybackStepsTest, LifecycleStepsRunInOrderAndOvertakenOnesDoNothing) {
    WriteRecorder recorder;
    recorder.gate.emplace();
    AnimeWatchTabHooks::instance().writeProgress = recorder.hook();
    install(playingAt(100s));
    tab->_onAppLifecycleChanged(AppLifecycleState::Paused);
    ASSERT_EQ(recorder.writes.size(), 1) << "the first step saves at once";
    tab->_onAppLifecycleChanged(AppLifecycleState::Resumed);
    tab->_onAppLifecycleChanged(AppLifecycleState::Hidden);
    EXPECT_EQ(tab->fields().lifecycleGeneration, 3);
    const Completer<void> gate = *recorder.gate;
    recorder.gate.reset();
    gate.complete();
    runTask(tab->lifecycleTask());
    // The resumed step was overtaken; the last one saved once more, without notify.
    ASSERT_EQ(recorder.writes.size(), 2);
    EXPECT_FALSE(recorder.writes[1].notify);
    EXPECT_TRUE(tab->_isCurrentLoad(3, false));
    EXPECT_FALSE(tab->_isCurrentLoad(3, true));
    EXPECT_FALSE(tab->_isCurrentLoad(2, false));
}

// ------------------------------------------------------------------ keep-awake

TEST_F(PlaybackStepsTest, WantsKeepScreenOnTable) {
    struct Row {
        const char* name;
        bool internal, pip, loading, hasController, initialised, atEnd, playing, buffering, wanted;
    };
    const Row rows[] = {
        {"voice player", false, false, true, true, true, false, true, false, false},
        {"picture in picture", true, true, true, true, true, false, true, false, false},
        {"loading", true, false, true, false, false, false, false, false, true},
        {"no controller", true, false, false, false, false, false, false, false, false},
        {"uninitialised", true, false, false, true, false, false, true, false, false},
        {"at the end", true, false, false, true, true, true, true, false, false},
        {"playing", true, false, false, true, true, false, true, false, true},
        {"buffering", true, false, false, true, true, false, false, true, true},
        {"paused", true, false, false, true, true, false, false, false, false},
    };
    for (const Row& row : rows) {
        AnimeWatchTabState subject;
        subject.setAnime(test_titles::plainTitle(2));
        subject.setProperty("chosenPlayer", row.internal ? translateText(QStringLiteral("Внутренний"))
                                                          : translateText(QStringLiteral("Озвучка")));
        auto& f = subject.mutableFields();
        f.pipActive = row.pip;
        f.isPlayerLoading = row.loading;
        if (row.hasController) {
            auto fake = std::make_shared<FakeVideoController>();
            player::PlayerValue value = playingAt(row.atEnd ? 600s : 10s, 600s);
            value.isInitialized = row.initialised;
            value.isPlaying = row.playing;
            value.isBuffering = row.buffering;
            fake->publishNow(value);
            f.controller = fake;
        }
        EXPECT_EQ(subject._wantsKeepScreenOn(), row.wanted) << row.name;
    }
}

TEST_F(PlaybackStepsTest, AFailedKeepAwakeKeepsTheAppliedStateSoTheNextSyncRetries) {
    install(playingAt(10s));
    wakeLock.refuse = true;
    tab->_syncKeepScreenOn();
    ASSERT_TRUE(test::spinUntil([&] { return wakeLock.calls.size() == 1; }));
    test::spinFor(20ms);
    EXPECT_EQ(tab->appliedKeepAwake(), std::nullopt);
    EXPECT_EQ(wakeLock.calls.size(), 1) << "no loop on a refusing platform";
    wakeLock.refuse = false;
    tab->_syncKeepScreenOn();
    ASSERT_TRUE(test::spinUntil([&] { return tab->appliedKeepAwake() == true; }));
    tab->_syncKeepScreenOn();
    EXPECT_EQ(wakeLock.calls, (QList<bool>{true, true})) << "an applied state is not applied again";
    controller->publishNow(FakeVideoController::readyValue());
    tab->_syncKeepScreenOn();
    ASSERT_TRUE(test::spinUntil([&] { return tab->appliedKeepAwake() == false; }));
    EXPECT_FALSE(wakeLock.held);
}

// ------------------------------------------------------------------ pacing

TEST(PlaybackRate, NormalisedOnTheGridAndLabelled) {
    const std::pair<double, double> rates[] = {{1.23, 1.25}, {0.1, 0.25}, {3.4, 3.0}, {2.97, 2.95},
                                               {3.0, 3.0},   {0.25, 0.25}, {1.0, 1.0}, {1.28, 1.3}};
    for (const auto& [rate, expected] : rates) EXPECT_DOUBLE_EQ(normalizePlaybackRate(rate), expected) << rate;
    EXPECT_EQ(formatPlaybackSpeed(1.25), "1.25x");
    EXPECT_EQ(formatPlaybackSpeed(1.5), "1.5x");
    EXPECT_EQ(formatPlaybackSpeed(2.0), "2x");
}

TEST(SeekTargetClamp, LandsBeforeTheEnd) {
    struct Row {
        Micros target, duration, expected;
    };
    const Micros episode = std::chrono::minutes(24);
    const Row rows[] = {
        {episode, episode, Micros(23 * 60'000'000LL + 56'800'000)},
        {episode + Micros(5s), episode, Micros(23 * 60'000'000LL + 56'800'000)},
        {3s, 3s, 0s},
        {50s, 0s, 50s},
        {Micros(-1s), episode, 0s},
        {Micros(600s), episode, 600s},
    };
    for (const Row& row : rows) EXPECT_EQ(player::clampSeekTarget(row.target, row.duration), row.expected);
}

TEST_F(PlaybackStepsTest, TenVolumeChangesBecomeOneCommandWithTheLastValue) {
    install(playingAt(10s));
    for (int i = 1; i <= 10; ++i) {
        tab->_setVolume(i / 20.0);
        if (i < 10) clock.advance(10ms);
    }
    clock.advance(31ms);
    EXPECT_EQ(controller->count(Op::SetVolume), 0);
    clock.advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SetVolume) == 1; }));
    const auto command = controller->commandsOf(Op::SetVolume).front();
    EXPECT_DOUBLE_EQ(command.argument.toDouble(), 0.5);
    EXPECT_EQ(command.at, 90ms + 32ms);
    clock.advance(100ms);
    test::spinFor(10ms);
    EXPECT_EQ(controller->count(Op::SetVolume), 1);
}

TEST_F(PlaybackStepsTest, NaNRatesAndVolumesNeverReachThePlayer) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    install(playingAt(10s));
    tab->_setPlaybackSpeed(1.5);
    tab->_setVolume(0.3);
    tab->_setPlaybackSpeed(nan);
    tab->_setVolume(nan);
    tab->pacer().queueRateApply(controller, nan);
    tab->pacer().queueVolumeApply(controller, std::numeric_limits<double>::infinity());
    // A controller that is not the tab's is ignored.
    tab->pacer().queueRateApply(std::make_shared<FakeVideoController>(), 2.0);
    clock.advance(40ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SetVolume) == 1; }));
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SetPlaybackSpeed) == 1; }));
    EXPECT_DOUBLE_EQ(controller->commandsOf(Op::SetPlaybackSpeed).front().argument.toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(controller->commandsOf(Op::SetVolume).front().argument.toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(tab->fields().playbackRate, 1.5);
    EXPECT_DOUBLE_EQ(tab->fields().volume, 0.3);
}

TEST_F(PlaybackStepsTest, ThreeForwardPressesBecomeOneSeekWithTheirSum) {
    install(playingAt(100s));
    for (int i = 0; i < 3; ++i) {
        tab->_seekBy(10);
        if (i < 2) clock.advance(40ms);
    }
    EXPECT_EQ(tab->seekBadgeText(), "+30");
    EXPECT_TRUE(tab->seekBadgeForward());
    clock.advance(63ms);
    EXPECT_EQ(controller->count(Op::SeekTo), 0);
    clock.advance(1ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SeekTo) == 1; }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 130'000'000);
    EXPECT_EQ(controller->count(Op::Pause), 0) << "this controller seeks without a pause";
    clock.advance(850ms - 64ms - 1ms);
    EXPECT_EQ(tab->seekBadgeText(), "+30");
    clock.advance(1ms);
    EXPECT_EQ(tab->seekBadgeText(), "");
}

TEST_F(PlaybackStepsTest, ALeftThenARightPressSeekBackToTheStart) {
    install(playingAt(100s));
    tab->_seekBy(-10);
    EXPECT_EQ(tab->seekBadgeText(), "-10");
    EXPECT_FALSE(tab->seekBadgeForward());
    clock.advance(30ms);
    tab->_seekBy(10);
    EXPECT_EQ(tab->seekBadgeText(), "0");
    EXPECT_FALSE(tab->seekBadgeForward());
    clock.advance(64ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SeekTo) == 1; }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 100'000'000);
    // Past the end lands 3.2 s before it.
    clock.advance(1s);
    tab->_seekBy(3600);
    clock.advance(64ms);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::SeekTo) == 2; }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).back().argument.toLongLong(), 24 * 60'000'000LL - 3'200'000);
}

// ------------------------------------------------------------------ switch

struct SwitchRecorder {
    QList<int> runs;
    std::map<int, Completer<void>> gates;
    std::optional<int> failOn;
    void installOn() {
        AnimeWatchTabHooks::instance().runEpisodeSwitch = [this](AnimeWatchTabState&, int index, std::optional<int>,
                                                                 bool) -> Task<void> {
            runs << index;
            if (gates.count(index)) co_await gates[index].task();
            if (failOn == index) throw StateException(QStringLiteral("step broke"));
        };
    }
};

TEST_F(PlaybackStepsTest, ThreeTapsDuringASwitchEndOnTheLast) {
    SwitchRecorder recorder;
    recorder.gates[0] = Completer<void>();
    recorder.installOn();
    Task<void> run = tab->_switchToEpisode(0, false);
    EXPECT_TRUE(tab->episodeTransitionRunning());
    EXPECT_TRUE(tab->fields().isPlayerLoading);
    const int generation = tab->fields().loadGeneration;
    EXPECT_TRUE(tab->_switchToEpisode(1, false).isReady()) << "a queued request returns at once";
    tab->_switchToEpisode(2, false);
    const int revision = tab->playerViewRevision();
    tab->_switchToEpisode(2, false);
    EXPECT_EQ(tab->playerViewRevision(), revision) << "an equal waiting request adds nothing";
    EXPECT_EQ(tab->fields().loadGeneration, generation + 2);
    EXPECT_EQ(tab->switchQueue().pending()->index, 2);
    recorder.gates[0].complete();
    runTask(run);
    EXPECT_EQ(recorder.runs, (QList<int>{0, 2}));
    EXPECT_FALSE(tab->episodeTransitionRunning());
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_TRUE(tab->fields().controlsVisible);
}

TEST_F(PlaybackStepsTest, AFailingSwitchDropsTheWaitingRequest) {
    SwitchRecorder recorder;
    recorder.gates[0] = Completer<void>();
    recorder.failOn = 0;
    recorder.installOn();
    QStringList logged;
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { sink->append(text); });
    Task<void> run = tab->_switchToEpisode(0, false);
    tab->_switchToEpisode(3, false);
    recorder.gates[0].complete();
    runTask(run);
    qInstallMessageHandler(previous);
    EXPECT_EQ(recorder.runs, QList<int>{0}) << "the waiting request never runs";
    EXPECT_EQ(logged.filter(QStringLiteral("Episode transition failed: ")).size(), 1) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged.join('\n').contains(QStringLiteral("step broke")));
    EXPECT_FALSE(tab->episodeTransitionRunning());
    EXPECT_FALSE(tab->switchQueue().pending());
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    EXPECT_EQ(tab->fields().playerError, QStringLiteral("Не удалось переключить серию. Попробуйте ещё раз."));
    // The next tap starts a run of its own.
    recorder.failOn.reset();
    runTask(tab->_switchToEpisode(3, false));
    EXPECT_EQ(recorder.runs, (QList<int>{0, 3}));
}

TEST_F(PlaybackStepsTest, SwitchStepsTable) {
    using Step = std::function<void(AnimeWatchTabState&)>;
    struct Row {
        const char* name;
        Step step;
        bool maskBefore;
        std::optional<QString> errorBefore;
        bool loading;
        std::optional<QString> error;
        bool mask;
    };
    const QString failed = QStringLiteral("Не удалось переключить серию. Попробуйте ещё раз.");
    const QString earlier = QStringLiteral("Нет сети");
    const Row rows[] = {
        {"started", [](AnimeWatchTabState& t) { t._switchStartedStep(true); }, false, earlier, true, std::nullopt, true},
        {"requeued keeps a mask", [](AnimeWatchTabState& t) { t._switchRequeuedStep(false); }, true, earlier, true,
         std::nullopt, true},
        {"requeued", [](AnimeWatchTabState& t) { t._switchRequeuedStep(false); }, false, std::nullopt, true,
         std::nullopt, false},
        {"failed", [](AnimeWatchTabState& t) { t._switchFailedStep(); }, true, std::nullopt, false, failed, true},
        {"failed keeps an earlier error", [](AnimeWatchTabState& t) { t._switchFailedStep(); }, false, earlier,
         false, earlier, false},
        {"finished", [](AnimeWatchTabState& t) { t._switchFinishedStep(); }, true, earlier, false, earlier, false},
    };
    for (const Row& row : rows) {
        AnimeWatchTabState subject;
        auto& f = subject.mutableFields();
        f.maskSurfaceWhileSwitching = row.maskBefore;
        f.playerError = row.errorBefore;
        f.isPlayerLoading = !row.loading;
        f.controlsVisible = false;
        const int revision = subject.playerViewRevision();
        row.step(subject);
        EXPECT_EQ(f.isPlayerLoading, row.loading) << row.name;
        EXPECT_EQ(f.playerError, row.error) << row.name;
        EXPECT_TRUE(f.controlsVisible) << row.name;
        EXPECT_EQ(f.maskSurfaceWhileSwitching, row.mask) << row.name;
        EXPECT_EQ(subject.playerViewRevision(), revision + 1) << row.name;
    }
}

TEST_F(PlaybackStepsTest, ASwitchRemembersSelectsAndNamesAnEpisodeWithoutALink) {
    AnimeDetails::Fields fields;
    fields.id = 77;
    fields.title = QStringLiteral("Тайтл");
    fields.episodes = {{QStringLiteral("1 серия"), QStringLiteral("https://video.example.invalid/1")},
                       {QStringLiteral("2 серия"), QString()},
                       {QStringLiteral("3 серия"), QStringLiteral("  ")}};
    tab->setAnime(AnimeDetails(fields));
    runTask(store()->setBool(tab->_completedKey(77, 2), true));
    runTask(tab->_switchToEpisode(2, false));
    EXPECT_EQ(tab->currentEpisodeIndex(), 2);
    EXPECT_EQ(tab->fields().currentEpisodeNumber, 3);
    EXPECT_TRUE(tab->fields().episodeEnded) << "a completed episode chosen again stays ended";
    EXPECT_EQ(tab->fields().playerError, QStringLiteral("Внутренний плеер недоступен для этой серии"));
    EXPECT_FALSE(tab->fields().isPlayerLoading);
    runTask(tab->_switchToEpisode(1, false));
    EXPECT_EQ(store()->getInt(tab->_lastEpisodeKey(77)), 2) << "an earlier episode does not lower the last one";
    EXPECT_EQ(tab->fields().lastEpisodeIndex, 2);
    EXPECT_FALSE(tab->fields().episodeEnded);
    EXPECT_FALSE(tab->fields().showContinuePrompt);
    EXPECT_TRUE(tab->fields().episodeSelected);
}

TEST_F(PlaybackStepsTest, CancellingWithoutACountdownOnlyRaisesItsGeneration) {
    const int generation = tab->supervisor().countdownGeneration();
    const int revision = tab->playerViewRevision();
    tab->_cancelNextEpisodeCountdown(true);
    EXPECT_EQ(tab->supervisor().countdownGeneration(), generation + 1);
    EXPECT_EQ(tab->playerViewRevision(), revision);
}

// ------------------------------------------------------------------ overlay

TEST_F(PlaybackStepsTest, ControlsHideFourSecondsAfterActivityAndNeverWhilePaused) {
    install(playingAt(10s));
    tab->_scheduleControlsAutoHide();
    clock.advance(150ms);
    tab->_scheduleControlsAutoHide();  // within 200 ms: the timer is not restarted
    clock.advance(4000ms - 150ms - 1ms);
    EXPECT_TRUE(tab->controlsVisible());
    clock.advance(1ms);
    EXPECT_FALSE(tab->controlsVisible());

    // Paused: re-armed, never hidden.
    tab->_scheduleControlsAutoHide();
    EXPECT_TRUE(tab->controlsVisible());
    controller->publishNow(FakeVideoController::readyValue());
    clock.advance(30s);
    EXPECT_TRUE(tab->controlsVisible());
    EXPECT_TRUE(tab->isControlsHideArmed());
}

TEST_F(PlaybackStepsTest, ControlsStayUpWhileTheyHaveTheKeysAndHideAfterThey) {
    install(playingAt(10s));
    tab->mutableFields().controlsVisible = false;
    tab->_setControlsHaveKeys(true);  // Tab walked into the hidden controls
    EXPECT_TRUE(tab->controlsVisible());
    clock.advance(30s);
    EXPECT_TRUE(tab->controlsVisible()) << "the controls hid under the keys while playing";
    tab->_setControlsHaveKeys(false);
    clock.advance(4s);
    EXPECT_FALSE(tab->controlsVisible());
}

TEST_F(PlaybackStepsTest, PointerActivitySettlesIntoANewSurfaceGeneration) {
    install(playingAt(10s));
    tab->mutableFields().controlsVisible = false;
    for (int i = 0; i < 5; ++i) {
        tab->_onPointerActivity();
        EXPECT_TRUE(tab->controlsVisible());
        clock.advance(100ms);
    }
    EXPECT_EQ(tab->surfaceGeneration(), 0);
    clock.advance(80ms);
    EXPECT_EQ(tab->surfaceGeneration(), 1);
    EXPECT_EQ(tab->videoSurface(false).value("kind"), "empty") << "no video output on the fake";
    // Not while the player is not ready.
    tab->mutableFields().controller.reset();
    tab->_onPointerActivity();
    clock.advance(200ms);
    EXPECT_EQ(tab->surfaceGeneration(), 1);
}

TEST_F(PlaybackStepsTest, TheFullScreenPageHoldsOneTokenUntilItClosesOrTheTabGoes) {
    install(playingAt(10s));
    int opened = 0;
    AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState&, bool) { ++opened; };
    tab->_openFullscreenPlayer();
    tab->_openFullscreenPlayer();
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    tab->_onFullscreenPlayerClosed();
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive());
    EXPECT_FALSE(tab->fields().fullscreenRouteOpen);
    tab->_openFullscreenPlayer();
    EXPECT_TRUE(MediaFullscreenRegistry::instance().isActive());
    tab.reset();
    EXPECT_FALSE(MediaFullscreenRegistry::instance().isActive()) << "released on disposal";
}

// The list is made afresh when the page closes; the viewer's scrolling of
// the old one is over.
TEST_F(PlaybackStepsTest, ClosingTheFullScreenPageEndsTheListsScrolling) {
    install(playingAt(10s));
    AnimeWatchTabHooks::instance().openFullscreenPage = [](AnimeWatchTabState&, bool) {};
    tab->mutableFields().episodeSelected = true;
    tab->_onListScrollNotification(QStringLiteral("direction"), true, false);
    ASSERT_TRUE(tab->listScrollActive());
    tab->_openFullscreenPlayer();
    const int revision = tab->fields().listRevision;
    tab->_onFullscreenPlayerClosed();
    EXPECT_EQ(tab->fields().listRevision, revision + 1);
    EXPECT_FALSE(tab->listScrollActive());
}

TEST_F(PlaybackStepsTest, ClosingStopsTheAutomaticLandscape) {
    install(playingAt(10s));
    int opened = 0;
    AnimeWatchTabHooks::instance().openFullscreenPage = [&](AnimeWatchTabState&, bool) { ++opened; };
    // Portrait, not forced: nothing.
    tab->mutableFields().startedFromEpisodeList = true;
    tab->_maybeAutoLandscape();
    EXPECT_FALSE(tab->fields().startedFromEpisodeList);
    // Phone landscape opens the page after the next frame.
    tab->mutableFields().lastPhoneLandscape = true;
    tab->_maybeAutoLandscape();
    clock.advance(1ms);
    EXPECT_EQ(opened, 1);
    tab->_onFullscreenPlayerClosed();
    tab->_markClosing();
    EXPECT_TRUE(tab->isMounted());
    tab->_maybeAutoLandscape();
    clock.advance(1ms);
    EXPECT_EQ(opened, 1);
}

TEST(LandscapeLockRegistryEdges, LastReleaseReturnsToEdgeToEdge) {
    using R = LandscapeLockRegistry;
    QStringList calls;
    R::instance().resetForTesting([&](R::Ui ui, R::Orientation orientation) -> Task<void> {
        calls << QStringLiteral("%1/%2").arg(ui == R::Ui::ImmersiveSticky ? "immersive"
                                             : ui == R::Ui::EdgeToEdge   ? "edge"
                                                                         : "keep",
                                             orientation == R::Orientation::LandscapeLeft ? "left" : "all");
        co_return;
    });
    const R::Scope a = R::instance().acquire(QStringLiteral("  "));
    EXPECT_EQ(a.label, "landscape");
    const R::Scope b = R::instance().acquire(QStringLiteral("watch_room"));
    runTask(R::instance().release(a));
    runTask(R::instance().release(a));  // twice: nothing more
    runTask(R::instance().reapply(a));  // released: nothing
    // b still holds its scope: the release keeps landscape-left and leaves the system UI mode.
    EXPECT_EQ(calls, (QStringList{"immersive/left", "immersive/left", "keep/left"}));
    runTask(R::instance().release(b));
    EXPECT_EQ(calls.back(), "edge/all");
    EXPECT_EQ(calls.size(), 4);
    R::instance().resetForTesting();
}

TEST(MediaFullscreenRegistryEdges, ReleasingTwiceNotifiesOnce) {
    auto& registry = MediaFullscreenRegistry::instance();
    int notified = 0;
    QObject guard;
    QObject::connect(&registry, &MediaFullscreenRegistry::changed, &guard, [&] { ++notified; });
    const int token = registry.acquire();
    registry.release(token);
    registry.release(token);
    registry.release(0);
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(registry.isActive());
}

// ------------------------------------------------------------------ surface

TEST(VideoSurface, AspectTrustTable) {
    struct Row {
        QSizeF size;
        Micros position;
        bool initialised, untrusted;
    };
    const Row rows[] = {
        {{0, 0}, 0s, false, true},           // before the first frame (1.0)
        {{1440, 1080}, 0s, true, false},     // 4:3 at once
        {{1920, 1080}, 0s, true, false},     // 16:9
        {{1080, 1080}, 2s, true, true},      // square: not before 2 s
        {{1080, 1080}, 2'000'001us, true, false},
        {{1080, 1920}, 60s, true, true},     // portrait: never
        {{4000, 1000}, 1s, true, true},      // wider than 3.2 until 2 s
        {{4000, 1000}, 3s, true, false},
    };
    for (const Row& row : rows) {
        player::PlayerValue value;
        value.size = row.size;
        value.position = row.position;
        value.isInitialized = row.initialised;
        EXPECT_EQ(AnimeWatchTabState::_isAspectUntrusted(value), row.untrusted) << row.size.width() << "x"
                                                                                << row.size.height();
    }
}

TEST_F(PlaybackStepsTest, TheLayoutSizeFallsBackTo16By9) {
    player::PlayerValue value;
    EXPECT_EQ(tab->_videoLayoutSize(value), QSizeF(16.0 / 9.0 * 1000, 1000));
    value = playingAt(10s);
    value.size = QSizeF(1080, 1920);
    EXPECT_EQ(tab->_videoLayoutSize(value), QSizeF(16.0 / 9.0 * 1000, 1000)) << "portrait stays at the fallback";
    value.size = QSizeF(1440, 1080);
    EXPECT_EQ(tab->_videoLayoutSize(value), QSizeF(1440, 1080));
    install(value);
    EXPECT_EQ(tab->videoSurface(false).value("kind"), "empty") << "a controller without a video view";
}

// ------------------------------------------------------------------ captions

AnimeDetails captionTitle(QList<AnimeEpisodeLink> episodes) {
    AnimeDetails::Fields fields;
    fields.id = 5;
    fields.title = QStringLiteral("Сад на крыше");
    fields.episodes = std::move(episodes);
    return AnimeDetails(fields);
}

TEST_F(PlaybackStepsTest, CaptionTable) {
    struct Row {
        QString title;
        bool addsTitle;
    };
    // Episode 7 of a list whose display label is its number.
    const Row rows[] = {{"7", false},        {"Серия 7", false},  {"7 серия", false}, {"Episode 7", false},
                        {"серия №7", false}, {"7.", false},       {"  ", false},      {"Прощание", true}};
    for (const Row& row : rows) {
        QList<AnimeEpisodeLink> episodes;
        for (int n = 1; n <= 6; ++n) episodes.append({QStringLiteral("%1 серия").arg(n), QStringLiteral("x")});
        episodes.append({row.title, QStringLiteral("x")});
        const AnimeDetails anime = captionTitle(episodes);
        EXPECT_EQ(episodeNumberCaption(anime, 6), "Серия 7") << row.title.toStdString();
        EXPECT_EQ(episodeCaptionAt(anime, 6), row.addsTitle ? "Серия 7 • " + row.title : QStringLiteral("Серия 7"))
            << row.title.toStdString();
    }
    // A range entry and a film entry repeat their labels.
    const AnimeDetails range = captionTitle({{QStringLiteral("Серии 12, 13"), QStringLiteral("x")}});
    EXPECT_EQ(episodeCaptionAt(range, 0), episodeNumberCaption(range, 0));
    const AnimeDetails film = captionTitle({{QStringLiteral("Фильм"), QStringLiteral("x")}});
    EXPECT_EQ(episodeCaptionAt(film, 0), episodeNumberCaption(film, 0));
    EXPECT_EQ(captionNumbers(QStringLiteral("Серии 12, 13")), "12|13");
    EXPECT_EQ(captionNumbers(QStringLiteral("6,5")), "6.5");
    EXPECT_EQ(captionNumbers(QStringLiteral("без цифр")), "");
    EXPECT_EQ(captionLetters(QStringLiteral("Эпизод 7")), "эпизод7");
    EXPECT_EQ(captionLetters(QStringLiteral("7 серия")), "7");
    EXPECT_EQ(captionLetters(QStringLiteral("episodes 3")), "s3");
    tab->setAnime(test_titles::plainTitle(3));
    EXPECT_EQ(tab->_episodeCaptionAt(-1), "Сад на крыше");
    EXPECT_EQ(tab->_episodeCaptionAt(3), "Сад на крыше");
    EXPECT_EQ(tab->_episodeNumberCaption(3), "Серия пока не выбрана");
    EXPECT_EQ(tab->_episodeCaptionAt(1), "Серия 2");
    EXPECT_EQ(tab->_playerCaption(), "Сад на крыше");
    tab->mutableFields().currentEpisode = AnimeEpisodeLink{QStringLiteral(" Спецвыпуск "), QStringLiteral("x")};
    EXPECT_EQ(tab->_playerCaption(), "Спецвыпуск") << "an episode no longer in the list";
    setAppLanguageSource([] { return QStringLiteral("en"); });
    EXPECT_EQ(tab->_episodeNumberCaption(0), "Episode 1");
}

// ------------------------------------------------------------------ playback actions and labels

TEST(PlayerLabels, QualityBadgeTable) {
    const std::pair<const char*, const char*> rows[] = {
        {"Авто", "AUTO"},  {"auto", "AUTO"},  {"AUTO 1080", "AUTO"}, {"1080p", "FHD"}, {"Full HD", "FHD"},
        {"FHD", "FHD"},    {"1440p", "HD"},   {"2160p", "HD"},       {"720p", "HD"},   {"HD", "HD"},
        {"480p", "SD"},    {"360", "SD"},     {"SD", "SD"},          {"4K", "AUTO"},   {"", "AUTO"},
    };
    for (const auto& [label, badge] : rows) EXPECT_EQ(qualityBadgeFor(QString::fromUtf8(label)).text, badge) << label;
    EXPECT_EQ(qualityResolutionOf(QStringLiteral("7200")), 720);
    EXPECT_EQ(qualityResolutionOf(QStringLiteral("Auto")), 0);
    EXPECT_EQ(QualityBadge::fullHd().bright, QColor(0x9B, 0x7B, 0xFF));
}

TEST(PlayerLabels, TimesAndSpeeds) {
    using std::chrono::minutes;
    using std::chrono::seconds;
    EXPECT_EQ(formatPlaybackTime(Micros::zero()), "00:00");
    EXPECT_EQ(formatPlaybackTime(seconds(307)), "05:07");
    EXPECT_EQ(formatPlaybackTime(minutes(59) + seconds(59)), "59:59");
    EXPECT_EQ(formatPlaybackTime(minutes(60)), "01:00:00");
    EXPECT_EQ(formatPlaybackTime(minutes(6000)), "100:00:00");
    EXPECT_EQ(formatPlaybackTime(Micros(-5s)), "00:00");
    const std::pair<double, double> rates[] = {{2.37, 2.35}, {0.1, 0.25}, {3.5, 3.0}, {-4, 0.25}};
    for (const auto& [rate, expected] : rates) EXPECT_DOUBLE_EQ(normalizePlaybackRate(rate), expected) << rate;
    EXPECT_DOUBLE_EQ(normalizePlaybackRate(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ(formatPlaybackSpeed(1.0), "1x");
    EXPECT_EQ(formatPlaybackSpeed(0.25), "0.25x");
    EXPECT_EQ(formatPlaybackSpeed(3.0), "3x");
}

TEST_F(PlaybackStepsTest, CurrentQualityLabelFallsBackToTheDefault) {
    runTask(AppSettings::instance().load());
    AppSettings::instance().setDefaultQuality(QStringLiteral("auto"));
    EXPECT_EQ(tab->_currentQualityLabel(), "Авто");
    EXPECT_EQ(tab->qualityBadgeText(), "AUTO");
    AppSettings::instance().setDefaultQuality(QStringLiteral("480"));
    EXPECT_EQ(tab->_currentQualityLabel(), "480p");
    tab->mutableFields().selectedQuality = QStringLiteral("  1080p ");
    EXPECT_EQ(tab->_currentQualityLabel(), "1080p");
    EXPECT_EQ(tab->qualityBadgeText(), "FHD");
}

TEST_F(PlaybackStepsTest, MuteReturnsToTheLastAudibleVolume) {
    install(playingAt(10s));
    tab->_setVolume(0.6);
    tab->_toggleMute();
    EXPECT_DOUBLE_EQ(tab->fields().volume, 0.0);
    tab->_toggleMute();
    EXPECT_DOUBLE_EQ(tab->fields().volume, 0.6);
    // Dragged down to 0, then unmuted: the last audible value again.
    tab->_setVolume(0.3);
    tab->_setVolume(0.0);
    tab->_toggleMute();
    EXPECT_DOUBLE_EQ(tab->fields().volume, 0.3);
    EXPECT_DOUBLE_EQ(tab->lastAudibleVolume(), 0.3);
    // Out of range is clamped.
    tab->_setVolume(7);
    EXPECT_DOUBLE_EQ(tab->fields().volume, 1.0);
}

TEST_F(PlaybackStepsTest, PreviousAndNextStayInsideTheList) {
    QList<int> switched;
    AnimeWatchTabHooks::instance().runEpisodeSwitch = [&](AnimeWatchTabState&, int index, std::optional<int>,
                                                          bool) -> Task<void> {
        switched << index;
        co_return;
    };
    install(playingAt(10s));
    const auto at = [&](int index) { tab->_applyEpisodeSelection(tab->anime().episodes()[index], index, index + 1); };
    at(4);
    tab->_playNextEpisode();  // the last: nothing
    at(0);
    tab->_playPreviousEpisode();  // the first: nothing
    tab->_playNextEpisode();
    at(3);
    tab->_playPreviousEpisode();
    ASSERT_TRUE(test::spinUntil([&] { return switched.size() == 2; }));
    test::spinFor(5ms);
    EXPECT_EQ(switched, (QList<int>{1, 2}));
}

TEST_F(PlaybackStepsTest, PlayPauseDuringTheCountdownReplaysTheEpisode) {
    player::PlayerValue ended = playingAt(23min);
    ended.isPlaying = false;
    install(ended);
    tab->_applyEpisodeSelection(tab->anime().episodes()[1], 1, 2);
    tab->supervisor().startNextEpisodeCountdown(1, 2);
    ASSERT_TRUE(tab->supervisor().nextEpisodeCountdown());
    tab->_togglePlayPause();
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Play) == 1; }));
    EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 0);
    EXPECT_EQ(controller->count(Op::Pause), 0) << "replayed, not paused";
    // Without a countdown it pauses a playing player.
    controller->publishNow(playingAt(5s));
    tab->_togglePlayPause();
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Pause) == 1; }));
}

// Played again from the start, whether from the countdown or from the end
// view, or taken back from the end by the seek bar or the seek keys, the
// episode's next end is handled again (until then the handled end keeps the
// player's later values at the end from handling it twice). A film that
// ended, was sought back and ended again otherwise stayed at its end with a
// play that libmpv, paused at the end, never answers.
TEST_F(PlaybackStepsTest, AnEpisodeLeftAfterItsEndHasItsNextEndHandledAgain) {
    enum class Way { Countdown, EndView, SeekBar, SeekKey };
    const struct {
        Way way;
        const char* name;
    } ways[] = {{Way::Countdown, "countdown"}, {Way::EndView, "end view"}, {Way::SeekBar, "seek bar"},
                {Way::SeekKey, "seek key"}};
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        controller = std::make_shared<FakeVideoController>();
        player::PlayerValue ended = playingAt(24min);
        ended.isPlaying = false;
        install(ended);
        tab->_applyEpisodeSelection(tab->anime().episodes()[1], 1, 2);
        tab->mutableFields().completionHandled = true;
        if (w.way == Way::Countdown) tab->supervisor().startNextEpisodeCountdown(1, 2);
        else tab->mutableFields().episodeEnded = true;
        const bool replay = w.way == Way::Countdown || w.way == Way::EndView;
        if (replay) tab->_togglePlayPause();
        else if (w.way == Way::SeekBar) tab->_seekToMs(60'000);
        else tab->_seekBy(-10);
        ASSERT_TRUE(test::spinUntil([&] {
            clock.advance(1ms);
            return controller->count(replay ? Op::Play : Op::SeekTo) == 1 && !tab->fields().episodeEnded;
        }));
        EXPECT_FALSE(tab->fields().completionHandled);
        EXPECT_FALSE(tab->supervisor().nextEpisodeCountdown());
    }
}

TEST_F(PlaybackStepsTest, APressDuringASeekAddsToTheTargetBeingApplied) {
    install(playingAt(100s));
    controller->hang(Op::SeekTo);
    tab->_seekToMs(300'000);  // 5:00, at once
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return controller->hungCount(Op::SeekTo) == 1;
    }));
    tab->_seekBy(10);
    clock.advance(64ms);
    controller->releaseHung(Op::SeekTo);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(10ms);
        return controller->count(Op::SeekTo) == 2;
    }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).back().argument.toLongLong(), 310'000'000) << "5:10, not 1:50";
}

TEST_F(PlaybackStepsTest, SeekingNeedsAReadyPlayerThatIsNotLoading) {
    install(playingAt(100s));
    tab->mutableFields().isPlayerLoading = true;
    tab->_seekBy(10);
    tab->_seekToMs(5000);
    tab->_seekToFraction(0.5);
    clock.advance(200ms);
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::SeekTo), 0);
    tab->mutableFields().isPlayerLoading = false;
    player::PlayerValue unready = playingAt(100s);
    unready.isInitialized = false;
    install(unready);
    tab->_seekBy(10);
    clock.advance(200ms);
    test::spinFor(5ms);
    EXPECT_EQ(controller->count(Op::SeekTo), 0);
    // Ready: a fraction beyond 1 counts as the end.
    install(playingAt(100s));
    tab->_seekToFraction(2.0);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return controller->count(Op::SeekTo) == 1;
    }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).back().argument.toLongLong(), 24 * 60'000'000LL - 3'200'000);
}

TEST_F(PlaybackStepsTest, AnUnbufferedPlatformHlsTargetLandsEarlierButIsRecordedWhole) {
    controller->setHlsStream(true);
    install(playingAt(60s));
    tab->_applyEpisodeSelection(tab->anime().episodes()[0], 0, 1);
    tab->_seekToMs(12 * 60'000);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return controller->count(Op::SeekTo) == 1;
    }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), (11 * 60 + 57) * 1'000'000LL);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return store()->getInt(tab->_lastPositionKey(tab->animeId(), 0)) == 720;
    }));
}

TEST_F(PlaybackStepsTest, AFrameStepPausesAndMovesOneFrame) {
    install(playingAt(100s));
    runTask(tab->_stepFrames(1));
    EXPECT_EQ(controller->count(Op::Pause), 1);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return controller->count(Op::SeekTo) == 1;
    }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 100'042'000);
}

TEST_F(PlaybackStepsTest, SeekingAfterTheEndTakesBackTheWatchedFlag) {
    install(playingAt(100s));
    tab->_applyEpisodeSelection(tab->anime().episodes()[2], 2, 3);
    runTask(tab->_setEpisodeWatchedFlag(tab->animeId(), 2, true));
    tab->mutableFields().episodeEnded = true;
    tab->_seekBy(-10);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return !tab->fields().episodeEnded;
    }));
    EXPECT_FALSE(runTask(tab->_readEpisodeCompleted(2)));
}

// The stop key pauses and goes back to the start through the player's seek,
// which also leaves the end view of an ended episode.
TEST_F(PlaybackStepsTest, StopPausesAndSeeksToTheStartLeavingTheEndView) {
    install(playingAt(24min));
    tab->_applyEpisodeSelection(tab->anime().episodes()[2], 2, 3);
    tab->mutableFields().episodeEnded = true;
    runTask(tab->_stop());
    EXPECT_EQ(controller->count(Op::Pause), 1);
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return !tab->fields().episodeEnded && controller->count(Op::SeekTo) == 1;
    }));
    EXPECT_EQ(controller->commandsOf(Op::SeekTo).front().argument.toLongLong(), 0);
}

// A hand on the seek bar counts as an interaction: for 1.4 s the end of the
// episode is not taken for its end, and after the end it leaves the end view.
TEST_F(PlaybackStepsTest, TouchingTheSeekBarHoldsTheEndAndLeavesTheEndView) {
    install(playingAt(100s));
    tab->_applyEpisodeSelection(tab->anime().episodes()[2], 2, 3);
    runTask(tab->_setEpisodeWatchedFlag(tab->animeId(), 2, true));
    tab->mutableFields().episodeEnded = true;
    EXPECT_FALSE(tab->supervisor().isSeekSettling());
    tab->_onUserActivity();
    EXPECT_TRUE(tab->supervisor().isSeekSettling());
    ASSERT_TRUE(test::spinUntil([&] {
        clock.advance(1ms);
        return !tab->fields().episodeEnded;
    }));
    EXPECT_FALSE(runTask(tab->_readEpisodeCompleted(2)));
    clock.advance(1400ms);
    EXPECT_FALSE(tab->supervisor().isSeekSettling());
}

}  // namespace
}  // namespace quorvinel::watch
