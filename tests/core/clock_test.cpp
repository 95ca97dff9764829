#include "core/async/clock.h"
#include "core/async/zone.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QObject>

using namespace std::chrono_literals;
using quorvinel::Clock;
using quorvinel::PeriodicTimer;
using quorvinel::Task;
using quorvinel::Zone;
using quorvinel::ZoneKey;
using quorvinel::test::FakeClock;

namespace {

const ZoneKey<int> kTag{"clock_test_tag"};

int currentTag() {
    const int* tag = Zone::lookup(kTag);
    return tag ? *tag : 0;
}

}  // namespace

TEST(ClockTest, FakeClockFiresDueTimersInTimeOrderAtTheirTime) {
    FakeClock fake(QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(&Clock::current(), &fake);
    QStringList fired;
    auto stamp = [&](const char* name) {
        fired << QStringLiteral("%1@%2").arg(name).arg(quorvinel::clock::localNow().toString("HH:mm:ss.zzz"));
    };
    quorvinel::clock::singleShot(300ms, nullptr, [&] { stamp("c"); });
    quorvinel::clock::singleShot(100ms, nullptr, [&] {
        stamp("a");
        // Started from a callback: still due within the same advance.
        quorvinel::clock::singleShot(50ms, nullptr, [&] { stamp("b"); });
    });
    auto* doomed = new QObject;
    quorvinel::clock::singleShot(120ms, doomed, [&] { stamp("never"); });
    delete doomed;

    fake.advance(99ms);
    EXPECT_TRUE(fired.isEmpty()) << "nothing before its time";
    fake.advance(1000ms);
    EXPECT_EQ(fired, QStringList({"a@23:59:59.100", "b@23:59:59.150", "c@23:59:59.300"}));
    EXPECT_EQ(quorvinel::clock::localNow().toString("HH:mm:ss.zzz"), "00:00:00.099") << "the date rolls over";
    EXPECT_EQ(fake.pendingTimers(), 0);
}

TEST(ClockTest, DelayAndTimeoutRunOnTheClock) {
    FakeClock fake;
    auto waited = quorvinel::clock::delay(900ms);
    fake.advance(899ms);
    EXPECT_FALSE(waited.isReady());
    fake.advance(1ms);
    EXPECT_TRUE(waited.isReady());

    quorvinel::Completer<int> never;
    auto timedOut = quorvinel::clock::withTimeout(never.task(), 20s, QStringLiteral("slow reply"));
    fake.advance(19999ms);
    EXPECT_FALSE(timedOut.isReady());
    fake.advance(1ms);
    ASSERT_TRUE(timedOut.isReady());
    EXPECT_THROW(timedOut.result(), quorvinel::TimeoutException);

    quorvinel::Completer<int> quick;
    auto answered = quorvinel::clock::withTimeout(quick.task(), 20s, QStringLiteral("quick reply"));
    quick.complete(7);
    EXPECT_EQ(answered.result(), 7);
    EXPECT_EQ(fake.pendingTimers(), 0) << "the timeout is stopped once the task has finished";
}

// Each tick of a periodic timer runs in the zone that was current at start(),
// whatever is current when time moves on.
TEST(ClockTest, PeriodicTimerKeepsItsZoneUntilStopped) {
    FakeClock fake;
    QList<int> ticks;
    PeriodicTimer timer;
    Zone::run(Zone::Spec().with(kTag, 7), [&] { timer.start(45s, [&] { ticks << currentTag(); }); });
    EXPECT_TRUE(timer.isActive());
    fake.advance(135s);
    EXPECT_EQ(ticks, QList<int>({7, 7, 7}));
    timer.stop();
    fake.advance(90s);
    EXPECT_EQ(ticks.size(), 3);
    {
        PeriodicTimer scoped;
        scoped.start(1s, [&] { ticks << -1; });
    }
    fake.advance(5s);
    EXPECT_EQ(ticks.size(), 3) << "a destroyed timer is stopped";
}

TEST(ClockTest, ZoneOfASingleShotAndFailuresGoToItsHandler) {
    FakeClock fake;
    int seen = 0;
    QString failure;
    auto tagged = Zone::Spec().with(kTag, 3).onError([&](std::exception_ptr e) { failure = Zone::describe(e).c_str(); });
    Zone::run(std::move(tagged), [&] {
        quorvinel::clock::singleShot(10ms, nullptr, [&] { seen = currentTag(); });
        quorvinel::clock::singleShot(20ms, nullptr, [] { throw quorvinel::StateException("tick failed"); });
    });
    fake.advance(20ms);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(failure, "Bad state: tick failed");
}

// Without a fake, the clock is the system's and its timers are Qt's.
TEST(ClockTest, SystemClockTimersRunOnTheEventLoop) {
    EXPECT_EQ(&Clock::current(), &Clock::system());
    auto waited = quorvinel::clock::delay(1ms);
    EXPECT_TRUE(quorvinel::test::spinUntil([&] { return waited.isReady(); }));
    int ticks = 0;
    PeriodicTimer timer;
    timer.start(1ms, [&] { ++ticks; });
    EXPECT_TRUE(quorvinel::test::spinUntil([&] { return ticks >= 3; }));
    timer.stop();
}
