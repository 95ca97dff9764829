#include "core/ui/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <chrono>

namespace quorvinel {

using namespace std::chrono_literals;

FramePacer* FramePacer::install(QQuickWindow& window) { return new FramePacer(window); }

FramePacer::FramePacer(QQuickWindow& window) : QObject(&window), window_(&window) {
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(500ms);
    connect(&watchdog_, &QTimer::timeout, this, [this] {
        ++watchdogReleases_;
        drawing_ = false;
        release();
    });
    window.installEventFilter(this);
    // A frame after a sync, and one the render thread draws on its own (its
    // animators turn without the interface thread).
    connect(&window, &QQuickWindow::afterSynchronizing, this, &FramePacer::frameStarted, Qt::DirectConnection);
    connect(&window, &QQuickWindow::beforeRendering, this, &FramePacer::frameStarted, Qt::DirectConnection);
    connect(&window, &QQuickWindow::sceneGraphAboutToStop, this, &FramePacer::renderingStopped,
            Qt::DirectConnection);
    connect(&window, &QQuickWindow::sceneGraphInvalidated, this, &FramePacer::renderingStopped,
            Qt::DirectConnection);
}

void FramePacer::frameStarted() {
    drawing_ = true;
    if (reportPending_) return;
    if (!renderSide_) renderSide_ = new QObject;
    reportPending_ = true;
    QMetaObject::invokeMethod(
        renderSide_,
        [this] {
            reportPending_ = false;
            frameDone();
        },
        Qt::QueuedConnection);
}

void FramePacer::renderingStopped() {
    // The render-side object goes with the thread's scene graph; the next
    // sync makes a new one on whichever thread then renders.
    delete renderSide_;
    renderSide_ = nullptr;
    reportPending_ = false;
    frameDone();
}

void FramePacer::frameDone() {
    drawing_ = false;
    QMetaObject::invokeMethod(this, &FramePacer::release, Qt::QueuedConnection);
}

void FramePacer::release() {
    watchdog_.stop();
    if (!holding_ || !window_) return;
    holding_ = false;
    // Straight to the window (asking the platform again would wait out its
    // update timer once more), and past the check: while animators keep the
    // render thread drawing frame after frame, a new one may have begun
    // already, and holding the request again would starve the interface
    // thread's frames. Its sync then waits for that one frame at most.
    releasing_ = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window_, &request);
    releasing_ = false;
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::UpdateRequest && drawing_ && !releasing_) {
        if (!holding_) {
            holding_ = true;
            ++heldRequests_;
            watchdog_.start();
        }
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvinel
