// The TV player's progress snapshots, the end of an episode with its
// countdown, and the transport: play/pause and coalesced seeking.
#include "core/settings/app_settings.h"
#include "tv_player_test_fixture.h"

namespace quorvinel::tv::testing {
namespace {

using Op = FakeVideoController::Op;

class TvPlayerPlaybackTest : public TvPlayerStateTest {
protected:
    void startPlaying(int episodes = 3, std::optional<int> index = 0) {
        open(title(episodes), index);
        ASSERT_TRUE(runUntil([&] { return playingNow(); }));
        records.clear();
    }
    // The current episode reaches its end: a real player stops a frame short.
    void endEpisode() {
        player::PlayerValue end = current()->value();
        end.position = end.duration - 40ms;
        end.isPlaying = false;
        current()->publishNow(end);
    }
};

TEST_F(TvPlayerPlaybackTest, SnapshotsEvery15SecondsCollapseWhileAWriteRuns) {
    startPlaying();
    current()->setPosition(std::chrono::seconds(100'000));
    settle(15s);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].seconds, 86400);  // at most a day
    EXPECT_EQ(records[0].sourceIndex, 0);
    EXPECT_EQ(records[0].title, QStringLiteral("1 серия"));

    // A write that hangs: later snapshots wait behind it, the latest wins.
    hangRecords = true;
    current()->setPosition(10s);
    settle(15s);
    ASSERT_EQ(records.size(), 2u);
    current()->setPosition(20s);
    settle(15s);
    current()->setPosition(30s);
    settle(15s);
    EXPECT_EQ(records.size(), 2u);
    hangRecords = false;
    recordGate.complete();
    settle();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].seconds, 30);

    // Closing the screen writes the position once more.
    current()->setPosition(33s);
    screen->dispose();
    settle();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[3].seconds, 33);
}

TEST_F(TvPlayerPlaybackTest, OfflinePlaybackTakesNoSnapshots) {
    open(title(2), 0, std::nullopt, true);
    ASSERT_TRUE(runUntil([&] { return playingNow(); }));
    records.clear();
    settle(31s);
    EXPECT_TRUE(records.empty());
}

TEST_F(TvPlayerPlaybackTest, TheCountdownShowsFiveToOneAndStartsTheNextEpisodeFromTheBeginning) {
    stored = {{1, 300}};
    startPlaying();
    endEpisode();
    ASSERT_TRUE(runUntil([&] { return screen->nextEpisodeCountdown().has_value(); }, 1s));
    EXPECT_FALSE(screen->controlsVisible());
    std::vector<int> shown{screen->countdownSecondsLeft()};
    int rebuildsAtStart = screen->rebuildCount();
    while (screen->nextEpisodeCountdown()) {
        clock.advance(50ms);
        QCoreApplication::processEvents();
        if (screen->nextEpisodeCountdown() && screen->countdownSecondsLeft() != shown.back()) {
            shown.push_back(screen->countdownSecondsLeft());
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2, 1}));
    // One rebuild per number, plus the one that hides the countdown.
    EXPECT_LE(screen->rebuildCount() - rebuildsAtStart, 6 + 10);
    ASSERT_TRUE(runUntil([&] { return playingNow() && screen->currentIndex() == 1; }));
    EXPECT_TRUE(current()->commandsOf(Op::SeekTo).empty());  // from 0 despite the stored 300 s
}

TEST_F(TvPlayerPlaybackTest, CountdownTicksRebuildOnlyWhenTheNumberChanges) {
    startPlaying();
    endEpisode();
    ASSERT_TRUE(runUntil([&] { return screen->nextEpisodeCountdown().has_value(); }, 1s));
    const int before = screen->rebuildCount();
    clock.advance(800ms);  // four ticks, still 5
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->rebuildCount(), before);
    clock.advance(200ms);  // 4
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->rebuildCount(), before + 1);
}

TEST_F(TvPlayerPlaybackTest, TheLastEpisodeOrAutoplayOffEndsWithOneToast) {
    struct Case {
        int episodes;
        bool autoplay;
    };
    for (const Case c : {Case{2, true}, Case{3, false}}) {
        AppSettings::instance().setAutoplayNextEpisode(c.autoplay);
        QStringList toasts;
        startPlaying(c.episodes, c.autoplay ? c.episodes - 1 : 0);
        QObject::connect(screen.get(), &TvBuiltInPlayerScreenState::toastShown, [&](const QString& t) { toasts << t; });
        endEpisode();
        settle(500ms);
        endEpisode();  // the same end again
        settle(6s);
        EXPECT_EQ(toasts, QStringList{QStringLiteral("Серия завершена.")});
        EXPECT_FALSE(screen->nextEpisodeCountdown());
        EXPECT_EQ(screen->currentIndex(), c.autoplay ? c.episodes - 1 : 0);
    }
}

TEST_F(TvPlayerPlaybackTest, CountdownActionsReplayOrGoBack) {
    startPlaying(3, 1);
    endEpisode();
    ASSERT_TRUE(runUntil([&] { return screen->nextEpisodeCountdown().has_value(); }, 1s));
    FakeVideoController* finished = current();
    finished->clearCommands();
    drive(screen->_togglePlayPause());  // during the countdown: replay
    EXPECT_FALSE(screen->nextEpisodeCountdown());
    ASSERT_EQ(finished->count(Op::SeekTo), 1);
    EXPECT_EQ(finished->commandsOf(Op::SeekTo)[0].argument.toLongLong(), 0);
    EXPECT_EQ(finished->count(Op::Play), 1);
    settle(6s);
    EXPECT_EQ(screen->currentIndex(), 1);

    endEpisode();
    ASSERT_TRUE(runUntil([&] { return screen->nextEpisodeCountdown().has_value(); }, 1s));
    drive(screen->_playEpisodeBeforeFinished());
    EXPECT_TRUE(runUntil([&] { return playingNow() && screen->currentIndex() == 0; }));
}

