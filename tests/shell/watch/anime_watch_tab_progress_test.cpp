// The watch tab's progress writes on a temporary store, its hold of the wake
// lock and its lifecycle reactions, the sleep timer on the fake clock, the
// player preferences, and presence around the voice-over screen.

#include "core/ads/remote_ad_service.h"
#include "core/downloads/offline_download_store.h"
#include "core/media/screen_wake_lock.h"
#include "core/prefs/preferences_store.h"
#include "core/recent/recently_viewed_store.h"
#include "core/session/in_memory_secure_store.h"
#include "core/session/progress_scope.h"
#include "core/session/secure_store.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/texts/translate.h"
#include "player/sources/voice_player_args.h"
#include "shell/watch/anime_watch_tab_hooks.h"
#include "shell/watch/anime_watch_tab_state.h"
#include "shell/watch/watch_presence.h"
#include "shell/watch/watch_progress_records.h"
#include "shell/watch/watch_test_titles.h"
#include "support/fake_clock.h"
#include "support/fake_video_controller.h"
#include "support/run_task.h"
#include "support/temp_app_data.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel::watch {
namespace {

using namespace std::chrono_literals;
using player::Micros;
using test::FakeVideoController;
using test::runTask;
using Op = FakeVideoController::Op;

constexpr qint64 kId = 7;

player::PlayerValue progressPlayingAt(Micros position, Micros duration = std::chrono::minutes(24)) {
    player::PlayerValue value = FakeVideoController::readyValue(duration);
    value.position = position;
    value.isPlaying = true;
    return value;
}

// The platform side of the wake lock: records its switches, can refuse or
// hold a switch until released.
class ScriptedWakeLock final : public ScreenWakeLock {
public:
    Task<void> apply(bool keepOn) override {
        calls << keepOn;
        if (gate) {
            const Completer<void> wait = *gate;
            co_await wait.task();
        }
        if (refuse) throw StateException(QStringLiteral("refused"));
        held = keepOn;
    }
    bool isHeld() const override { return held; }
    QList<bool> calls;
    bool refuse = false;
    bool held = false;
    std::optional<Completer<void>> gate;
};

class WatchProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        setAppLanguageSource([] { return QStringLiteral("ru"); });
        PreferencesStore::resetInstanceForTesting();
        RecentlyViewedStore::resetForTesting();
        SecureStore::setInstanceForTesting(keyring);
        UserSession::resetForTesting(keyring);
        AnimeWatchTabHooks::resetForTesting();
        ScreenWakeLock::setInstanceForTesting(&wakeLock);
        // No ad break and no presence report reaches the network: a host
        // lookup of the placeholder mirror can stall for the resolver's 5 s
        // retries on a loaded machine, longer than a test waits.
        RemoteAdService::resetForTesting();
        RemoteAdService::instance().setAdBreakForTesting(
            [](QObject*, std::function<void()>) { return Task<bool>::fromValue(false); });
        tab = makeTab(false);
    }
    void TearDown() override {
        // Its closing save lands in this test's stores, not the next one's.
        closeTab();
        player::setVoicePlayerLauncher({});
        AnimeWatchTabHooks::resetForTesting();
        RemoteAdService::resetForTesting();
        ScreenWakeLock::setInstanceForTesting(nullptr);
        SecureStore::setInstanceForTesting(nullptr);
        RecentlyViewedStore::resetForTesting();
        PreferencesStore::resetInstanceForTesting();
        setAppLanguageSource({});
    }
    std::unique_ptr<AnimeWatchTabState> makeTab(bool offline, const QString& title = QStringLiteral("Сад на крыше")) {
        auto made = std::make_unique<AnimeWatchTabState>();
        AnimeDetails::Fields f = test_titles::plainTitle(5, kId).fields();
        f.title = title;
        made->setProperty("offlineMode", offline);
        made->setAnime(AnimeDetails(f));
        made->watchPresence().setSender([](Json) { return Task<Json>::fromValue(Json{{"status", "success"}}); });
        return made;
    }
    // The tab of the previous row goes first: its closing save lands
    // before the next row reads the stores.
    void closeTab() {
        tab.reset();
        test::spinFor(5ms);
    }
    void select(int index) {
        tab->_applyEpisodeSelection(tab->anime().episodes()[index], index, std::nullopt);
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
    std::optional<qint64> intAt(const QString& key) { return store()->getInt(key); }
    std::optional<bool> boolAt(const QString& key) { return store()->getBool(key); }
    Json recentProgress() {
        return RecentlyViewedStore::readJsonMap(*store(),
                                                RecentlyViewedStore::episodeProgressKey(currentProgressScope()));
    }
    void downloaded(int index) {
        DownloadedEpisodeEntry entry;
        entry.animeId = kId;
        entry.animeTitle = QStringLiteral("x");
        entry.episodeIndex = index;
        entry.localPath = appData.appDataPath() + QStringLiteral("/e.mp4");
        entry.bytes = 10;
        runTask(OfflineDownloadStore::saveDownloadedEpisodes({entry}));
    }

    test::TempAppData appData;
    std::shared_ptr<InMemorySecureStore> keyring = std::make_shared<InMemorySecureStore>();
    test::FakeClock clock;
    ScriptedWakeLock wakeLock;
    std::shared_ptr<FakeVideoController> controller = std::make_shared<FakeVideoController>();
    std::unique_ptr<AnimeWatchTabState> tab;
};

