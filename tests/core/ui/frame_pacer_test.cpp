// The frame pacer on a window drawn by Qt's render thread: a frame asked
// for while another is being drawn or presented waits without holding the
// interface thread and goes as soon as that frame is done, also while
// animators keep the render thread drawing, after a grab, when the window
// was hidden, and when the frame outlasts the watchdog's look; an expose of
// the window already drawn asks for a frame without waiting for it, a
// request let through before the held one goes takes its place, and the
// first exposed frame is drawn bare; another thread waits for a gap between
// frames.
#include "core/ui/frame_pacer.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace quorvinel {
namespace {

using test::spinUntil;

// Where in a frame the render thread is held: drawing the scene, or with the
// scene drawn and the frame still to be submitted and presented.
enum class Stage { Drawing, Presenting };

// Holds the render thread at one stage of a frame the interface thread
// synced until opened.
class RenderGate {
public:
    void close(Stage stage) {
        std::lock_guard lock(mutex_);
        closed_ = true;
        stage_ = stage;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    // Render thread. The bound only keeps a failing run from hanging.
    void passThrough(Stage stage, bool synced) {
        std::unique_lock lock(mutex_);
        if (!closed_ || !synced || stage != stage_) return;
        waiting_ = true;
        changed_.wait_for(lock, std::chrono::seconds(10), [this] { return !closed_; });
        waiting_ = false;
    }
    bool waiting() const { return waiting_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    Stage stage_ = Stage::Drawing;
    std::atomic<bool> waiting_{false};
};

// What the screen shows in the middle of `window`.
bool screenShows(QQuickWindow& window, const QColor& colour) {
    const QImage screen =
        window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height()).toImage();
    return screen.pixelColor(screen.width() / 2, screen.height() / 2).rgb() == colour.rgb();
}

class FramePacerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(ui.root);
        pacer = FramePacer::install(ui.window);
        QObject::connect(
            &ui.window, &QQuickWindow::beforeRendering, &ui.window,
            [this] {
                renderThread = QThread::currentThread();
                gate.passThrough(Stage::Drawing, syncedFrame);
                // A renderer slower than the display: its frames follow
                // one another without a pause.
                if (slowFrames) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            },
            Qt::DirectConnection);
        // After the pacer's own handlers, which were connected first.
        QObject::connect(
            &ui.window, &QQuickWindow::afterRendering, &ui.window,
            [this] { gate.passThrough(Stage::Presenting, std::exchange(syncedFrame, false)); },
            Qt::DirectConnection);
        QObject::connect(
            &ui.window, &QQuickWindow::afterSynchronizing, &ui.window,
            [this] {
                ++syncs;
                syncedFrame = true;
            },
            Qt::DirectConnection);
        QObject::connect(&ui.window, &QQuickWindow::frameSwapped, &ui.window, [this] { ++frames; },
                         Qt::DirectConnection);
        QObject::connect(
            &ui.window, &QQuickWindow::sceneGraphInvalidated, &ui.window, [this] { ++releases; },
            Qt::DirectConnection);
        ui.window.setPosition(0, 0);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(spinUntil([&] { return ui.window.isExposed() && shows(Qt::white); }));
        ASSERT_NE(renderThread.load(), QThread::currentThread()) << "the window is not drawn by a render thread";
    }
    void TearDown() override { gate.open(); }

    // Counts the exposes the window gets, before the pacer sees them.
    struct ExposeCounter : QObject {
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Expose) ++count;
            return false;
        }
        int count = 0;
    };

    void paint(const QColor& colour) { ui.root->setProperty("color", colour); }
    bool shows(const QColor& colour) { return screenShows(ui.window, colour); }
    // What the platform sends the window for its next frame.
    void requestFrame() {
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&ui.window, &request);
    }

    test::UiTestWindow ui{QSize(200, 150), R"(
import QtQuick
Rectangle { id: scene; anchors.fill: parent; color: "white"
    property bool turning: false
    Item { objectName: "still"; width: 10; height: 10 }
    Rectangle { x: 4; y: 4; width: 12; height: 12; color: "black"
        RotationAnimator on rotation { running: scene.turning; from: 0; to: 360; duration: 1000; loops: Animation.Infinite } } }
)"};
    FramePacer* pacer = nullptr;
    RenderGate gate;
    std::atomic<QThread*> renderThread{nullptr};
    std::atomic<int> syncs{0};
    bool syncedFrame = false;  // render thread
    std::atomic<bool> slowFrames{false};
    std::atomic<int> frames{0};
    std::atomic<int> releases{0};  // of the scene graph
};