TEST_F(TvPlayerPlaybackTest, ThreeQuickPressesGiveOneSeekAndPlaybackResumes) {
    startPlaying();
    current()->setPosition(100s);
    current()->clearCommands();
    for (int i = 0; i < 3; ++i) {
        drive(screen->_seekBy(10));
        clock.advance(100ms);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(screen->seekBadgeText(), QStringLiteral("+30"));
    EXPECT_TRUE(current()->commandsOf(Op::SeekTo).empty());
    settle(400ms);
    const auto seeks = current()->commandsOf(Op::SeekTo);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].argument.toLongLong(), 130'000'000);
    EXPECT_TRUE(current()->value().isPlaying);
    settle(900ms);
    EXPECT_TRUE(screen->seekBadgeText().isEmpty());
}

TEST_F(TvPlayerPlaybackTest, APressDuringARunningSeekIsSoughtAfterItAndPlayResumesOnlyAfterTheLast) {
    startPlaying();
    current()->setPosition(100s);
    current()->clearCommands();
    current()->hang(Op::SeekTo);
    drive(screen->_seekBy(10));
    settle(300ms);
    ASSERT_EQ(current()->count(Op::SeekTo), 1);
    drive(screen->_seekBy(10));
    settle(300ms);
    EXPECT_EQ(current()->count(Op::Play), 0);
    // The worker waits 20 ms before the newer target: the second seek hangs too.
    current()->releaseHung(Op::SeekTo);
    current()->hang(Op::SeekTo);
    settle(300ms);
    const auto seeks = current()->commandsOf(Op::SeekTo);
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[1].argument.toLongLong(), 120'000'000);
    EXPECT_EQ(current()->count(Op::Play), 0) << "the second seek still hangs";
    current()->releaseHung(Op::SeekTo);
    settle(300ms);
    EXPECT_EQ(current()->count(Op::Play), 1);
    EXPECT_GT(current()->commandsOf(Op::Play)[0].at, current()->commandsOf(Op::SeekTo)[1].at - 1ms);
}

TEST_F(TvPlayerPlaybackTest, AFailedSeekWithANewerTargetPendingPausesBeforeTheNewerOne) {
    startPlaying();
    current()->setPosition(100s);
    current()->clearCommands();
    current()->hang(Op::SeekTo);
    drive(screen->_seekBy(10));
    settle(300ms);
    ASSERT_EQ(current()->count(Op::SeekTo), 1);
    drive(screen->_seekBy(10));
    settle(300ms);
    const auto failedAt = std::chrono::duration_cast<std::chrono::milliseconds>(
        clock::steadyNow().time_since_epoch());
    current()->failHung(Op::SeekTo, QStringLiteral("seek refused"));
    settle(300ms);
    const auto seeks = current()->commandsOf(Op::SeekTo);
    ASSERT_EQ(seeks.size(), 2u);
    EXPECT_EQ(seeks[1].argument.toLongLong(), 120'000'000);
    EXPECT_GE(seeks[1].at - failedAt, 20ms) << "the worker pauses 20 ms between seeks, failed or not";
    EXPECT_EQ(current()->count(Op::Play), 1) << "playback resumes after the newer seek";
}

TEST_F(TvPlayerPlaybackTest, SeekingWhilePausedStaysPausedAndThePastEndLandsBeforeIt) {
    duration = 100s;
    startPlaying();
    drive(screen->_togglePlayPause());
    current()->setPosition(90s);
    current()->clearCommands();
    drive(screen->_seekBy(30));
    settle(400ms);
    const auto seeks = current()->commandsOf(Op::SeekTo);
    ASSERT_EQ(seeks.size(), 1u);
    EXPECT_EQ(seeks[0].argument.toLongLong(), 96'800'000);
    EXPECT_EQ(current()->count(Op::Play), 0);
    EXPECT_EQ(current()->count(Op::Pause), 0);
}

TEST_F(TvPlayerPlaybackTest, APauseSlowerThan700MsCorrectsTheIndicator) {
    startPlaying();
    current()->hang(Op::Pause);
    std::optional<bool> done;
    launch([&]() -> Task<void> {
        co_await screen->_togglePlayPause();
        done = true;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen->playing());  // shown at once
    clock.advance(699ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
    clock.advance(2ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(runUntil([&] { return done.has_value(); }, 100ms));
    EXPECT_TRUE(screen->playing());  // the player still plays
    current()->releaseHung(Op::Pause);
}

TEST_F(TvPlayerPlaybackTest, NextAndPreviousStopAtTheEnds) {
    startPlaying(2);
    drive(screen->_playPreviousEpisode());
    EXPECT_EQ(opened.size(), 1);
    drive(screen->_playNextEpisode());
    EXPECT_EQ(screen->currentIndex(), 1);
    drive(screen->_playNextEpisode());
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(screen->currentIndex(), 1);
}

}  // namespace
}  // namespace quorvinel::tv::testing
