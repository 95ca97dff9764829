#include "player/platform/platform_video_controller.h"

#include "core/errors.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <deque>

using namespace std::chrono_literals;

namespace quorvinel::player {
namespace {

using test::FakeClock;
using test::runTask;

// A platform player whose commands answer as the test scripts them: at
// once by default, or from a queue of answers (a pending completer, a
// failure). Pause and play move isPlaying; a seek moves the position to
// the target plus `seekOffset`.
class FakePlayer : public PlatformVideoPlayer {
public:
    PlayerValue state;
    QStringList calls;
    std::deque<std::function<Task<void>()>> seekAnswers;
    std::function<Task<void>()> playAnswer;
    Micros seekOffset{0};
    bool playClearsBuffering = true;
    bool disposed = false;

    FakePlayer() {
        state.isInitialized = true;
        state.duration = 100s;
    }
    PlayerValue value() const override { return state; }
    Task<void> initialize() override { return Task<void>::ready(); }
    Task<void> play() override {
        calls << "play";
        state.isPlaying = true;
        if (playClearsBuffering) state.isBuffering = false;
        emit valueChanged();
        return playAnswer ? playAnswer() : Task<void>::ready();
    }
    Task<void> pause() override {
        calls << "pause";
        state.isPlaying = false;
        emit valueChanged();
        return Task<void>::ready();
    }
    Task<void> seekTo(Micros position) override {
        calls << QStringLiteral("seek %1").arg(std::chrono::duration_cast<std::chrono::milliseconds>(position).count());
        std::function<Task<void>()> answer;
        if (!seekAnswers.empty()) {
            answer = std::move(seekAnswers.front());
            seekAnswers.pop_front();
        }
        state.position = position + seekOffset;
        emit valueChanged();
        return answer ? answer() : Task<void>::ready();
    }
    Task<void> setVolume(double volume) override {
        calls << QStringLiteral("volume %1").arg(volume);
        return Task<void>::ready();
    }
    Task<void> setPlaybackSpeed(double speed) override {
        calls << QStringLiteral("speed %1").arg(speed);
        if (speed <= 0) return Task<void>::fromError(std::make_exception_ptr(PreconditionError("speed")));
        return Task<void>::ready();
    }
    Task<void> setLooping(bool) override { return Task<void>::ready(); }
    Task<void> dispose() override {
        calls << "dispose";
        disposed = true;
        return Task<void>::ready();
    }
    void update(const std::function<void(PlayerValue&)>& change) {
        change(state);
        emit valueChanged();
    }
};

std::function<Task<void>()> failing() {
    return [] { return Task<void>::fromError(std::make_exception_ptr(MessageException("seek failed"))); };
}

// A seek that never answers; `hold` keeps its completer alive.
std::function<Task<void>()> pending(std::shared_ptr<Completer<void>>& hold) {
    hold = std::make_shared<Completer<void>>();
    return [hold] { return hold->task(); };
}

class PlatformVideoControllerTest : public ::testing::Test {
protected:
    void make(bool hls = false, bool playing = true) {
        auto fake = std::make_unique<FakePlayer>();
        fake->state.isPlaying = playing;
        player = fake.get();
        controller = std::make_unique<PlatformVideoController>(std::move(fake), hls);
    }
    QStringList takeCalls() { return std::exchange(player->calls, {}); }

    FakeClock clock;
    FakePlayer* player = nullptr;
    std::unique_ptr<PlatformVideoController> controller;
};

TEST_F(PlatformVideoControllerTest, PlainSeekPausesSeeksAndResumesOnTheTimeline) {
    make();
    Task<void> seek = controller->seekTo(30s);
    EXPECT_EQ(takeCalls(), QStringList{"pause"});
    clock.advance(59ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"seek 30000"});
    clock.advance(79ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"play"});
    EXPECT_TRUE(seek.isReady());
    clock.advance(1s);
    EXPECT_TRUE(takeCalls().isEmpty()) << "playing again: the second check starts nothing";
    EXPECT_FALSE(controller->isSeeking());
}

TEST_F(PlatformVideoControllerTest, APauseDuringTheSeekPreventsTheRestart) {
    make();
    std::shared_ptr<Completer<void>> hold;
    player->seekAnswers.push_back(pending(hold));
    controller->seekTo(30s);
    clock.advance(60ms);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 30000"}));
    controller->pause();
    hold->complete();
    clock.advance(2s);
    EXPECT_EQ(takeCalls(), QStringList{"pause"});
}

TEST_F(PlatformVideoControllerTest, PausedSourceSeeksWithoutPauseOrResume) {
    make(false, false);
    controller->seekTo(10s);
    clock.advance(2s);
    EXPECT_EQ(takeCalls(), QStringList{"seek 10000"});
}

TEST_F(PlatformVideoControllerTest, AFailedSeekIsRetriedOnceAfter180Ms) {
    make();
    player->seekAnswers = {failing()};
    controller->seekTo(30s);
    clock.advance(60ms);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 30000"}));
    clock.advance(179ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"seek 30000"});
    clock.advance(80ms);
    EXPECT_EQ(takeCalls(), QStringList{"play"});

    // Both failing: the worker resumes, rests 180 ms and ends.
    player->seekAnswers = {failing(), failing()};
    Task<void> seek = controller->seekTo(40s);
    clock.advance(2s);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 40000", "seek 40000", "play"}));
    EXPECT_TRUE(seek.isReady());
    EXPECT_NO_THROW(seek.result()) << "seek errors never reach the caller";
}

TEST_F(PlatformVideoControllerTest, ASeekThatTimesOutIsNotRetriedAndANewerTargetFollows) {
    make();
    std::shared_ptr<Completer<void>> hold;
    player->seekAnswers.push_back(pending(hold));
    Task<void> seek = controller->seekTo(30s);
    clock.advance(60ms);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 30000"}));
    clock.advance(7999ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);  // 8 s: timed out, resumed 80 ms later
    clock.advance(80ms);
    EXPECT_EQ(takeCalls(), QStringList{"play"});
    clock.advance(180ms);
    EXPECT_TRUE(seek.isReady());
    EXPECT_TRUE(takeCalls().isEmpty());

    // A target that came in while the seek hung is taken after the rest.
    player->seekAnswers.push_back(pending(hold));
    controller->seekTo(50s);
    clock.advance(60ms);
    controller->seekTo(70s);
    clock.advance(8080ms);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 50000", "play"}));
    clock.advance(179ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"pause"});
    clock.advance(60ms);
    EXPECT_EQ(takeCalls(), QStringList{"seek 70000"});
}

TEST_F(PlatformVideoControllerTest, StillBufferingAfterTheSeekRequestsPlayTwice) {
    make();
    player->playClearsBuffering = false;
    player->update([](PlayerValue& v) { v.isBuffering = true; });
    controller->seekTo(30s);
    clock.advance(140ms);
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 30000", "play"}));
    clock.advance(359ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"play"});
    clock.advance(5s);
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(PlatformVideoControllerTest, QuickSeeksWhileOneRunsEndAtTheLastTarget) {
    make(false, false);
    std::shared_ptr<Completer<void>> hold;
    player->seekAnswers.push_back(pending(hold));
    Task<void> first = controller->seekTo(10s);
    Task<void> second = controller->seekTo(20s);
    Task<void> third = controller->seekTo(30s);
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(third.isReady());
    EXPECT_FALSE(first.isReady());
    hold->complete();
    EXPECT_TRUE(first.isReady());
    EXPECT_EQ(takeCalls(), (QStringList{"seek 10000", "seek 30000"}));
    EXPECT_EQ(player->state.position, 30s);
}

TEST_F(PlatformVideoControllerTest, TargetsAreClampedOnThePlayersDuration) {
    make(false, false);
    const std::tuple<Micros, Micros, qint64> cases[] = {
        {100s, -5s, 0},        {100s, 100s, 96800}, {100s, 150s, 96800},
        {100s, 98s, 98000},    {0s, 500s, 500000},  {2s, 3s, 0},
    };
    for (const auto& [duration, target, expected] : cases) {
        player->state.duration = duration;
        controller->seekTo(target);
        EXPECT_EQ(takeCalls(), QStringList{QStringLiteral("seek %1").arg(expected)}) << target.count();
    }
}

TEST_F(PlatformVideoControllerTest, HlsSeekRetriesWithAPauseWhenTheFirstLandsFarAway) {
    make(true);
    player->seekOffset = 6s;
    controller->seekTo(30s);
    EXPECT_EQ(takeCalls(), QStringList{"seek 30000"}) << "the first attempt does not pause";
    player->seekOffset = 0s;
    clock.advance(530ms);  // resume check at 80 ms, landing check 450 ms later: 6 s away
    clock.advance(159ms);
    EXPECT_TRUE(takeCalls().isEmpty());
    clock.advance(1ms);
    EXPECT_EQ(takeCalls(), QStringList{"pause"});
    clock.advance(90ms);
    EXPECT_EQ(takeCalls(), QStringList{"seek 30000"});
    clock.advance(80ms);
    EXPECT_EQ(takeCalls(), QStringList{"play"});
    clock.advance(450ms + 280ms + 1s);
    EXPECT_TRUE(takeCalls().isEmpty()) << "landed within 4 s: no more attempts";
    EXPECT_FALSE(controller->isSeeking());
}