TEST_F(FramePacerTest, AFrameAskedForWhileOneIsDrawnWaitsForItWithoutHoldingTheInterfaceThread) {
    // The rasteriser does most of its work once the scene is drawn, as the
    // frame's commands are submitted and presented: a frame is not done
    // before then either.
    struct Row {
        const char* name;
        Stage stage;
        QColor held, asked;
    };
    const Row rows[] = {
        {"drawing the scene", Stage::Drawing, Qt::red, Qt::blue},
        {"presenting the frame", Stage::Presenting, Qt::green, Qt::white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(spinUntil([&] { return !pacer->holding(); }));
        gate.close(row.stage);
        paint(row.held);
        ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));

        paint(row.asked);
        requestFrame();
        // Unpaced, the request's sync would have waited here for the held
        // frame, and the gate for its bound.
        EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
        EXPECT_TRUE(pacer->holding());
        const int held = pacer->heldRequests();
        requestFrame();
        EXPECT_EQ(pacer->heldRequests(), held) << "one held request stands for any number";

        gate.open();
        EXPECT_TRUE(spinUntil([&] { return shows(row.asked); }));
    }
    EXPECT_EQ(pacer->watchdogReleases(), 0);
}

TEST_F(FramePacerTest, ARequestLetThroughBeforeTheHeldOneGoesTakesItsPlace) {
    // The platform's update timer can come between a frame's end and the
    // release queued then: let through, its sync starts the next frame and
    // takes in what the held request asked for.
    ASSERT_TRUE(spinUntil([&] { return !pacer->holding(); }));
    gate.close(Stage::Drawing);
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
    paint(Qt::blue);
    requestFrame();
    ASSERT_TRUE(pacer->holding());

    // The held frame ends; its release waits in this thread's queue.
    gate.open();
    pacer->frameGaps()->waitForGap(std::chrono::seconds(5));
    gate.close(Stage::Drawing);
    paint(Qt::white);
    requestFrame();
    const auto heldAgain = [&] {
        for (int i = 0; i < 5000 && !gate.waiting(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return gate.waiting();
    };
    ASSERT_TRUE(heldAgain());
    const int synced = syncs;

    QCoreApplication::processEvents();
    EXPECT_EQ(syncs, synced) << "the held request went after the one that took its place, its sync waiting for "
                                "that one's frame";
    gate.open();
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::white); }));
    EXPECT_EQ(pacer->watchdogReleases(), 0);
}

TEST_F(FramePacerTest, ARequestHeldThroughAFrameLongerThanTheWatchdogsLookGoesWhenThatFrameEnds) {
    // A first frame compiling its shaders on a software rasteriser.
    gate.close(Stage::Drawing);
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
    paint(Qt::blue);
    requestFrame();
    ASSERT_TRUE(pacer->holding());
    // What the window's probe reads to tell a look at stale places.
    EXPECT_EQ(FramePacer::of(ui.window), pacer);
    const int waits = pacer->watchdogWaits();
    ASSERT_TRUE(spinUntil([&] { return pacer->watchdogWaits() > waits; }));
    // Let go, the request's sync would have waited here for the frame.
    EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
    EXPECT_TRUE(pacer->holding());
    gate.open();
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::blue); }));
    EXPECT_EQ(pacer->watchdogReleases(), 0);
}

TEST_F(FramePacerTest, AnExposeOfTheDrawnWindowAsksForAFrameWithoutWaitingForOne) {
    // Qt's loop draws a whole frame for an expose while the interface thread
    // waits: here it would wait for the frame being drawn as well.
    ExposeCounter exposes;
    ui.window.installEventFilter(&exposes);
    struct Row {
        const char* name;
        QSize size;  // the window's after the expose
        QColor held, asked;
    };
    const Row rows[] = {
        {"uncovered", ui.window.size(), Qt::red, Qt::blue},
        {"resized", ui.window.size() + QSize(60, 40), Qt::green, Qt::white},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(spinUntil([&] { return !pacer->holding(); }));
        gate.close(Stage::Drawing);
        paint(row.held);
        ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
        paint(row.asked);
        const int before = exposes.count;
        if (row.size != ui.window.size()) {
            ui.window.resize(row.size);
        } else {
            QExposeEvent expose(QRegion(QRect(QPoint(), ui.window.size())));
            QCoreApplication::sendEvent(&ui.window, &expose);
        }
        ASSERT_TRUE(spinUntil([&] { return exposes.count > before; }));
        EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
        gate.open();
        EXPECT_TRUE(spinUntil([&] { return ui.window.size() == row.size && shows(row.asked); }));
    }
    ui.window.removeEventFilter(&exposes);
    EXPECT_EQ(pacer->watchdogReleases(), 0);
}

// Another thread waits for a gap between frames: at once when none is being
// drawn, else until the one being drawn ends, and no longer than its limit
// when that frame never ends.
TEST(FrameGapsTest, AWaitEndsBetweenFramesOnceTheFrameBeingDrawnEnds) {
    FrameGaps gaps;
    gaps.waitForGap(std::chrono::hours(1));  // no frame yet

    for (int frame = 0; frame < 2; ++frame) {
        gaps.frameBegan();
        std::atomic<bool> started{false};
        std::atomic<bool> ended{false};
        std::atomic<bool> endedFirst{false};
        std::thread waiter([&] {
            started = true;
            gaps.waitForGap(std::chrono::hours(1));
            endedFirst = ended.load();
        });
        while (!started) std::this_thread::yield();
        for (int i = 0; i < 100; ++i) std::this_thread::yield();
        ended = true;
        gaps.frameEnded();
        waiter.join();
        EXPECT_TRUE(endedFirst) << "frame " << frame << ": the wait ended while the frame was being drawn";
        gaps.waitForGap(std::chrono::hours(1));  // between frames
    }

    gaps.frameBegan();
    gaps.waitForGap(std::chrono::milliseconds(1));  // a frame that never ends
}

