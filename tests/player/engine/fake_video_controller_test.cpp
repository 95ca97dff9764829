#include "support/fake_video_controller.h"

#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using quorvinel::player::isHlsBackedController;
using quorvinel::player::Micros;
using quorvinel::player::PlayerValue;
using quorvinel::player::VideoControllerKind;
using quorvinel::test::FakeClock;
using quorvinel::test::FakeVideoController;
using quorvinel::test::failureMessage;
using Op = FakeVideoController::Op;

TEST(FakeVideoControllerTest, OperationsAreLoggedWithClockTimeAndChangeTheValue) {
    FakeClock clock;
    FakeVideoController controller;
    controller.publishNow(FakeVideoController::readyValue());
    int published = 0;
    QObject::connect(&controller, &FakeVideoController::valueChanged, [&] { ++published; });

    (void)controller.play();
    clock.advance(120ms);
    (void)controller.seekTo(90s);
    clock.advance(30ms);
    (void)controller.setVolume(0.25);
    (void)controller.setPlaybackSpeed(1.5);
    (void)controller.pause();

    const PlayerValue v = controller.value();
    EXPECT_FALSE(v.isPlaying);
    EXPECT_EQ(v.position, Micros(90s));
    EXPECT_DOUBLE_EQ(v.volume, 0.25);
    EXPECT_DOUBLE_EQ(v.playbackSpeed, 1.5);
    EXPECT_EQ(controller.publishedValue(), v);
    EXPECT_EQ(published, 5);

    ASSERT_EQ(controller.commands().size(), 5u);
    EXPECT_EQ(controller.commands()[0].op, Op::Play);
    EXPECT_EQ(controller.commands()[0].at, 0ms);
    EXPECT_EQ(controller.commands()[1].at, 120ms);
    EXPECT_EQ(controller.commands()[1].argument.toLongLong(), Micros(90s).count());
    EXPECT_EQ(controller.commands()[2].at, 150ms);
    EXPECT_EQ(controller.count(Op::SetVolume), 1);
}

TEST(FakeVideoControllerTest, ScriptedValuesGoThroughTheThrottleUnlessPublishedNow) {
    FakeClock clock;
    FakeVideoController controller;
    PlayerValue v = FakeVideoController::readyValue();
    v.isPlaying = true;
    EXPECT_TRUE(controller.setValue(v));
    v.position = 100ms;  // a small move within 250 ms is held back
    EXPECT_FALSE(controller.setValue(v));
    EXPECT_EQ(controller.value().position, Micros(100ms));
    EXPECT_EQ(controller.publishedValue().position, Micros(0));
    controller.setError(QStringLiteral("boom"));
    EXPECT_EQ(controller.publishedValue().errorText(), QStringLiteral("boom"));
    EXPECT_EQ(controller.publishedValue().position, Micros(100ms));
}

TEST(FakeVideoControllerTest, FailuresOnDemand) {
    FakeVideoController controller;
    controller.publishNow(FakeVideoController::readyValue());
    controller.failNext(Op::Play, QStringLiteral("first"));
    EXPECT_EQ(failureMessage(controller.play()), QStringLiteral("first"));
    EXPECT_FALSE(controller.value().isPlaying);
    quorvinel::test::runTask(controller.play());
    EXPECT_TRUE(controller.value().isPlaying);

    controller.failAlways(Op::SeekTo, QStringLiteral("no seek"));
    EXPECT_EQ(failureMessage(controller.seekTo(5s)), QStringLiteral("no seek"));
    EXPECT_EQ(failureMessage(controller.seekTo(6s)), QStringLiteral("no seek"));
    EXPECT_EQ(controller.value().position, Micros(0));
    controller.clearFailures();
    quorvinel::test::runTask(controller.seekTo(6s));
    EXPECT_EQ(controller.value().position, Micros(6s));
    EXPECT_EQ(controller.count(Op::SeekTo), 3);
}

TEST(FakeVideoControllerTest, HungCallsFinishOrFailWhenTheTestSays) {
    FakeVideoController controller;
    controller.publishNow(FakeVideoController::readyValue());
    controller.hang(Op::SeekTo);
    auto first = controller.seekTo(10s);
    auto second = controller.seekTo(20s);
    EXPECT_FALSE(first.isReady());
    EXPECT_EQ(controller.hungCount(Op::SeekTo), 2);
    EXPECT_EQ(controller.value().position, Micros(0));
    controller.releaseHung(Op::SeekTo);
    EXPECT_TRUE(first.isReady() && !first.hasError());
    EXPECT_EQ(controller.value().position, Micros(20s));

    controller.hang(Op::Pause);
    auto pause = controller.pause();
    controller.failHung(Op::Pause, QStringLiteral("stuck"));
    EXPECT_EQ(failureMessage(pause), QStringLiteral("stuck"));
    (void)second;
}

TEST(FakeVideoControllerTest, DisposeStopsPublishingAndAnswersAtOnce) {
    FakeVideoController controller;
    controller.publishNow(FakeVideoController::readyValue());
    controller.hang(Op::Play);
    quorvinel::test::runTask(controller.dispose());
    EXPECT_TRUE(controller.isDisposed());
    int published = 0;
    QObject::connect(&controller, &FakeVideoController::valueChanged, [&] { ++published; });
    auto play = controller.play();
    EXPECT_TRUE(play.isReady() && !play.hasError());
    controller.setPosition(5s);
    EXPECT_EQ(published, 0);
    EXPECT_EQ(controller.count(Op::Play), 1);
}

TEST(FakeVideoControllerTest, KindAndHlsFlagDecideHlsBacking) {
    struct Case {
        VideoControllerKind kind;
        bool hls;
        bool backed;
    };
    const Case cases[] = {
        {VideoControllerKind::WindowsHls, false, true},
        {VideoControllerKind::Platform, true, true},
        {VideoControllerKind::Platform, false, false},
        {VideoControllerKind::Other, false, false},
    };
    for (const Case& c : cases) {
        FakeVideoController controller;
        controller.setKind(c.kind);
        controller.setHlsStream(c.hls);
        EXPECT_EQ(controller.kind(), c.kind);
        EXPECT_EQ(isHlsBackedController(&controller), c.backed) << int(c.kind) << c.hls;
    }
    EXPECT_FALSE(isHlsBackedController(nullptr));
}
