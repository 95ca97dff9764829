#include "player/hls/hls_test_support.h"

#include "core/texts/translate.h"

using namespace std::chrono_literals;
using quorvinel::player::PlayerValue;
using quorvinel::player::hls::WindowsHlsVideoController;
using Micros = std::chrono::microseconds;

namespace quorvinel::test {
namespace {

const QString kSlowSource = translateText(QStringLiteral("Источник видео отвечает слишком долго. Попробуйте ещё раз чуть позже."));
const QString kUnstableStream = translateText(QStringLiteral("Не удалось стабильно загрузить видеопоток. Попробуйте ещё раз."));

using WindowsHlsOpen = ScriptedControllerTest;

TEST_F(WindowsHlsOpen, SetsTheEightPropertiesThenOpensPausedWithTheMediaItem) {
    player->failing.insert(QStringLiteral("set cache-secs"), QStringLiteral("unknown property"));
    openReady(10s);
    const QStringList names = player->commandNames();
    EXPECT_EQ(names.mid(0, 9),
              (QStringList{"set cache", "set cache-on-disk", "set cache-secs", "set demuxer-readahead-secs",
                           "set demuxer-hysteresis-secs", "set demuxer-max-back-bytes", "set stream-buffer-size",
                           "set hr-seek-framedrop", "open"}));
    EXPECT_EQ(player->count("play"), 0);  // the caller starts playback
    const auto* open = player->last("open");
    EXPECT_EQ(open->media.uri, "scripted://host/episode.m3u8");
    EXPECT_EQ(open->media.start, Micros(10s));

    const PlayerValue v = controller->value();
    EXPECT_TRUE(v.isInitialized);
    EXPECT_FALSE(v.isPlaying);
    EXPECT_EQ(v.duration, Micros(24s));
    EXPECT_EQ(v.position, Micros(10s));
    EXPECT_EQ(v.size, QSizeF(1280, 720));
    EXPECT_TRUE(controller->openedAtStart());
    EXPECT_TRUE(controller->surfaceMayBeVisible());
    EXPECT_TRUE(controller->isHlsStream());
    EXPECT_EQ(controller->kind(), quorvinel::player::VideoControllerKind::WindowsHls);
    EXPECT_TRUE(quorvinel::player::isHlsBackedController(controller.get()));
    EXPECT_EQ(controller->platformVideoView(), nullptr);
    EXPECT_FALSE(controller->textureId().has_value());
    EXPECT_FALSE(controller->acceptsAudioBoost());
}

TEST_F(WindowsHlsOpen, OpenedAtStartOnlyWhenPlaybackLandedAtTheStart) {
    struct Case {
        std::optional<Micros> start;
        Micros landedAt;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, Micros(0), false},  // no start asked for
        {Micros(10s), Micros(10'800ms), true},
        {Micros(10s), Micros(0), false},  // the player ignored the start
    };
    for (const Case& c : cases) {
        player = std::make_shared<ScriptedHlsPlayer>();
        player->openLandsAt = c.landedAt;
        controller = runOnClock(startOpen(c.start));
        EXPECT_EQ(controller->openedAtStart(), c.expected) << c.landedAt.count();
        if (c.start && !c.expected) EXPECT_EQ(controller->value().position, *c.start);  // the target stays
        runOnClock(controller->dispose());
    }
}

TEST_F(WindowsHlsOpen, NoMetadataFailsFourSecondsAfterTheOpenAnsweredAndDisposes) {
    player->mediaDuration = Micros{0};
    player->mediaWidth = 0;
    player->held.insert("open");
    auto opening = startOpen();
    advance(1s);
    ASSERT_TRUE(player->answer("open"));
    // A libmpv error inside the grace time counts as buffering, not failure.
    player->reportError("loading failed");
    EXPECT_EQ(clockTimeOf(opening) / 100, 40);
    EXPECT_EQ(errorOf(opening), "Exception: Windows HLS source opened without media metadata.");
    EXPECT_TRUE(created->isDisposed());
    EXPECT_TRUE(player->disposed());
}

TEST_F(WindowsHlsOpen, AnOpenCommandThatNeverAnswersSpendsTheBudgetAndThePlayerGoesWhenItAnswers) {
    player->held.insert("open");
    auto opening = startOpen();
    EXPECT_EQ(clockTimeOf(opening) / 100, 180);
    EXPECT_EQ(errorOf(opening), "TimeoutException: Windows HLS command \"open\" did not finish in time.");
    EXPECT_TRUE(created->isDisposed());
    EXPECT_FALSE(player->disposed());  // libmpv still owes the answer
    player->answer("open");
    settle();
    EXPECT_TRUE(player->disposed());
}

TEST_F(WindowsHlsOpen, AnOpenAnsweredAsTheBudgetEndsTimesOutAtTheNextStage) {
    player->held.insert("open");
    // Started before the open's own time-out, so it answers first at 18 s.
    clock::singleShot(18s, nullptr, [this] { player->answer("open"); });
    auto opening = startOpen();
    EXPECT_EQ(errorOf(opening), "TimeoutException: Windows HLS open timed out while waiting for metadata.");
    EXPECT_TRUE(player->disposed());
}

TEST_F(WindowsHlsOpen, DisposeDuringOpenCancelsItThenDisposesThePlayer) {
    player->held.insert("open");
    auto opening = startOpen();
    settle();
    ASSERT_TRUE(created);
    auto disposing = created->dispose();
    runOnClock(disposing);
    EXPECT_FALSE(player->disposed());
    player->answer("open");
    EXPECT_EQ(errorOf(opening), "Exception: Windows HLS command \"open\" was cancelled.");
    EXPECT_TRUE(player->disposed());
}

TEST_F(WindowsHlsOpen, AnErrorReportedAfterTheGraceFailsTheOpen) {
    player->mediaDuration = Micros{0};
    player->mediaWidth = 0;
    player->held.insert("open");
    auto opening = startOpen();
    advance(12'500ms);
    ASSERT_TRUE(player->answer("open"));
    player->reportError("   ");
    EXPECT_EQ(errorOf(opening), "Exception: MPV_ERROR_UNKNOWN");
}

using WindowsHlsCommands = ScriptedControllerTest;

TEST_F(WindowsHlsCommands, PlayAndPausePublishAtOnceAndReachThePlayer) {
    openReady();
    QList<PlayerValue> published;
    QObject::connect(controller.get(), &WindowsHlsVideoController::valueChanged,
                     [&](const PlayerValue& v) { published << v; });
    auto playing = controller->play();
    ASSERT_FALSE(published.isEmpty());
    EXPECT_TRUE(published.first().isPlaying);
    runOnClock(playing);
    EXPECT_EQ(player->count("play"), 1);
    runOnClock(controller->pause());
    EXPECT_EQ(player->count("pause"), 1);
    EXPECT_FALSE(controller->value().isPlaying);
}

TEST_F(WindowsHlsCommands, APauseWhilePlayIsInFlightIsAppliedByTheResync) {
    openReady();
    player->held.insert("play");
    auto playing = controller->play();
    auto pausing = controller->pause();  // busy: left to the resync
    runOnClock(pausing);
    EXPECT_EQ(player->count("pause"), 0);
    player->held.clear();
    player->answer("play");
    runOnClock(playing);
    advance(50ms);
    EXPECT_EQ(player->commandNames().mid(player->commandNames().size() - 2), (QStringList{"play", "pause"}));
    EXPECT_FALSE(player->state().playing);
}

TEST_F(WindowsHlsCommands, VolumeDuringASeekIsBusyAndAppliedAfterIt) {
    openReady();
    player->held.insert("seek");
    auto seeking = controller->seekTo(5s);  // inside the cache: in place
    settle();
    ASSERT_TRUE(player->hasUnanswered("seek"));
    runOnClock(controller->setVolume(0.4));
    EXPECT_EQ(player->count("volume"), 0);
    EXPECT_DOUBLE_EQ(controller->value().volume, 0.4);
    player->held.clear();
    player->answer("seek");
    runOnClock(seeking);
    advance(50ms);
    ASSERT_EQ(player->count("volume"), 1);
    EXPECT_DOUBLE_EQ(player->last("volume")->argument.toDouble(), 40.0);
}

TEST_F(WindowsHlsCommands, VolumeIsClampedAndANonPositiveSpeedIsNormal) {
    openReady();
    runOnClock(controller->setVolume(1.7));
    EXPECT_DOUBLE_EQ(player->last("volume")->argument.toDouble(), 100.0);
    runOnClock(controller->setVolume(-1));
    EXPECT_DOUBLE_EQ(player->last("volume")->argument.toDouble(), 0.0);
    for (double speed : {0.0, -1.0}) {
        runOnClock(controller->setPlaybackSpeed(1.5));
        runOnClock(controller->setPlaybackSpeed(speed));
        EXPECT_DOUBLE_EQ(player->last("rate")->argument.toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(controller->value().playbackSpeed, 1.0);
    }
}

TEST_F(WindowsHlsCommands, APlayThatLibmpvRefusesRestoresTheStateAndFails) {
    openReady();
    player->failing.insert("play", "property unavailable");
    EXPECT_THROW(runOnClock(controller->play()), std::exception);
    EXPECT_FALSE(controller->value().isPlaying);
}

TEST_F(WindowsHlsCommands, APauseThatNeverAnswersLeavesTheBackendDown) {
    openReady();
    runOnClock(controller->play());
    player->held.insert("pause");
    EXPECT_EQ(clockTimeOf(controller->pause()), 1200);  // ends normally
    EXPECT_EQ(controller->value().errorDescription, kSlowSource);
    EXPECT_FALSE(controller->value().isInitialized);
    player->held.clear();
    const int commands = int(player->commandNames().size());
    runOnClock(controller->play());  // returns normally, reaches nobody
    runOnClock(controller->setVolume(0.2));
    runOnClock(controller->setPlaybackSpeed(2));
    EXPECT_EQ(player->commandNames().size(), commands);
    // A seek's reopen waits for the owed answer through its budget, then fails.
    EXPECT_EQ(clockTimeOf(controller->seekTo(20s)) / 100, 120);
    EXPECT_EQ(player->commandNames().size(), commands);
    EXPECT_EQ(controller->value().errorDescription, kSlowSource);
}

// A starved libmpv answers after the budget: the source is slow, not failed.
// Wishes made while it owed the answer are applied once it answers, and a
// retry reopens.
TEST_F(WindowsHlsCommands, ACommandAnsweredAfterItsBudgetRevivesTheBackend) {
    openReady();
    runOnClock(controller->play());
    player->held.insert("pause");
    EXPECT_EQ(clockTimeOf(controller->pause()), 1200);
    EXPECT_EQ(controller->value().errorDescription, kSlowSource);
    runOnClock(controller->setVolume(0.3));  // the queue is down: nothing reaches libmpv yet
    EXPECT_EQ(player->count("volume"), 0);
    player->held.clear();
    ASSERT_TRUE(player->answer("pause"));
    advance(50ms);
    EXPECT_EQ(controller->value().errorDescription, std::nullopt);
    EXPECT_TRUE(controller->value().isInitialized);
    ASSERT_GE(player->count("volume"), 1);
    EXPECT_DOUBLE_EQ(player->last("volume")->argument.toDouble(), 30.0);
    EXPECT_FALSE(player->state().playing);
    runOnClock(controller->play());
    EXPECT_TRUE(player->state().playing);
    const int opens = player->count("open");
    runOnClock(controller->seekTo(20s));  // past the cache: a reopen
    EXPECT_EQ(player->count("open"), opens + 1);
    EXPECT_EQ(controller->value().errorDescription, std::nullopt);
}

TEST_F(WindowsHlsCommands, ARetryWhileLibmpvOwesALateAnswerReopensOnceItAnswers) {
    for (bool answers : {true, false}) {
        SCOPED_TRACE(answers);
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady();
        runOnClock(controller->play());
        player->held.insert("pause");
        EXPECT_EQ(clockTimeOf(controller->pause()), 1200);
        const int opens = player->count("open");
        auto retry = controller->seekTo(20s);  // past the cache: a reopen
        advance(3s);
        EXPECT_EQ(player->count("open"), opens);  // not on top of the owed answer
        if (answers) {
            player->held.clear();
            ASSERT_TRUE(player->answer("pause"));
        }
        runOnClock(retry);
        if (answers) {
            EXPECT_EQ(player->count("open"), opens + 1);
            EXPECT_EQ(controller->value().errorDescription, std::nullopt);
        } else {  // a libmpv that never answers spends the reopen's budget
            EXPECT_EQ(player->count("open"), opens);
            EXPECT_EQ(controller->value().errorDescription, kSlowSource);
        }
        runOnClock(controller->dispose());
    }
    controller.reset();
}

TEST_F(WindowsHlsCommands, ABudgetThatEndsWhileTheNextCommandWaits) {
    struct Case {
        const char* held;
        qint64 budget;
    };
    for (const Case& c : {Case{"play", 1200}, Case{"seek", 1800}}) {
        SCOPED_TRACE(c.held);
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady();
        player->held.insert(c.held);
        auto running = QString(c.held) == "seek" ? controller->seekTo(5s) : controller->play();
        settle();
        ASSERT_TRUE(player->hasUnanswered(c.held));
        runOnClock(controller->setVolume(0.5));  // busy: waits for the resync
        EXPECT_EQ(clockTimeOf(running), c.budget);
        EXPECT_EQ(controller->value().errorDescription, kSlowSource);
        player->held.clear();
        ASSERT_TRUE(player->answer(c.held));
        advance(50ms);
        ASSERT_GE(player->count("volume"), 1);
        EXPECT_DOUBLE_EQ(player->last("volume")->argument.toDouble(), 50.0);
        EXPECT_EQ(controller->value().errorDescription, std::nullopt);
        const int pauses = player->count("pause");
        runOnClock(controller->pause());
        EXPECT_EQ(player->count("pause"), pauses + 1);
        EXPECT_FALSE(player->state().playing);
        runOnClock(controller->dispose());
    }
    controller.reset();
}

using WindowsHlsValue = ScriptedControllerTest;

TEST_F(WindowsHlsValue, PlayerErrorsWithinTwelveSecondsOfASeekAreBuffering) {
    openReady();
    runOnClock(controller->seekTo(3s));
    advance(5s);
    player->reportError("tcp: connection reset");
    EXPECT_TRUE(controller->value().isBuffering);
    EXPECT_FALSE(controller->value().errorDescription.has_value());
    advance(8s);  // 13 s after the seek
    player->reportError("tcp: connection reset");
    EXPECT_EQ(controller->value().errorDescription, QStringLiteral("tcp: connection reset"));
    EXPECT_FALSE(controller->value().isPlaying);
    EXPECT_FALSE(controller->value().isBuffering);
}

TEST_F(WindowsHlsValue, CompletionShowsTheFullDurationNotPlaying) {
    openReady(21s);
    runOnClock(controller->play());
    advance(2s);
    player->reportCompleted();
    const PlayerValue v = controller->value();
    EXPECT_EQ(v.position, Micros(24s));
    EXPECT_FALSE(v.isPlaying);
    EXPECT_FALSE(v.isCompleted);
}

// libmpv ends the file as complete when every remaining segment fails: an
// end well before the duration is an error, not a watched episode.
TEST_F(WindowsHlsValue, AnEndLongBeforeTheDurationIsAnError) {
    openReady();
    runOnClock(controller->play());
    advance(13s);  // past the grace
    ASSERT_LT(player->state().position, Micros(20s));
    // libmpv pauses at the end it saw, then reports the end.
    QList<PlayerValue> published;
    QObject::connect(controller.get(), &player::EpisodeVideoController::valueChanged, controller.get(),
                     [&published](const PlayerValue& value) { published.append(value); });
    player->reportPlaying(false);
    player->reportCompleted();
    const PlayerValue v = controller->value();
    EXPECT_EQ(v.errorDescription, kUnstableStream);
    EXPECT_LT(v.position, Micros(20s));
    EXPECT_FALSE(v.isPlaying);
    // The value before the error still shows the playback the viewer wanted.
    ASSERT_GE(published.size(), 2);
    EXPECT_TRUE(published.at(published.size() - 2).isPlaying);
    EXPECT_FALSE(published.at(published.size() - 2).errorDescription);
}

// An early end inside the open's grace waits as buffering; libmpv sends
// nothing more after an end, so when it has not played on from there by the
// grace's end, the end was the stream's failure, not a hiccup for ever.
TEST_F(WindowsHlsValue, AnEarlyEndInsideTheGraceBecomesAnErrorWhenPlaybackDoesNotGoOn) {
    openReady();
    runOnClock(controller->play());
    advance(2s);
    player->advanceWhilePlaying = false;  // ended: a play command moves nothing
    player->reportPosition(8s);
    player->reportCompleted();
    EXPECT_FALSE(controller->value().errorDescription) << "inside the grace";
    EXPECT_TRUE(controller->value().isBuffering);
    advance(11s);
    const PlayerValue v = controller->value();
    EXPECT_EQ(v.errorDescription, kUnstableStream);
    EXPECT_FALSE(v.isPlaying);
    EXPECT_FALSE(v.isBuffering);
}

TEST_F(WindowsHlsValue, AnEarlyEndInsideTheGraceThatPlaysOnStaysAHiccup) {
    openReady();
    runOnClock(controller->play());
    advance(2s);
    player->reportPosition(8s);
    player->reportCompleted();
    player->reportPlaying(true);  // libmpv goes on from there
    advance(11s);
    EXPECT_FALSE(controller->value().errorDescription);
    EXPECT_GT(controller->value().position, Micros(8s));
}

// Every segment after the cached ones failed at once: libmpv puts its
// position at the end and calls that the end. The value stays where playback
// got (a recovery reopens there) and, once the grace is over, reports the
// stream's failure, not the episode's end.
TEST_F(WindowsHlsValue, AnEndReachedByAJumpOfThePositionIsTheStreamsFailure) {
    openReady();
    runOnClock(controller->play());
    advance(2s);
    player->advanceWhilePlaying = false;
    const Micros got = controller->value().position;
    player->reportPosition(24s);
    player->reportCompleted();
    EXPECT_EQ(controller->value().position, got);
    EXPECT_FALSE(controller->value().errorDescription) << "inside the grace";
    advance(11s);
    const PlayerValue v = controller->value();
    EXPECT_EQ(v.errorDescription, kUnstableStream);
    EXPECT_EQ(v.position, got);
    EXPECT_FALSE(v.isPlaying);
}

TEST_F(WindowsHlsValue, PositionStaysWithinTheDurationAndALaggingCacheShowsEighteenSecondsAhead) {
    openReady();
    for (Micros at{0}; at < Micros(30s); at += Micros(4s)) player->reportPosition(at);  // played there
    player->reportPosition(30s);
    EXPECT_EQ(controller->value().position, Micros(24s));
    runOnClock(controller->play());
    player->reportPosition(2s);
    player->reportBuffer(1s);
    EXPECT_EQ(controller->value().bufferedEnd(), Micros(20s));
    player->reportBuffer(Micros{0});
    runOnClock(controller->pause());
    EXPECT_TRUE(controller->value().buffered.isEmpty());
}

using WindowsHlsSeek = ScriptedControllerTest;

TEST_F(WindowsHlsSeek, InsideTheCacheSeeksInPlaceOnce) {
    openReady();
    runOnClock(controller->play());
    runOnClock(controller->seekTo(10'400ms));  // cache ends at 10 s: within 0.5 s
    advance(3s);  // past the landing check
    EXPECT_EQ(player->count("seek"), 1);
    EXPECT_EQ(player->count("open"), 1);
    EXPECT_EQ(Micros(player->last("seek")->argument.toLongLong()), Micros(10'400ms));
}

TEST_F(WindowsHlsSeek, PastTheCacheOrToZeroReopensWithItsBudget) {
    struct Case {
        Micros target;
        qint64 budgetDeciseconds;
    };
    for (const Case& c : {Case{Micros(20s), 120}, Case{Micros{0}, 180}}) {
        player = std::make_shared<ScriptedHlsPlayer>();
        openReady(5s);
        player->held.insert("open");
        auto seeking = controller->seekTo(c.target);
        settle();
        ASSERT_TRUE(player->hasUnanswered("open"));
        EXPECT_EQ(player->last("open")->media.start, c.target);
        EXPECT_EQ(player->count("seek"), 0);
        EXPECT_EQ(clockTimeOf(seeking) / 100, c.budgetDeciseconds);
        EXPECT_EQ(controller->value().errorDescription, kSlowSource);
        runOnClock(controller->dispose());
        player->answer("open");
    }
}

TEST_F(WindowsHlsSeek, AReopenWhilePlayingWaitsForRealProgress) {
    openReady();
    runOnClock(controller->play());
    player->advanceWhilePlaying = false;  // the picture never moves
    auto seeking = controller->seekTo(20s);
    runOnClock(seeking);
    EXPECT_EQ(player->count("play"), 2);  // "play after open"
    EXPECT_EQ(controller->value().errorDescription, kUnstableStream);
}

TEST_F(WindowsHlsSeek, ASeekOfAPausedPlayerStillLoadingItsFirstFrameKeepsItPaused) {
    // libmpv seeks to the start of a file opened paused: buffering, not playing.
    openReady();
    player->reportBuffering(true);
    ASSERT_TRUE(controller->value().isBuffering);
    ASSERT_FALSE(controller->value().isPlaying);
    runOnClock(controller->seekTo(Micros{0}));
    advance(3s);
    EXPECT_EQ(player->count("open"), 2) << "a seek to the start reopens";
    EXPECT_EQ(player->count("play"), 0) << "nobody asked it to play";
    EXPECT_FALSE(controller->value().isPlaying);
}

TEST_F(WindowsHlsSeek, AnInPlaceSeekThatDidNotLandIsReopenedAfterTheCheck) {
    openReady();
    runOnClock(controller->play());
    player->held.insert("seek");
    auto seeking = controller->seekTo(8s);
    settle();
    player->held.clear();
    player->answer("seek");
    // Still waiting, without 2 s of cache past the target.
    player->reportBuffering(true);
    player->reportBuffer(8s);
    runOnClock(seeking);
    advance(2400ms);
    EXPECT_EQ(player->count("open"), 1);
    advance(300ms);
    ASSERT_EQ(player->count("open"), 2);
    EXPECT_EQ(player->last("open")->media.start, Micros(8s));
}

TEST_F(WindowsHlsSeek, ALandedInPlaceSeekIsLeftAlone) {
    openReady();
    runOnClock(controller->play());
    runOnClock(controller->seekTo(8s));
    advance(3s);
    EXPECT_EQ(player->count("open"), 1);
    EXPECT_FALSE(controller->value().errorDescription.has_value());
}

TEST_F(WindowsHlsSeek, ALandedInPlaceSeekThePlayerToldNothingOfIsLeftAloneAndNotBuffering) {
    openReady();
    runOnClock(controller->play());
    player->seekTellsBufferingOff = false;
    runOnClock(controller->seekTo(8s));
    EXPECT_TRUE(controller->value().isBuffering) << "the seek's own mark";
    advance(3s);
    EXPECT_EQ(player->count("open"), 1) << "a landed seek was reopened";
    EXPECT_FALSE(controller->value().isBuffering);
    EXPECT_TRUE(controller->value().isPlaying);
}

TEST_F(WindowsHlsSeek, NudgesPlaybackAfterAnInPlaceSeek) {
    openReady();
    runOnClock(controller->play());
    const int plays = player->count("play");
    player->reportPlaying(false);  // libmpv stopped after the seek
    runOnClock(controller->seekTo(6s));
    advance(100ms);
    EXPECT_EQ(player->count("play"), plays + 1);  // after 90 ms
    player->reportPlaying(false);
    advance(450ms);
    EXPECT_EQ(player->count("play"), plays + 2);  // 420 ms later
}

TEST_F(WindowsHlsSeek, QuickSeeksRunOnlyTheFirstAndTheLastAndAllWaitForTheLast) {
    openReady();
    player->held.insert("seek");
    auto first = controller->seekTo(2s);
    settle();
    auto second = controller->seekTo(4s);
    auto third = controller->seekTo(6s);
    settle();
    player->answer("seek");  // the first lands; the newest is now in flight
    settle();
    EXPECT_FALSE(second.isReady());
    EXPECT_FALSE(third.isReady());
    player->held.clear();
    player->answer("seek");
    runOnClock(first);
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(third.isReady());
    EXPECT_EQ(player->count("seek"), 2);
    EXPECT_EQ(Micros(player->last("seek")->argument.toLongLong()), Micros(6s));
    EXPECT_EQ(controller->value().position, Micros(6s));
}

TEST_F(WindowsHlsSeek, ASeekDuringAReopenEndsItsWaitAndTheNewestReopenLands) {
    openReady();
    player->mediaDuration = Micros{0};  // the first reopen never gets metadata
    player->mediaWidth = 0;
    player->cacheAhead = Micros{0};
    auto first = controller->seekTo(20s);
    advance(500ms);
    ASSERT_FALSE(first.isReady());
    player->mediaDuration = 24s;
    player->mediaWidth = 1280;
    player->cacheAhead = 10s;
    auto second = controller->seekTo(15s);
    // Well within the 4 s metadata wait of the first reopen.
    EXPECT_LT(clockTimeOf(second), 500);
    EXPECT_TRUE(first.isReady());
    ASSERT_EQ(player->count("open"), 3);
    EXPECT_EQ(player->last("open")->media.start, Micros(15s));
    const PlayerValue v = controller->value();
    EXPECT_TRUE(v.isInitialized);
    EXPECT_FALSE(v.errorDescription.has_value());
    EXPECT_EQ(v.position, Micros(15s));
}

TEST_F(WindowsHlsSeek, AFailedReopenThatANewerSeekReplacedLeavesNoError) {
    openReady();
    player->held.insert("open");
    auto first = controller->seekTo(20s);
    settle();
    auto second = controller->seekTo(15s);
    settle();
    player->held.clear();
    ASSERT_TRUE(player->answer("open", QStringLiteral("loading failed")));
    runOnClock(second);
    EXPECT_TRUE(first.isReady());
    ASSERT_EQ(player->count("open"), 3);
    EXPECT_EQ(player->last("open")->media.start, Micros(15s));
    EXPECT_TRUE(controller->value().isInitialized);
    EXPECT_FALSE(controller->value().errorDescription.has_value());
    // A later failure nothing replaced still shows.
    player->failing.insert(QStringLiteral("open"), QStringLiteral("loading failed"));
    runOnClock(controller->seekTo(Micros{0}));  // a reopen
    EXPECT_EQ(controller->value().errorDescription, kUnstableStream);
    EXPECT_FALSE(controller->value().isInitialized);
}

TEST_F(WindowsHlsSeek, DisposeReleasesEveryWaitingSeek) {
    openReady();
    player->held.insert("open");
    auto first = controller->seekTo(20s);
    settle();
    auto second = controller->seekTo(15s);
    settle();
    runOnClock(controller->dispose());
    EXPECT_TRUE(second.isReady());
    player->answer("open");
    runOnClock(first);
}

using WindowsHlsDispose = ScriptedControllerTest;

TEST_F(WindowsHlsDispose, WaitsForOnDisposeAtMostTwoSecondsThenClosesThePlayer) {
    Completer<void> never;
    bool called = false;
    controller = runOnClock(startOpen(std::nullopt, {}, [&]() {
        called = true;
        return never.task();
    }));
    EXPECT_EQ(clockTimeOf(controller->dispose()), 2000);
    EXPECT_TRUE(called);
    EXPECT_TRUE(player->disposed());
    // Everything after is without effect.
    const int commands = int(player->commandNames().size());
    runOnClock(controller->play());
    runOnClock(controller->seekTo(3s));
    runOnClock(controller->dispose());
    EXPECT_EQ(player->commandNames().size(), commands);
    never.complete();
}

TEST_F(WindowsHlsDispose, APlayerBusyWithACommandGoesWhenItAnswers) {
    openReady();
    player->held.insert("play");
    auto playing = controller->play();
    settle();
    runOnClock(controller->dispose());
    EXPECT_FALSE(player->disposed());
    advance(5s);  // the play command timed out meanwhile: the player still waits for libmpv
    EXPECT_FALSE(player->disposed());
    player->answer("play");
    settle();
    EXPECT_TRUE(player->disposed());
    runOnClock(playing);
}

TEST_F(WindowsHlsDispose, NothingIsPublishedAfterDispose) {
    openReady();
    int published = 0;
    QObject::connect(controller.get(), &WindowsHlsVideoController::valueChanged, [&] { ++published; });
    runOnClock(controller->dispose());
    player->reportSize(640, 360);
    player->reportPlaying(true);
    EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace quorvinel::test