TEST(FramePacerFirstExposeTest, TheFirstExposedFrameIsBareAndTheScenesFrameIsTheWindowsFirst) {
    // The scene's first frame compiles its shaders: drawn in the expose, it
    // held the interface thread for all of it.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    test::UiTestWindow ui{QSize(200, 150), "import QtQuick\nRectangle { anchors.fill: parent; color: \"red\" }"};
    ASSERT_TRUE(ui.root);
    ui.window.setColor(Qt::black);
    FramePacer::install(ui.window);
    RenderGate gate;
    std::atomic<int> frames{0};
    QObject::connect(
        &ui.window, &QQuickWindow::beforeRendering, &ui.window, [&] { gate.passThrough(Stage::Drawing, true); },
        Qt::DirectConnection);
    QObject::connect(&ui.window, &QQuickWindow::frameSwapped, &ui.window, [&] { ++frames; }, Qt::DirectConnection);
    gate.close(Stage::Drawing);
    ui.window.setPosition(0, 0);
    ASSERT_TRUE(ui.show());
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); })) << "the interface thread waited for the scene's frame";
    EXPECT_TRUE(ui.window.isExposed());
    EXPECT_TRUE(screenShows(ui.window, Qt::black));
    EXPECT_EQ(frames, 0) << "the bare frame was told as the window's first";
    gate.open();
    EXPECT_TRUE(spinUntil([&] { return screenShows(ui.window, Qt::red); }));
    // The swapped frame can reach the screen before the render thread tells
    // of the swap.
    EXPECT_TRUE(spinUntil([&] { return frames >= 1; })) << "the scene's frame was not told";
}

TEST_F(FramePacerTest, WhileAnAnimatorKeepsTheRenderThreadDrawingTheInterfaceThreadsChangesStillShow) {
    // Each frame of the render thread's own begins as the last one ends: a
    // request held for "the frame being drawn" must not wait for all of them.
    slowFrames = true;
    ui.root->setProperty("turning", true);
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::green), QColor(Qt::white)}) {
        paint(colour);
        EXPECT_TRUE(spinUntil([&] { return shows(colour); })) << colour.name().toStdString();
    }
    EXPECT_EQ(pacer->watchdogReleases(), 0);
}

TEST_F(FramePacerTest, TheNextFrameGoesAtOnceAfterAGrab) {
    // The render thread draws a grab while it waits for work, outside the
    // frames it presents; the frames asked for after it must not wait for
    // the watchdog.
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::blue)}) {
        ASSERT_FALSE(ui.window.grabWindow().isNull());
        paint(colour);
        EXPECT_TRUE(spinUntil([&] { return shows(colour); })) << colour.name().toStdString();
    }
    EXPECT_EQ(pacer->watchdogReleases(), 0) << "a request waited for the watchdog";
}

TEST_F(FramePacerTest, TheNextFrameGoesAtOnceAfterASyncThatChangedNothingOrAHiddenWindow) {
    // A polish alone syncs a scene that has not changed.
    const int before = syncs;
    ui.root->findChild<QQuickItem*>(QStringLiteral("still"))->polish();
    ASSERT_TRUE(spinUntil([&] { return syncs > before; }));
    paint(Qt::green);
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::green); }));

    // Hidden while a request is held, then shown again, drawn by the same
    // render thread or, the scene graph and its graphics let go on hiding,
    // by a new one.
    struct Row {
        const char* name;
        bool keepsSceneGraph;
        QColor held, asked;
    };
    const Row rows[] = {
        {"scene graph kept", true, Qt::red, Qt::blue},
        {"scene graph released", false, Qt::white, Qt::green},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui.window.setPersistentSceneGraph(row.keepsSceneGraph);
        ui.window.setPersistentGraphics(row.keepsSceneGraph);
        ASSERT_TRUE(spinUntil([&] { return !pacer->holding(); }));
        gate.close(Stage::Drawing);
        paint(row.held);
        ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
        requestFrame();
        EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
        gate.open();
        const int released = releases;
        ui.window.hide();
        ASSERT_EQ(releases > released, !row.keepsSceneGraph);
        ui.window.show();
        paint(row.asked);
        EXPECT_TRUE(spinUntil([&] { return ui.window.isExposed() && shows(row.asked); }));
    }
    EXPECT_EQ(pacer->watchdogReleases(), 0) << "a request waited for the watchdog";
}

}  // namespace
}  // namespace quorvinel
