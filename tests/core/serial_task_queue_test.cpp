#include "core/async/serial_task_queue.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace quorvinel {
namespace {

TEST(SerialTaskQueueTest, TasksRunOneAfterAnotherInTheOrderHandedIn) {
    SerialTaskQueue queue;
    QStringList log;
    Completer<int> first;
    Completer<int> second;
    Task<int> a = queue.run([&]() -> Task<int> {
        log << "start 1";
        const int value = co_await first.task();
        log << "end 1";
        co_return value;
    });
    Task<int> b = queue.run([&]() -> Task<int> {
        log << "start 2";
        const int value = co_await second.task();
        log << "end 2";
        co_return value;
    });
    Task<int> c = queue.run([&]() -> Task<int> {
        log << "start 3";
        co_return 3;
    });
    EXPECT_FALSE(queue.isIdle());
    ASSERT_TRUE(test::spinUntil([&] { return log.size() == 1; }));
    // The second is ready to finish before the first: it still waits.
    second.complete(2);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList{"start 1"});
    first.complete(1);
    EXPECT_EQ(test::runTask(c), 3);
    EXPECT_EQ(log, (QStringList{"start 1", "end 1", "start 2", "end 2", "start 3"}));
    EXPECT_EQ(a.result(), 1);
    EXPECT_EQ(b.result(), 2);
    EXPECT_TRUE(queue.isIdle());
}

TEST(SerialTaskQueueTest, AFailureReachesOnlyItsOwnCaller) {
    SerialTaskQueue queue;
    Task<int> failing = queue.run([]() -> Task<int> {
        co_await async::yieldToLoop();
        throw MessageException(QStringLiteral("boom"));
    });
    Task<void> throwsAtOnce = queue.run([]() -> Task<void> { throw MessageException(QStringLiteral("at once")); });
    Task<QString> after = queue.run([]() -> Task<QString> { co_return QStringLiteral("fine"); });
    EXPECT_EQ(test::failureMessage(failing), "boom");
    EXPECT_EQ(test::failureMessage(throwsAtOnce), "at once");
    EXPECT_EQ(test::runTask(after), "fine");
}

TEST(SerialTaskQueueTest, AnIdleQueueStartsTheTaskAfterRunHasReturned) {
    SerialTaskQueue queue;
    bool started = false;
    Task<void> task = queue.run([&]() -> Task<void> {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started) << "never inside run()";
    test::runTask(task);
    EXPECT_TRUE(started);
    // Idle again: the same holds for the next one.
    started = false;
    Task<void> next = queue.run([&]() -> Task<void> {
        started = true;
        co_return;
    });
    EXPECT_FALSE(started);
    test::runTask(next);
    EXPECT_TRUE(started);
}

}  // namespace
}  // namespace quorvinel
