// The frame pacer on a window drawn by Qt's render thread: a frame asked
// for while another is being drawn waits without holding the interface
// thread and goes as soon as that frame is done, also while animators keep
// the render thread drawing, when it had nothing to draw, or when the window
// was hidden.
#include "core/ui/frame_pacer.h"
#include "quick_test_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quorvinel {
namespace {

using test::spinUntil;

// Holds the render thread inside a frame of the kind it is closed for (one
// the interface thread synced, or one the render thread draws on its own)
// until opened.
class RenderGate {
public:
    void close(bool forOwnFrames) {
        std::lock_guard lock(mutex_);
        closed_ = true;
        forOwnFrames_ = forOwnFrames;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    // Render thread. The bound only keeps a failing run from hanging.
    void passThrough(bool synced) {
        std::unique_lock lock(mutex_);
        if (!closed_ || synced == forOwnFrames_) return;
        waiting_ = true;
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !closed_; });
        waiting_ = false;
    }
    bool waiting() const { return waiting_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
    bool forOwnFrames_ = false;
    std::atomic<bool> waiting_{false};
};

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
                gate.passThrough(std::exchange(syncedFrame, false));
                // A renderer slower than the display: its frames follow
                // one another without a pause.
                if (slowFrames) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            },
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
        ui.window.setPosition(0, 0);
        ASSERT_TRUE(ui.show());
        ASSERT_TRUE(spinUntil([&] { return ui.window.isExposed() && shows(Qt::white); }));
        ASSERT_NE(renderThread.load(), QThread::currentThread()) << "the window is not drawn by a render thread";
    }
    void TearDown() override { gate.open(); }

    void paint(const QColor& colour) { ui.root->setProperty("color", colour); }
    // What the screen shows in the middle of the window.
    bool shows(const QColor& colour) {
        const QImage screen = ui.window.screen()->grabWindow(0, 0, 0, ui.window.width(), ui.window.height()).toImage();
        return screen.pixelColor(screen.width() / 2, screen.height() / 2).rgb() == colour.rgb();
    }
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
};

TEST_F(FramePacerTest, AFrameAskedForWhileOneIsDrawnWaitsForItWithoutHoldingTheInterfaceThread) {
    gate.close(false);
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));

    paint(Qt::blue);
    requestFrame();
    // Unpaced, the request's sync would have waited here for the red frame.
    EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
    EXPECT_TRUE(pacer->holding());
    const int held = pacer->heldRequests();
    requestFrame();
    EXPECT_EQ(pacer->heldRequests(), held) << "one held request stands for any number";

    gate.open();
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::blue); }));
    EXPECT_EQ(pacer->watchdogReleases(), 0);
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

TEST_F(FramePacerTest, TheNextFrameGoesAtOnceAfterASyncThatChangedNothingOrAHiddenWindow) {
    // A polish alone syncs a scene that has not changed: nothing is drawn.
    const int before = syncs;
    ui.root->findChild<QQuickItem*>(QStringLiteral("still"))->polish();
    ASSERT_TRUE(spinUntil([&] { return syncs > before; }));
    paint(Qt::green);
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::green); }));

    // Hidden while a request is held, then shown again.
    ASSERT_TRUE(spinUntil([&] { return !pacer->holding(); }));
    gate.close(false);
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
    requestFrame();
    EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
    gate.open();
    ui.window.hide();
    ui.window.show();
    paint(Qt::blue);
    EXPECT_TRUE(spinUntil([&] { return ui.window.isExposed() && shows(Qt::blue); }));
    EXPECT_EQ(pacer->watchdogReleases(), 0) << "a request waited for the watchdog";
}

}  // namespace
}  // namespace quorvinel
