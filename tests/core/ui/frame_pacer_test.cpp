// The frame pacer on a window drawn by Qt's render thread: a frame asked
// for while another is being drawn waits without holding the interface
// thread, and goes as soon as that frame is done, also when the render
// thread had nothing to draw or the window was hidden meanwhile.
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

namespace quorvinel {
namespace {

using test::spinUntil;

// Holds the render thread inside a frame until opened.
class RenderGate {
public:
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            closed_ = false;
        }
        changed_.notify_all();
    }
    // Render thread. The bound only keeps a failing run from hanging.
    void passThrough() {
        std::unique_lock lock(mutex_);
        if (!closed_) return;
        waiting_ = true;
        changed_.wait_for(lock, std::chrono::seconds(20), [this] { return !closed_; });
        waiting_ = false;
    }
    bool waiting() const { return waiting_; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool closed_ = false;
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
                gate.passThrough();
            },
            Qt::DirectConnection);
        QObject::connect(&ui.window, &QQuickWindow::afterSynchronizing, &ui.window, [this] { ++syncs; },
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
Rectangle { anchors.fill: parent; color: "white"
    Item { objectName: "still"; width: 10; height: 10 } }
)"};
    FramePacer* pacer = nullptr;
    RenderGate gate;
    std::atomic<QThread*> renderThread{nullptr};
    std::atomic<int> syncs{0};
};

TEST_F(FramePacerTest, AFrameAskedForWhileOneIsDrawnWaitsForItWithoutHoldingTheInterfaceThread) {
    gate.close();
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));

    paint(Qt::blue);
    requestFrame();
    // Unpaced, the request's sync would have waited here for the red frame.
    EXPECT_TRUE(gate.waiting()) << "the interface thread waited for the frame being drawn";
    EXPECT_EQ(pacer->heldRequests(), 1);
    requestFrame();
    EXPECT_EQ(pacer->heldRequests(), 1) << "one held request stands for any number";

    gate.open();
    EXPECT_TRUE(spinUntil([&] { return shows(Qt::blue); }));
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
    gate.close();
    paint(Qt::red);
    ASSERT_TRUE(spinUntil([&] { return gate.waiting(); }));
    requestFrame();
    EXPECT_EQ(pacer->heldRequests(), 1);
    gate.open();
    ui.window.hide();
    ui.window.show();
    paint(Qt::blue);
    EXPECT_TRUE(spinUntil([&] { return ui.window.isExposed() && shows(Qt::blue); }));
    EXPECT_EQ(pacer->watchdogReleases(), 0) << "a request waited for the watchdog";
}

}  // namespace
}  // namespace quorvinel
