#include "core/async/task.h"
#include "core/channels/method_channel.h"
#include "games/wheel/daily_wheel_sound.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include "support/qt_printers.h"

namespace quorvinel {
namespace {

using namespace std::chrono_literals;
using test::runTask;

struct Call {
    QString method;
    QVariantMap arguments;
};

// A stand-in for the program's side that records every call and answers as
// the test says: at once, by throwing, or never.
class RecordingSoundHandler {
public:
    enum class Answer { Success, Fail, Never };

    RecordingSoundHandler() {
        MethodChannel::setHandler(DailyWheelSound::kChannel,
                                  [this](const QString& method, const QVariant& arguments) -> Task<QVariant> {
                                      calls.append({method, arguments.toMap()});
                                      if (answer == Answer::Fail) {
                                          throw MethodChannelError(QStringLiteral("daily_wheel_sfx_invalid_asset"),
                                                                   QStringLiteral("Only bundled assets/sounds files may be played"));
                                      }
                                      if (answer == Answer::Never) {
                                          pending.append(Completer<QVariant>());
                                          co_return co_await pending.last().task();
                                      }
                                      co_return QVariant();
                                  });
        SystemAlertSound::setPlayerForTesting([this] { ++alerts; });
        DailyWheelSound::resetForTesting();
    }
    ~RecordingSoundHandler() {
        MethodChannel::removeHandler(DailyWheelSound::kChannel);
        SystemAlertSound::setPlayerForTesting(nullptr);
        DailyWheelSound::resetForTesting();
    }

    Answer answer = Answer::Success;
    QList<Call> calls;
    int alerts = 0;
    QList<Completer<QVariant>> pending;  // one per unanswered call
};

TEST(DailyWheelSound, TickSendsItsArgumentsAndKeepsOneCallInFlight) {
    test::FakeClock clock;
    RecordingSoundHandler handler;
    handler.answer = RecordingSoundHandler::Answer::Never;
    Task<void> first = DailyWheelSound::playTick();
    Task<void> second = DailyWheelSound::playTick();
    EXPECT_TRUE(second.isReady()) << "dropped at once";
    ASSERT_EQ(handler.calls.size(), 1);
    const QVariantMap& args = handler.calls[0].arguments;
    EXPECT_EQ(handler.calls[0].method, "playTick");
    EXPECT_EQ(args.keys(), (QStringList{"asset", "deadlineEpochMicroseconds", "volume"}));
    EXPECT_EQ(args.value("asset").toString(), "assets/sounds/daily_wheel_spin_tick.wav");
    EXPECT_DOUBLE_EQ(args.value("volume").toDouble(), 0.62);
    EXPECT_EQ(args.value("deadlineEpochMicroseconds").typeId(), QMetaType::LongLong);
    EXPECT_EQ(args.value("deadlineEpochMicroseconds").toLongLong(), clock::nowMicros() + 32000);

    // A call that never answers frees the ticks after its limit.
    clock.advance(249ms);
    EXPECT_TRUE(DailyWheelSound::tickInFlight());
    clock.advance(1ms);
    runTask(first);
    EXPECT_FALSE(DailyWheelSound::tickInFlight());
    Task<void> third = DailyWheelSound::playTick();
    EXPECT_EQ(handler.calls.size(), 2);
    // The late answer of the first call does not free the running one.
    handler.pending[0].complete(QVariant());
    EXPECT_TRUE(DailyWheelSound::tickInFlight());
    clock.advance(250ms);
    runTask(third);
}

TEST(DailyWheelSound, FailuresNeverReachTheCaller) {
    RecordingSoundHandler handler;
    handler.answer = RecordingSoundHandler::Answer::Fail;
    runTask(DailyWheelSound::playTick());
    runTask(DailyWheelSound::playTick());
    EXPECT_EQ(handler.calls.size(), 2) << "a failed tick leaves the next one free";
    runTask(DailyWheelSound::stopAll());
    EXPECT_EQ(handler.alerts, 0) << "ticks and stops fail silently";

    runTask(DailyWheelSound::playAsset(QStringLiteral("sounds/x.mp3"), 0.5));
    EXPECT_EQ(handler.alerts, 1) << "a result sound that fails gives the system alert";

    MethodChannel::removeHandler(DailyWheelSound::kChannel);
    runTask(DailyWheelSound::playTick());
    EXPECT_FALSE(DailyWheelSound::tickInFlight()) << "no handler: the next call tries again";
    runTask(DailyWheelSound::stopAll());
    runTask(DailyWheelSound::playAsset(QStringLiteral("assets/sounds/daily_wheel_xp_win.mp3"), 1));
    EXPECT_EQ(handler.alerts, 2);
}

TEST(DailyWheelSound, ResultSoundPathAndVolume) {
    RecordingSoundHandler handler;
    struct Case {
        double volume;
        double sent;
    };
    const Case cases[] = {{1.7, 1.0}, {-0.2, 0.0}, {0.4, 0.4}, {std::nan(""), 0.0},
                          {std::numeric_limits<double>::infinity(), 1.0},
                          {-std::numeric_limits<double>::infinity(), 0.0}};
    for (const Case& c : cases) {
        handler.calls.clear();
        runTask(DailyWheelSound::playAsset(QStringLiteral("  assets/sounds/daily_wheel_xp_win.mp3 "), c.volume));
        ASSERT_EQ(handler.calls.size(), 1);
        EXPECT_EQ(handler.calls[0].method, "playAsset");
        EXPECT_EQ(handler.calls[0].arguments.value("asset").toString(), "assets/sounds/daily_wheel_xp_win.mp3");
        EXPECT_DOUBLE_EQ(handler.calls[0].arguments.value("volume").toDouble(), c.sent) << c.volume;
    }
    handler.calls.clear();
    runTask(DailyWheelSound::playAsset(QStringLiteral("   "), 1));
    EXPECT_TRUE(handler.calls.isEmpty());
    EXPECT_EQ(handler.alerts, 0);
    runTask(DailyWheelSound::stopAll());
    ASSERT_EQ(handler.calls.size(), 1);
    EXPECT_EQ(handler.calls[0].method, "stopAll");
}

}  // namespace
}  // namespace quorvinel
