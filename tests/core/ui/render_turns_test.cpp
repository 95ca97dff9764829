// Windows drawing on render threads of their own take turns at their
// frames: one holder at a time, the holder's own frames never wait for
// themselves, and a turn always comes back, whichever way the frame ends.
#include "core/ui/render_turns.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace quorvinel {
namespace {

using test::spinUntil;
using namespace std::chrono_literals;

// As a render thread does: the window's signals go out on a thread of its own.
void onRenderThread(const std::function<void()>& step) {
    std::unique_ptr<QThread> thread(QThread::create(step));
    thread->start();
    thread->wait();
}

class RenderTurnsTest : public ::testing::Test {
protected:
    void TearDown() override {
        // No test leaves the turn taken for the next one.
        EXPECT_EQ(turns().holder(), nullptr);
    }
    static RenderTurns& turns() { return RenderTurns::instance(); }
    const int first_ = 0;
    const int second_ = 0;
};

TEST_F(RenderTurnsTest, OneHolderAtATime) {
    const void* a = &first_;
    const void* b = &second_;
    ASSERT_TRUE(turns().tryTake(a));
    EXPECT_TRUE(turns().tryTake(a)) << "the holder takes its own turn again";
    EXPECT_FALSE(turns().tryTake(b));
    turns().give(b);
    EXPECT_EQ(turns().holder(), a) << "only the holder gives it back";
    turns().give(a);
    EXPECT_TRUE(turns().tryTake(b));
    turns().give(b);
}

TEST_F(RenderTurnsTest, AWaitingThreadGetsTheTurnOnceItIsGiven) {
    const void* a = &first_;
    const void* b = &second_;
    ASSERT_TRUE(turns().tryTake(a));
    std::atomic<bool> took{false};
    std::unique_ptr<QThread> waiter(QThread::create([&] {
        turns().take(b);
        took = true;
        turns().give(b);
    }));
    waiter->start();
    ASSERT_TRUE(spinUntil([&] { return turns().waiting() == 1; }));
    EXPECT_FALSE(took);
    turns().give(a);
    ASSERT_TRUE(spinUntil([&] { return took.load(); }));
    waiter->wait();
    EXPECT_EQ(turns().waiting(), 0);
}

// A turn its holder never gives back (a grab nobody answered) holds the
// other windows up for a while, not for good: the interface thread may be
// waiting for one of them, and the holder's next frame for it.
TEST_F(RenderTurnsTest, ATurnNeverGivenBackIsTakenOverInTheEnd) {
    const void* a = &first_;
    const void* b = &second_;
    ASSERT_TRUE(turns().tryTake(a));
    std::atomic<bool> took{false};
    std::unique_ptr<QThread> waiter(QThread::create([&] {
        turns().take(b);
        took = true;
    }));
    waiter->start();
    ASSERT_TRUE(spinUntil([&] { return took.load(); }, 20s));
    waiter->wait();
    EXPECT_EQ(turns().holder(), b);
    turns().give(a);
    EXPECT_EQ(turns().holder(), b) << "the old holder gave back a turn no longer its own";
    turns().give(b);
}

// A followed window's frame holds the turn from its rendering until it ends,
// however it ends; a grab, which renders outside a frame, holds it until its
// grabber or the window's next frame gives it back.
TEST_F(RenderTurnsTest, AFollowedWindowHoldsTheTurnFromItsRenderingToItsEnd) {
    struct Step {
        const char* what;
        std::function<void(QQuickWindow&)> act;
        bool held;  // by the window, after the step
    };
    const auto begins = [](QQuickWindow& w) { onRenderThread([&] { emit w.beforeFrameBegin(); }); };
    const auto renders = [](QQuickWindow& w) { onRenderThread([&] { emit w.beforeRendering(); }); };
    const auto ends = [](QQuickWindow& w) { onRenderThread([&] { emit w.afterFrameEnd(); }); };
    const auto grabbed = [](QQuickWindow& w) { RenderTurns::instance().giveAfterGrab(&w); };
    const std::vector<std::pair<const char*, std::vector<Step>>> cases = {
        {"a frame", {{"begins", begins, false}, {"renders", renders, true}, {"ends", ends, false}}},
        {"a frame whose scene graph stops",
         {{"begins", begins, false},
          {"renders", renders, true},
          {"stops", [](QQuickWindow& w) { onRenderThread([&] { emit w.sceneGraphAboutToStop(); }); }, false}}},
        {"a frame whose scene graph goes",
         {{"begins", begins, false},
          {"renders", renders, true},
          {"goes", [](QQuickWindow& w) { onRenderThread([&] { emit w.sceneGraphInvalidated(); }); }, false}}},
        {"a grab", {{"renders", renders, true}, {"is in", grabbed, false}}},
        {"a grab left to the next frame",
         {{"renders", renders, true},
          {"next begins", begins, false},
          {"renders", renders, true},
          {"ends", ends, false}}},
        {"a frame begun before the grabber gives back",
         {{"grab renders", renders, true},
          {"next begins", begins, false},
          {"renders", renders, true},
          {"grab is in", grabbed, true},
          {"ends", ends, false}}},
        // Windows drawn on it draw one after another: it never waits.
        {"a frame on the interface thread",
         {{"begins", [](QQuickWindow& w) { emit w.beforeFrameBegin(); }, false},
          {"renders", [](QQuickWindow& w) { emit w.beforeRendering(); }, false},
          {"ends", [](QQuickWindow& w) { emit w.afterFrameEnd(); }, false}}},
    };
    for (const auto& [name, steps] : cases) {
        QQuickWindow window;
        turns().follow(&window);
        turns().follow(&window);  // once is enough
        EXPECT_TRUE(turns().follows(&window));
        for (const Step& step : steps) {
            step.act(window);
            EXPECT_EQ(turns().holder() == &window, step.held) << name << ": " << step.what;
            if (step.held) EXPECT_FALSE(turns().tryTake(&first_)) << name << ": " << step.what;
        }
        turns().give(&window);
    }
    auto window = std::make_unique<QQuickWindow>();
    const void* gone = window.get();
    turns().follow(window.get());
    onRenderThread([&] { emit window->beforeRendering(); });
    ASSERT_EQ(turns().holder(), gone);
    window.reset();
    EXPECT_EQ(turns().holder(), nullptr) << "a window destroyed in its frame";
    EXPECT_FALSE(turns().follows(nullptr));
}

}  // namespace
}  // namespace quorvinel
