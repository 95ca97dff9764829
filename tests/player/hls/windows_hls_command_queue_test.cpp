#include "player/hls/windows_hls_command_queue.h"

#include "core/enums/app_enums.h"

#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

using namespace std::chrono_literals;
using quorvinel::Completer;
using quorvinel::Task;
using quorvinel::player::hls::WindowsHlsCommandQueue;
using quorvinel::player::hls::WindowsHlsCommandRunResult;

namespace quorvinel::test {
namespace {

QString errorOf(const Task<WindowsHlsCommandRunResult>& task) {
    EXPECT_TRUE(task.isReady());
    try {
        task.result();
    } catch (const AppException& e) {
        return e.textForm();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<completed>");
}

class WindowsHlsCommandQueueTest : public ::testing::Test {
protected:
    WindowsHlsCommandQueue::Action held(Completer<void> c) {
        return [c] { return c.task(); };
    }
    static WindowsHlsCommandQueue::Action instant() {
        return [] { return Task<void>::ready(); };
    }
    FakeClock clock;
    WindowsHlsCommandQueue queue;
};

TEST_F(WindowsHlsCommandQueueTest, OneCommandAtATime) {
    Completer<void> open;
    auto first = queue.run(held(open), "open", false, 5s);
    EXPECT_TRUE(queue.hasCommandInFlight());
    auto busy = queue.run(instant(), "volume", true, 1200ms);
    ASSERT_TRUE(busy.isReady());
    EXPECT_EQ(busy.result(), WindowsHlsCommandRunResult::Busy);
    // The app's one declaration: "completed, busy", with its text forms.
    EXPECT_EQ(enums::enumTextForm(busy.result()), "WindowsHlsCommandRunResult.busy");
    EXPECT_EQ(enums::enumIndex(busy.result()), 1);
    EXPECT_EQ(errorOf(queue.run(instant(), "seek", false, 1800ms)),
              "Exception: Windows HLS backend is still processing another command.");
    open.complete();
    ASSERT_TRUE(first.isReady());
    EXPECT_EQ(first.result(), WindowsHlsCommandRunResult::Completed);
    EXPECT_FALSE(queue.hasCommandInFlight());
    EXPECT_EQ(queue.run(instant(), "seek", false, 1800ms).result(), WindowsHlsCommandRunResult::Completed);
}

TEST_F(WindowsHlsCommandQueueTest, ATimeOutDownsTheQueueUntilLibmpvAnswersLate) {
    Completer<void> pause;
    auto run = queue.run(held(pause), "pause", true, 1200ms);
    clock.advance(1199ms);
    EXPECT_FALSE(run.isReady());
    clock.advance(1ms);
    EXPECT_EQ(errorOf(run), "TimeoutException: Windows HLS command \"pause\" did not finish in time.");
    EXPECT_FALSE(queue.isAvailable());
    EXPECT_TRUE(queue.hasCommandInFlight());  // libmpv still owes the answer
    EXPECT_EQ(errorOf(queue.run(instant(), "play", true, 1200ms)),
              "Exception: Windows HLS backend is unavailable after pause failed.");
    int revived = 0;
    queue.setOnRevived([&revived] { ++revived; });
    pause.complete();  // late, not lost
    EXPECT_EQ(revived, 1);
    EXPECT_TRUE(queue.isAvailable());
    EXPECT_FALSE(queue.hasCommandInFlight());
    EXPECT_EQ(queue.run(instant(), "play", true, 1200ms).result(), WindowsHlsCommandRunResult::Completed);
}

TEST_F(WindowsHlsCommandQueueTest, ALateAnswerAfterDisposeRevivesNothing) {
    Completer<void> seek;
    auto run = queue.run(held(seek), "seek", false, 1800ms);
    clock.advance(1800ms);
    EXPECT_EQ(errorOf(run), "TimeoutException: Windows HLS command \"seek\" did not finish in time.");
    queue.dispose();  // keeps the first name
    seek.complete();
    EXPECT_FALSE(queue.isAvailable());
    EXPECT_EQ(errorOf(queue.run(instant(), "play", true, 1200ms)),
              "Exception: Windows HLS backend is unavailable after seek failed.");
}

TEST_F(WindowsHlsCommandQueueTest, DisposeCancelsTheCommandInFlight) {
    Completer<void> open;
    auto run = queue.run(held(open), "open", false, 18s);
    queue.dispose();
    EXPECT_FALSE(run.isReady());  // the answer is still awaited
    open.complete();
    EXPECT_EQ(errorOf(run), "Exception: Windows HLS command \"open\" was cancelled.");
    EXPECT_EQ(errorOf(queue.run(instant(), "seek", false, 1800ms)),
              "Exception: Windows HLS backend is unavailable after player disposal failed.");
}

TEST_F(WindowsHlsCommandQueueTest, ACommandErrorPassesOnAndKeepsTheQueue) {
    auto failing = queue.run([] { return Task<void>::fromError(std::make_exception_ptr(MessageException("refused"))); },
                             "rate", true, 1200ms);
    EXPECT_EQ(errorOf(failing), "Exception: refused");
    EXPECT_TRUE(queue.isAvailable());
    auto throwing = queue.run([]() -> Task<void> { throw MessageException("thrown"); }, "rate", true, 1200ms);
    EXPECT_EQ(errorOf(throwing), "Exception: thrown");
    EXPECT_FALSE(queue.hasCommandInFlight());
}

}  // namespace
}  // namespace quorvinel::test
