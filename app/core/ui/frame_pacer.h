#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

class QQuickWindow;

namespace quorvinel {

// The gaps between a window's frames, for work on other threads that would
// hold up a frame drawn meanwhile (a library mapped while the rasteriser
// compiles a shader waits for the dynamic loader's lock). Any thread.
class FrameGaps {
public:
    // Returns at once when no frame is being drawn, else once the frame being
    // drawn has ended, or after `limit` should it not end.
    void waitForGap(std::chrono::milliseconds limit);
    void frameBegan();
    void frameEnded();

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool drawing_ = false;
    unsigned long long frames_ = 0;
};

// Keeps the interface thread from waiting on the render thread. Qt's
// threaded render loop answers each update request with a sync, and a sync
// waits until the render thread has finished the frame it is drawing. Under
// a slow renderer (a software rasteriser on a virtual machine or a remote
// desktop) the interface thread then spends most of every animated frame
// blocked, and input, timers and incubation wait behind it. The pacer holds
// an update request that comes while a frame is being drawn and lets it
// through once the render thread is done with that frame. The render thread
// is what limits the frames then, so they come as often as before.
// An expose of a window already drawn (a resize, a maximise, a window
// uncovered) asks for a frame like any change: Qt's loop would sync and draw
// it with the interface thread waiting for the whole frame. For the same
// reason the first exposed frame of a window with a scene is drawn bare:
// with its shaders to compile, the scene's first frame takes the longest.
class FramePacer final : public QObject {
public:
    // Paces `window` for as long as it lives.
    static FramePacer* install(QQuickWindow& window);
    // The pacer of `window`, if it has one.
    static const FramePacer* of(const QQuickWindow& window);

    // Update requests held so far, and those the watchdog had to let go.
    int heldRequests() const { return heldRequests_; }
    int watchdogReleases() const { return watchdogReleases_; }
    // Times the watchdog found the frame still being drawn and went on holding.
    int watchdogWaits() const { return watchdogWaits_; }
    // A request waits now.
    bool holding() const { return holding_; }
    // Kept by whoever waits on it from another thread; outlives the window.
    std::shared_ptr<FrameGaps> frameGaps() const { return gaps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FramePacer(QQuickWindow& window);
    void frameEnded();  // render thread
    void release();
    void watchdogFired();
    bool exposeArrived(QEvent* event);

    QPointer<QQuickWindow> window_;
    // From the start of a frame to its end, presented (render thread).
    std::atomic<bool> drawing_{false};
    bool holding_ = false;
    bool releasing_ = false;
    int heldRequests_ = 0;
    int watchdogReleases_ = 0;
    int watchdogWaits_ = 0;
    // What Qt's render loop was last told: it draws the window.
    bool loopShows_ = false;
    bool drawnOnce_ = false;
    bool deliveringBare_ = false;
    // Should the render thread never report back (it stopped without
    // saying so), a held request still goes: at the watchdog's next look
    // (twice a second) once the window is no longer exposed, else after ten
    // seconds. A frame that compiles a screen's shaders on a software
    // rasteriser takes a second and more, and a request let go meanwhile
    // only makes the interface thread wait for the rest of that frame.
    QTimer watchdog_;
    QElapsedTimer heldFor_;
    const std::shared_ptr<FrameGaps> gaps_ = std::make_shared<FrameGaps>();
};

}  // namespace quorvinel