// ------------------------------------------------------------------ progress keys

TEST_F(WatchProgressTest, AWriteGoesToTheKeysOfItsModeAndOnlyEverRaisesThePosition) {
    struct Row {
        const char* name;
        bool offline;
        qint64 user;
        QString position, next;
    };
    const Row rows[] = {
        {"guest", false, 0, "last_position_scope_guest_7_2", "last_episode_scope_guest_7_continue"},
        {"signed in", false, 4, "last_position_scope_u4_7_2", "last_episode_scope_u4_7_continue"},
        {"offline", true, 4, "offline_last_position_7_2", "offline_last_episode_7_continue"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeTab();
        if (row.user) signIn(row.user);
        else UserSession::resetForTesting(keyring);
        tab = makeTab(row.offline);
        runTask(store()->remove(RecentlyViewedStore::episodeProgressKey(currentProgressScope())));
        select(2);
        controller->publishNow(progressPlayingAt(20min));
        runTask(tab->_writeProgress(20min, true, true));
        EXPECT_EQ(intAt(row.position), 1200);
        // Rewinding to 5 minutes keeps the 20; the continue card still offers them.
        runTask(tab->_writeProgress(5min, true, true));
        EXPECT_EQ(intAt(row.position), 1200);
        EXPECT_EQ(intAt(row.next), 2);
        EXPECT_EQ(tab->fields().continueEpisodeIndex, 2);
        EXPECT_EQ(tab->fields().continuePositionSeconds, 1200);
        EXPECT_EQ(tab->fields().resumePosition, std::chrono::milliseconds(1'200'000));
        // Online the recently viewed map has it; offline never.
        EXPECT_EQ(recentProgress().contains("7:2"), !row.offline);
    }
}

TEST_F(WatchProgressTest, WatchedFlagsAndTheirEdges) {
    select(1);
    const QString completed = tab->_completedKey(kId, 1);
    // A watched episode saved at 0 keeps its position and stays watched.
    runTask(store()->setInt(tab->_lastPositionKey(kId, 1), 300));
    runTask(store()->setBool(completed, true));
    runTask(tab->_writeProgress(0s, true, true));
    EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 1)), 300);
    EXPECT_EQ(boolAt(completed), true);
    EXPECT_EQ(tab->fields().resumePosition, std::chrono::milliseconds(300'000));

    // As guest, clearing the flag removes the key.
    runTask(tab->_setEpisodeWatchedFlag(kId, 1, false));
    EXPECT_EQ(boolAt(completed), std::nullopt);

    // Signed in with legacy data: an explicit false, and the legacy flag is
    // no longer consulted for that episode.
    signIn(5);
    runTask(store()->setBool(QStringLiteral("episode_completed_7_1"), true));
    EXPECT_TRUE(runTask(tab->_readEpisodeCompleted(1)));
    runTask(tab->_setEpisodeWatchedFlag(kId, 1, false));
    EXPECT_EQ(boolAt(tab->_completedKey(kId, 1)), false);
    EXPECT_FALSE(runTask(tab->_readEpisodeCompleted(1)));

    // An index outside the list writes nothing.
    tab->mutableFields().currentEpisode = AnimeEpisodeLink{QStringLiteral("x"), QStringLiteral("y")};
    runTask(tab->_writeProgress(90s, true, true));
    runTask(tab->_storeEpisodeSelection(9, std::nullopt));
    EXPECT_EQ(intAt(tab->_lastEpisodeKey(kId)), std::nullopt);
    // Cleared progress writes nothing until an episode is chosen again.
    select(3);
    tab->mutableFields().progressCleared = true;
    runTask(tab->_writeProgress(90s, true, true));
    EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 3)), std::nullopt);
}

TEST_F(WatchProgressTest, AFlagSetByAnotherTaskDuringTheSaveIsClearedAgain) {
    select(0);
    const QString completed = tab->_completedKey(kId, 0);
    // The flag lands while the position write is on its way.
    const std::shared_ptr<PreferencesStore> prefs = store();
    Task<void> write = tab->_writeProgress(42s, true, true);
    ASSERT_FALSE(write.isReady());
    (void)prefs->setBool(completed, true);
    runTask(write);
    EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 0)), 42);
    EXPECT_NE(boolAt(completed), true);
}

TEST_F(WatchProgressTest, TheRecentlyViewedRecordWaits45SecondsUnlessForced) {
    select(0);
    controller->publishNow(progressPlayingAt(10s));
    runTask(tab->_writeProgress(10s, false, false));
    EXPECT_EQ(RecentlyViewedStore::progressPosition(recentProgress()["7:0"]), 10);
    clock.advance(30s);
    runTask(tab->_writeProgress(40s, false, false));
    EXPECT_EQ(RecentlyViewedStore::progressPosition(recentProgress()["7:0"]), 10) << "within 45 s";
    EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 0)), 40) << "the key is written on every save";
    runTask(tab->_writeProgress(41s, true, false));
    EXPECT_EQ(RecentlyViewedStore::progressPosition(recentProgress()["7:0"]), 41) << "forced";
    clock.advance(46s);
    runTask(tab->_writeProgress(50s, false, false));
    EXPECT_EQ(RecentlyViewedStore::progressPosition(recentProgress()["7:0"]), 50);
}

TEST_F(WatchProgressTest, ChoosingAnEpisodeResumesFromTheRecentlyViewedPositionAndTheRouteStartOnce) {
    // No stored position, 600 s in the recently viewed map.
    runTask(RecentlyViewedStore::instance().recordEpisodePosition(tab->anime(), 2, 3, QStringLiteral("3 серия"), 600));
    tab->setInitialEpisodeIndex(1);
    tab->setStartPositionSecondsValue(125);
    select(2);
    runTask(tab->_storeEpisodeSelection(2, std::nullopt));
    runTask(tab->_loadEpisodeResumeState(2));
    EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 2)), 600);
    EXPECT_EQ(tab->fields().episodeStartPosition, std::chrono::milliseconds(600'000));
    EXPECT_EQ(intAt(tab->_lastEpisodeKey(kId)), 2);
    EXPECT_FALSE(tab->isRouteStartConsumed()) << "the route's start is for episode 1 only";

    // The route's episode: its start once.
    select(1);
    runTask(tab->_storeEpisodeSelection(1, std::nullopt));
    runTask(tab->_loadEpisodeResumeState(1));
    EXPECT_EQ(tab->fields().episodeStartPosition, std::chrono::milliseconds(125'000));
    EXPECT_FALSE(tab->fields().episodeEnded);
    EXPECT_TRUE(tab->isRouteStartConsumed());
    EXPECT_EQ(intAt(tab->_lastEpisodeKey(kId)), 2) << "the last episode never goes down";
    // Again: the stored state.
    runTask(tab->_loadEpisodeResumeState(1));
    EXPECT_EQ(tab->fields().episodeStartPosition, std::nullopt);
    EXPECT_FALSE(tab->fields().episodeEnded);
}

TEST_F(WatchProgressTest, AnEpisodeLeftAtItsEndOpensEndedEvenFromTheRouteStart) {
    // A continue card hands the tab the position near the episode's end; the
    // tab shows the end there rather than playing the credits again and
    // counting down to the next episode.
    runTask(store()->setBool(tab->_completedKey(kId, 1), true));
    tab->setInitialEpisodeIndex(1);
    tab->setStartPositionSecondsValue(1420);
    select(1);
    runTask(tab->_loadEpisodeResumeState(1));
    EXPECT_TRUE(tab->isRouteStartConsumed());
    EXPECT_EQ(tab->fields().episodeStartPosition, std::chrono::milliseconds(1'420'000));
    EXPECT_TRUE(tab->fields().episodeEnded);
}

TEST_F(WatchProgressTest, OfflineProgressNamesANamelessTitleAndSkipsWhatIsNotDownloaded) {
    tab = makeTab(true, QString());
    select(1);
    controller->publishNow(progressPlayingAt(70s, 1400s));
    runTask(tab->_writeProgress(70s, true, true));
    EXPECT_TRUE(runTask(OfflineDownloadStore::readOfflineProgress()).isEmpty()) << "not downloaded";
    downloaded(1);
    runTask(tab->_writeProgress(80s, true, true));
    const QList<OfflineEpisodeProgress> list = runTask(OfflineDownloadStore::readOfflineProgress());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].animeTitle, QStringLiteral("Аниме #7"));
    EXPECT_EQ(list[0].positionSeconds, 80);
    EXPECT_EQ(list[0].durationSeconds, 1400);
    EXPECT_EQ(list[0].episodeTitle, QStringLiteral("2 серия"));
    EXPECT_TRUE(recentProgress().empty()) << "offline mode records no recently viewed entry";
    // A position of 0 records nothing.
    runTask(recordOfflineEpisodeProgress(tab->anime(), 0, 1, QString(), 0));
    EXPECT_EQ(runTask(OfflineDownloadStore::readOfflineProgress())[0].positionSeconds, 80);
}

// A play shorter than the periodic save: the tab's last save as it closes
// is the only one, and offline it reaches the downloads' progress list.
TEST_F(WatchProgressTest, AShortOfflinePlayLeavesItsPositionWhenTheTabCloses) {
    tab = makeTab(true);
    downloaded(3);
    select(3);
    controller->publishNow(progressPlayingAt(12s, 1400s));
    closeTab();
    std::optional<OfflineEpisodeProgress> entry;
    ASSERT_TRUE(test::spinUntil([&] {
        for (const OfflineEpisodeProgress& item : runTask(OfflineDownloadStore::readOfflineProgress())) {
            if (item.animeId == kId && item.episodeIndex == 3) entry = item;
        }
        return entry.has_value();
    })) << "no offline position";
    EXPECT_EQ(entry->positionSeconds, 12);
    EXPECT_EQ(entry->durationSeconds, 1400);
    EXPECT_EQ(intAt(QStringLiteral("offline_last_position_7_3")), 12);
    EXPECT_TRUE(recentProgress().empty()) << "offline mode records no recently viewed entry";
}

// ------------------------------------------------------------------ wake lock

TEST(ScreenWakeLockHolders, OneOwnersReleaseKeepsAnothersHold) {
    ScriptedWakeLock lock;
    int tabA = 0, tvPlayer = 0;
    runTask(lock.holdFor(&tabA, true));
    runTask(lock.holdFor(&tvPlayer, true));
    runTask(lock.holdFor(&tabA, false));
    EXPECT_TRUE(lock.held) << "the TV player still holds it";
    EXPECT_FALSE(lock.isHeldBy(&tabA));
    runTask(lock.holdFor(&tabA, false));
    EXPECT_TRUE(lock.held) << "a second release of the same owner changes nothing";
    runTask(lock.holdFor(&tvPlayer, false));
    EXPECT_FALSE(lock.held);
    // A release that arrives while the inhibit is on its way still wins.
    lock.gate.emplace();
    Task<void> on = lock.holdFor(&tabA, true);
    Task<void> off = lock.holdFor(&tabA, false);
    const Completer<void> gate = *lock.gate;
    lock.gate.reset();
    gate.complete();
    runTask(on);
    runTask(off);
    EXPECT_FALSE(lock.held);
}

TEST_F(WatchProgressTest, AWishThatFlipsDuringASwitchGetsASecondSwitch) {
    select(0);
    controller->publishNow(progressPlayingAt(10s));
    wakeLock.gate.emplace();
    Task<void> first = tab->_syncKeepScreenOn();
    EXPECT_EQ(tab->pendingKeepAwake(), true);
    // The same wish while it is on its way: no second switch.
    runTask(tab->_syncKeepScreenOn());
    controller->publishNow(FakeVideoController::readyValue());  // paused meanwhile
    const Completer<void> gate = *wakeLock.gate;
    wakeLock.gate.reset();
    gate.complete();
    runTask(first);
    ASSERT_TRUE(test::spinUntil([&] { return tab->appliedKeepAwake() == false; }));
    EXPECT_EQ(wakeLock.calls, (QList<bool>{true, false}));
    // A refusing platform is not asked again in a loop.
    wakeLock.refuse = true;
    controller->publishNow(progressPlayingAt(12s));
    runTask(tab->_syncKeepScreenOn());
    test::spinFor(20ms);
    EXPECT_EQ(wakeLock.calls.size(), 3);
    EXPECT_EQ(tab->appliedKeepAwake(), false);
}

// ------------------------------------------------------------------ lifecycle

TEST_F(WatchProgressTest, LeavingAndReturningTable) {
    struct Row {
        const char* name;
        bool internal;
        bool initialised;
        bool playing;
        bool saved;
        bool wakeAfterLeaving;
    };
    const Row rows[] = {
        {"voice-over chosen", false, true, true, false, false},
        {"no initialised controller", true, false, false, false, false},
        {"internal, playing", true, true, true, true, true},
        {"internal, paused", true, true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeTab();
        runTask(store()->remove(AnimeWatchTabState()._lastPositionKey(kId, 0)));
        tab = makeTab(false);
        wakeLock.calls.clear();
        QList<bool> presence;
        tab->watchPresence().setSender([&](Json map) -> Task<Json> {
            presence << (map["active"].get<int>() == 1);
            co_return Json{{"status", "success"}};
        });
        select(0);
        player::PlayerValue value = progressPlayingAt(30s);
        value.isInitialized = row.initialised;
        value.isPlaying = row.playing;
        controller->publishNow(value);
        if (!row.internal) tab->setChosenPlayer(QStringLiteral("voice"));
        tab->_updateWatchPresence();
        runTask(tab->_syncKeepScreenOn());

        test::spinFor(5ms);
        const int pausesBefore = controller->count(Op::Pause);
        tab->_onAppLifecycleChanged(AppLifecycleState::Paused);
        runTask(tab->lifecycleTask());
        EXPECT_EQ(intAt(tab->_lastPositionKey(kId, 0)).has_value(), row.saved);
        EXPECT_EQ(tab->appliedKeepAwake().value_or(false), row.wakeAfterLeaving);
        if (!row.internal) EXPECT_EQ(wakeLock.calls.last(), false) << "switched off with force";
        EXPECT_EQ(controller->count(Op::Pause), pausesBefore) << "the player itself is not paused";

        // Back: synced at once and again 250 ms later, both forced.
        const qsizetype before = wakeLock.calls.size();
        tab->_onAppLifecycleChanged(AppLifecycleState::Resumed);
        ASSERT_TRUE(test::spinUntil([&] { return wakeLock.calls.size() == before + 1; }));
        clock.advance(250ms);
        runTask(tab->lifecycleTask());
        EXPECT_EQ(wakeLock.calls.size(), before + 2);
        EXPECT_EQ(wakeLock.held, row.wakeAfterLeaving);
        // The tab reports its leave to this row's sender, whose list ends here.
        tab.reset();
    }
}

TEST_F(WatchProgressTest, APausedReportOvertakenByAResumedOneStopsAtItsFirstCheck) {
    select(0);
    controller->publishNow(progressPlayingAt(30s));
    AnimeWatchTabHooks::instance().writeProgress = [](AnimeWatchTabState&, auto, Micros, bool, bool) -> Task<void> {
        co_await clock::delay(100ms);
    };
    tab->_onAppLifecycleChanged(AppLifecycleState::Paused);
    tab->_onAppLifecycleChanged(AppLifecycleState::Resumed);
    wakeLock.calls.clear();
    clock.advance(100ms);
    clock.advance(250ms);
    runTask(tab->lifecycleTask());
    // Only the resumed reaction switched (twice, forced), after the paused one.
    EXPECT_EQ(wakeLock.calls, (QList<bool>{true, true}));
}

// ------------------------------------------------------------------ sleep timer

TEST_F(WatchProgressTest, TheRowLabelCountsDownFromFifteenMinutes) {
    tab->_startSleepTimer(15);
    QStringList labels;
    for (int i = 0; i < 15; ++i) {
        clock.advance(1ms);
        labels << tab->_sleepTimerLabel();
        clock.advance(60s - 1ms);
    }
    EXPECT_EQ(labels.first(), QStringLiteral("14 мин."));
    EXPECT_EQ(labels[13], QStringLiteral("1 мин.")) << labels.join(u',').toStdString();
    EXPECT_EQ(labels[14], QStringLiteral("< 1 мин."));
}

TEST_F(WatchProgressTest, TheSelectedMinuteRowFollowsTheTimeLeft) {
    struct Row {
        int chosen;
        int minutesLeft;
        int selectedRow;  // 0: none
    };
    const Row rows[] = {
        {15, 14, 15}, {15, 13, 0}, {15, 11, 10}, {15, 10, 10}, {15, 9, 10}, {15, 8, 0},
        {60, 46, 45}, {60, 45, 45}, {60, 44, 45}, {60, 43, 0},
    };
    for (const Row& row : rows) {
        tab->_startSleepTimer(row.chosen);
        // Just under the next whole minute, as truncation counts it.
        clock.advance(std::chrono::minutes(row.chosen - row.minutesLeft - 1) + 30s);
        int selected = 0;
        for (const SleepTimerChoice& choice : tab->sleepTimerChoices(std::nullopt)) {
            if (choice.selected) selected = choice.minutes;
        }
        EXPECT_EQ(selected, row.selectedRow) << row.chosen << " with " << row.minutesLeft << " left";
        EXPECT_EQ(tab->sleepTimerChoices(std::nullopt).size(), 7) << "no end-of-video row without a time";
    }
}

TEST_F(WatchProgressTest, SleepStopsPauseAndOnlyTheTimerSaysSo) {
    select(0);
    controller->publishNow(progressPlayingAt(30s, 600s));
    // End of video: the label follows the player.
    tab->_setSleepAtEpisodeEnd();
    EXPECT_EQ(tab->_sleepTimerLabel(), QStringLiteral("По окончании видео • 9 мин."));
    controller->publishNow(progressPlayingAt(600s, 600s));
    EXPECT_EQ(tab->_sleepTimerLabel(), QStringLiteral("По окончании видео • Выкл."));
    tab->mutableFields().controller.reset();
    EXPECT_EQ(tab->_sleepTimerLabel(), QStringLiteral("По окончании видео"));
    tab->mutableFields().controller = controller;

    // A minutes timer firing pauses the player and clears the state.
    controller->publishNow(progressPlayingAt(30s, 600s));
    tab->_startSleepTimer(0);
    EXPECT_EQ(tab->_sleepTimerLabel(), QStringLiteral("1 мин.")) << "0 minutes is 1";
    clock.advance(60s);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Pause) == 1; }));
    EXPECT_FALSE(tab->fields().sleepDeadline);
    EXPECT_FALSE(tab->isSleepTimerRunning());

    // Expired while in the background: stopped on return, without a toast.
    controller->publishNow(progressPlayingAt(40s, 600s));
    tab->_startSleepTimer(10);
    tab->_onAppLifecycleChanged(AppLifecycleState::Paused);
    runTask(tab->lifecycleTask());
    clock.setNow(clock.now() + 11min);
    EXPECT_EQ(tab->_sleepTimerLabel(), QStringLiteral("Выкл.")) << "a past deadline reads off";
    tab->_onAppLifecycleChanged(AppLifecycleState::Resumed);
    ASSERT_TRUE(test::spinUntil([&] { return controller->count(Op::Pause) == 2; }));
    EXPECT_FALSE(tab->fields().sleepDeadline);
    // A failing pause is ignored; the state still clears.
    controller->failNext(Op::Pause, QStringLiteral("gone"));
    tab->_setSleepAtEpisodeEnd();
    runTask(tab->_stopForSleepTimer());
    EXPECT_FALSE(tab->fields().sleepAtEpisodeEnd);
}

// ------------------------------------------------------------------ preferences

TEST_F(WatchProgressTest, PlayerPreferenceEdges) {
    // Audio boost on the desktop: nothing changes, nothing is stored.
    runTask(tab->_setAudioBoost(true));
    EXPECT_FALSE(tab->fields().audioBoost);
    EXPECT_EQ(boolAt(AnimeWatchTabState::kAudioBoostKey), std::nullopt);
    // Turning it off when stored as on stores false.
    runTask(store()->setBool(AnimeWatchTabState::kAudioBoostKey, true));
    runTask(tab->loadPlayerPreferences());
    EXPECT_TRUE(tab->fields().audioBoost);
    runTask(tab->_setAudioBoost(false));
    EXPECT_EQ(boolAt(AnimeWatchTabState::kAudioBoostKey), false);
    // Repeat: the current value stores nothing.
    runTask(tab->_setRepeatEpisode(false));
    EXPECT_EQ(boolAt(AnimeWatchTabState::kRepeatEpisodeKey), std::nullopt);
    runTask(tab->_setRepeatEpisode(true));
    EXPECT_EQ(boolAt(AnimeWatchTabState::kRepeatEpisodeKey), true);
    runTask(tab->_storeNewestFirst(true));
    EXPECT_EQ(boolAt(AnimeWatchTabState::kNewestFirstKey), true);

    // The default quality takes only its closed set.
    struct Row {
        QString given, held;
    };
    const Row rows[] = {{"480", "480"}, {"1080p", "480"}, {"  AUTO ", "auto"}, {"", "auto"}, {"360", "360"}};
    for (const Row& row : rows) {
        AppSettings::instance().setDefaultQuality(row.given);
        EXPECT_EQ(AppSettings::instance().defaultQuality(), row.held) << row.given.toStdString();
    }
    ASSERT_TRUE(test::spinUntil([&] { return store()->getString(QStringLiteral("default_quality")) == "360"; }));
    AppSettings::instance().setForceLandscapeInternalPlayerFromEpisodeList(true);
    ASSERT_TRUE(test::spinUntil([&] {
        return store()->getBool(QStringLiteral("force_landscape_internal_player_from_episode_list")) == true;
    }));
}

// ------------------------------------------------------------------ presence

TEST_F(WatchProgressTest, PresenceLastsWhileTheVoiceOverScreenShowsThenOneInactiveReport) {
    AnimeDetails::Fields f = tab->anime().fields();
    f.kodikUrl = QStringLiteral("https://kodik.example.invalid/serial/1");
    tab->setAnime(AnimeDetails(f));
    QList<bool> sent;
    tab->watchPresence().setSender([&](Json map) -> Task<Json> {
        sent << (map["active"].get<int>() == 1);
        co_return Json{{"status", "success"}};
    });
    for (const bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "the screen fails" : "the screen closes");
        sent.clear();
        Completer<void> closed;
        player::setVoicePlayerLauncher([&](player::VoicePlayerArgs) -> Task<void> {
            co_await closed.task();
            if (throws) throw StateException(QStringLiteral("no route"));
        });
        player::VoicePlayerRequest request;
        request.playerUrl = f.kodikUrl.value_or(QString());
        Task<void> shown = tab->openVoiceOverPlayer(request);
        ASSERT_TRUE(test::spinUntil([&] { return sent.size() == 1; }));
        clock.advance(WatchPresence::kHeartbeat * 2);
        test::spinFor(5ms);
        EXPECT_EQ(sent, (QList<bool>{true, true, true})) << "active while the screen shows";
        closed.complete();
        test::spinUntil([&] { return shown.isReady(); });
        ASSERT_TRUE(test::spinUntil([&] { return sent.size() == 4; }));
        EXPECT_FALSE(sent.last()) << "one final inactive report";
        clock.advance(WatchPresence::kHeartbeat * 2);
        test::spinFor(5ms);
        EXPECT_EQ(sent.size(), 4);
        if (throws) EXPECT_ANY_THROW(runTask(shown));
        else runTask(shown);
    }
    // The sender and the launcher hold this test's locals.
    tab.reset();
    player::setVoicePlayerLauncher({});
}

}  // namespace
}  // namespace quorvinel::watch