TEST_F(PlatformVideoControllerTest, HlsSeekTimeOutEndsTheSeekAndStillResumes) {
    make(true);
    std::shared_ptr<Completer<void>> hold;
    player->seekAnswers.push_back(pending(hold));
    // A paused player: the resume restarts nothing, the landing check is moot.
    controller->pause();
    takeCalls();
    Task<void> seek = controller->seekTo(30s);
    clock.advance(8s);
    clock.advance(180ms);
    EXPECT_TRUE(seek.isReady());
    EXPECT_EQ(takeCalls(), QStringList{"seek 30000"}) << "a time-out is not retried with a pause";
}

TEST_F(PlatformVideoControllerTest, DisposingDuringASeekStopsTheWorkerWithoutResume) {
    make();
    std::shared_ptr<Completer<void>> hold;
    player->seekAnswers.push_back(pending(hold));
    Task<void> seek = controller->seekTo(30s);
    clock.advance(60ms);
    controller->seekTo(60s);
    Task<void> disposal = controller->dispose();
    EXPECT_TRUE(disposal.isReady());
    hold->complete();
    clock.advance(10s);
    EXPECT_TRUE(seek.isReady());
    EXPECT_EQ(takeCalls(), (QStringList{"pause", "seek 30000", "dispose"}));
    EXPECT_TRUE(controller->dispose().isReady());
    EXPECT_EQ(takeCalls(), QStringList{}) << "disposal happens once";
}

TEST_F(PlatformVideoControllerTest, IsToldApartByItsKindAndHlsBackedOnlyForHls) {
    make(false);
    EXPECT_EQ(controller->kind(), quorvinel::player::VideoControllerKind::Platform);
    EXPECT_FALSE(quorvinel::player::isHlsBackedController(controller.get()));
    make(true);
    EXPECT_TRUE(quorvinel::player::isHlsBackedController(controller.get()));
}

TEST_F(PlatformVideoControllerTest, CommandsPassThroughAndStopAfterDispose) {
    make(false, false);
    runTask(controller->setVolume(1.5));
    runTask(controller->setPlaybackSpeed(1.25));
    EXPECT_THROW(runTask(controller->setPlaybackSpeed(0)), PreconditionError);
    player->playAnswer = [] { return Task<void>::fromError(std::make_exception_ptr(MessageException("no"))); };
    EXPECT_THROW(runTask(controller->play()), MessageException);
    EXPECT_EQ(takeCalls(), (QStringList{"volume 1.5", "speed 1.25", "speed 0", "play"}));
    EXPECT_EQ(controller->platformVideoView(), player);
    EXPECT_FALSE(controller->isHlsStream());

    runTask(controller->dispose());
    takeCalls();
    runTask(controller->play());
    runTask(controller->pause());
    runTask(controller->seekTo(5s));
    runTask(controller->setVolume(0.5));
    clock.advance(1s);
    EXPECT_TRUE(takeCalls().isEmpty());
}

TEST_F(PlatformVideoControllerTest, ValueIsLiveAndPublicationIsThrottled) {
    make();
    int published = 0;
    QObject::connect(controller.get(), &EpisodeVideoController::valueChanged, [&] { ++published; });
    EXPECT_TRUE(controller->publishedValue().isInitialized) << "starts with the player's value";
    player->update([](PlayerValue& v) { v.position = 100ms; });
    EXPECT_EQ(published, 0) << "same 250 ms bucket";
    player->update([](PlayerValue& v) { v.position = 300ms; });
    EXPECT_EQ(published, 1) << "nothing published before: the bucket changed";
    clock.advance(100ms);
    player->update([](PlayerValue& v) { v.position = 400ms; });
    EXPECT_EQ(published, 1) << "100 ms after a publication";
    EXPECT_EQ(controller->value().position, 400ms) << "value() is never throttled";
    clock.advance(150ms);
    player->update([](PlayerValue& v) { v.position = 550ms; });
    EXPECT_EQ(published, 2);
    clock.advance(10ms);
    player->update([](PlayerValue& v) { v.isBuffering = true; });
    EXPECT_EQ(published, 3) << "a buffering change publishes at once";

    runTask(controller->dispose());
    clock.advance(1s);
    player->update([](PlayerValue& v) { v.position = 5s; v.isBuffering = false; });
    EXPECT_EQ(published, 3);
}

}  // namespace
}  // namespace quorvinel::player
