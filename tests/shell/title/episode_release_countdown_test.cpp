#include "core/ui/hidden_painter_check.h"
#include "shell/title/release_countdown.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvinel {
namespace {

using namespace std::chrono_literals;

TEST(EpisodeReleaseCountdownTest, TicksEverySecondAndStopsAtZero) {
    test::FakeClock clock;
    AnimeReleaseCountdownState state;
    state.setTarget(clock::localNow().addMSecs(2500));
    EXPECT_EQ(state.remainingSeconds(), 2);
    EXPECT_TRUE(state.ticking());
    clock.advance(1000ms);
    EXPECT_EQ(state.remainingSeconds(), 1);  // 1.5 s
    clock.advance(1000ms);
    EXPECT_EQ(state.remainingSeconds(), 0);  // 0.5 s, not yet late
    EXPECT_FALSE(state.late());
    EXPECT_TRUE(state.ticking());
    clock.advance(1000ms);
    EXPECT_TRUE(state.late());
    EXPECT_FALSE(state.ticking()) << "no timer once expired";
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(EpisodeReleaseCountdownTest, PastOrMissingTimesShowTheFinishedState) {
    test::FakeClock clock;
    const QDateTime targets[] = {clock::localNow().addSecs(-30), QDateTime(), QDateTime::fromMSecsSinceEpoch(0)};
    for (const QDateTime& target : targets) {
        AnimeReleaseCountdownState state;
        state.setTarget(target);
        EXPECT_TRUE(state.late()) << target.toString().toStdString();
        EXPECT_EQ(state.remainingSeconds(), 0) << "never a negative count";
        EXPECT_FALSE(state.ticking());
    }
}

TEST(EpisodeReleaseCountdownTest, RestartsOnlyWhenTheReleaseTimeChanges) {
    test::FakeClock clock;
    auto state = std::make_unique<AnimeReleaseCountdownState>();
    const QDateTime target = clock::localNow().addSecs(10);
    state->setTarget(target);
    clock.advance(400ms);
    int restarts = 0;
    QObject::connect(state.get(), &AnimeReleaseCountdownState::targetChanged, [&] { ++restarts; });
    state->setTarget(target);  // the same release, e.g. another episode label
    EXPECT_EQ(restarts, 0);
    clock.advance(600ms);
    EXPECT_EQ(state->remainingSeconds(), 9) << "the running timer kept its phase";

    state->setTarget(target.toUTC());  // the same instant in another form
    EXPECT_EQ(restarts, 1);

    // A postponed release after the countdown expired ticks again.
    clock.advance(20s);
    ASSERT_TRUE(state->late());
    state->setTarget(clock::localNow().addSecs(60));
    EXPECT_TRUE(state->ticking());
    EXPECT_FALSE(state->late());

    state.reset();
    EXPECT_EQ(clock.pendingTimers(), 0) << "disposal cancels the timer";
}

QUORVINEL_HIDDEN_PAINTERS_TEST(HiddenCountdownRingPainter, CountdownRingPainter)

}  // namespace
}  // namespace quorvinel
