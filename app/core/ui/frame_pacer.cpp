#include "core/ui/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>

namespace quorvinel {

using namespace std::chrono_literals;

void FrameGaps::waitForGap(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    if (!drawing_) return;
    const unsigned long long drawn = frames_;
    ended_.wait_for(lock, limit, [&] { return frames_ != drawn; });
}

void FrameGaps::frameBegan() {
    std::lock_guard lock(mutex_);
    drawing_ = true;
}

void FrameGaps::frameEnded() {
    {
        std::lock_guard lock(mutex_);
        drawing_ = false;
        ++frames_;
    }
    ended_.notify_all();
}

namespace {
const auto kPacerName = QStringLiteral("quorvinelFramePacer");
}

FramePacer* FramePacer::install(QQuickWindow& window) { return new FramePacer(window); }

const FramePacer* FramePacer::of(const QQuickWindow& window) {
    return static_cast<const FramePacer*>(window.findChild<QObject*>(kPacerName, Qt::FindDirectChildrenOnly));
}

FramePacer::FramePacer(QQuickWindow& window)
    : QObject(&window), window_(&window), loopShows_(window.isExposed()) {
    setObjectName(kPacerName);
    watchdog_.setSingleShot(true);
    watchdog_.setInterval(500ms);
    connect(&watchdog_, &QTimer::timeout, this, &FramePacer::watchdogFired);
    window.installEventFilter(this);
    // Every frame of the window's own, synced or drawn by the render thread
    // alone for its animators, lies between these two, and its most costly
    // part (the rasteriser running the recorded commands, the present) comes
    // after afterRendering. A grab has neither: the interface thread waits
    // for it anyway.
    connect(
        &window, &QQuickWindow::beforeFrameBegin, this,
        [this] {
            drawing_ = true;
            gaps_->frameBegan();
        },
        Qt::DirectConnection);
    connect(&window, &QQuickWindow::afterFrameEnd, this, &FramePacer::frameEnded, Qt::DirectConnection);
}

void FramePacer::frameEnded() {
    drawing_ = false;
    gaps_->frameEnded();
    QMetaObject::invokeMethod(this, &FramePacer::release, Qt::QueuedConnection);
}

void FramePacer::watchdogFired() {
    constexpr qint64 kLongestHoldMs = 10000;
    if (drawing_ && window_ && window_->isExposed() && heldFor_.elapsed() < kLongestHoldMs) {
        ++watchdogWaits_;
        watchdog_.start();
        return;
    }
    ++watchdogReleases_;
    drawing_ = false;
    release();
}

bool FramePacer::exposeArrived(QEvent* event) {
    if (deliveringBare_) return false;
    const bool exposed = window_->isExposed();
    if (exposed && loopShows_) {
        window_->update();
        return true;
    }
    loopShows_ = exposed;
    QQuickItem* content = window_->contentItem();
    if (!exposed || drawnOnce_ || !content) return false;
    drawnOnce_ = true;
    if (content->childItems().isEmpty()) return false;
    // The first exposed frame is drawn bare, the window's ground alone, and
    // the scene in the frame after it, which the render thread draws while
    // this thread goes on. The window says nothing of the bare frame: its
    // first frame, to whoever waits for one, is the scene's.
    const qreal opacity = content->opacity();
    content->setOpacity(0);
    const bool blocked = window_->blockSignals(true);
    deliveringBare_ = true;
    QCoreApplication::sendEvent(window_, event);
    deliveringBare_ = false;
    if (window_) {
        window_->blockSignals(blocked);
        content->setOpacity(opacity);
    }
    return true;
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
    // A window's last events (its hide) come while ~QWindow runs, its
    // QQuickWindow part already gone: compared through window_ it would be
    // cast to what it no longer is.
    if (qobject_cast<QQuickWindow*>(watched) == nullptr || watched != window_)
        return QObject::eventFilter(watched, event);
    // Hidden, the window is taken off the render loop without an expose.
    if (event->type() == QEvent::Hide) loopShows_ = false;
    if (event->type() == QEvent::Expose) return exposeArrived(event);
    if (event->type() == QEvent::UpdateRequest && !releasing_) {
        if (drawing_) {
            if (!holding_) {
                holding_ = true;
                ++heldRequests_;
                heldFor_.start();
                watchdog_.start();
            }
            return true;
        }
        // Let through between frames (the platform's update timer can come
        // before the release queued at the frame's end), this request's sync
        // takes in whatever the held one asked for: sent after it, the held
        // one would wait for the whole frame this sync starts.
        if (holding_) {
            holding_ = false;
            watchdog_.stop();
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvinel
