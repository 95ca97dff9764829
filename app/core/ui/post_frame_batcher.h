#pragma once

// Runs the visibility re-checks of media views (previews that play only
// while on screen, gated children) after frames and on a slow timer, so no
// view polls on its own. One 140 ms timer runs only while callbacks are
// registered, and at most one run after the next frame is pending.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QQuickItem;

#include <chrono>
#include <functional>

namespace quorvinel {

// Runs `work` on this thread once `item`'s window has drawn its next frame,
// or at once (posted) when the item has no shown window; `owner` gone, it
// never runs.
void runAfterNextFrame(QQuickItem* item, const QObject* owner, std::function<void()> work);

class PostFrameBatcher : public QObject {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    static PostFrameBatcher& instance();
    // Tests make their own, with a tick of their choosing.
    explicit PostFrameBatcher(std::chrono::milliseconds tick = std::chrono::milliseconds(140), QObject* parent = nullptr);

    // A callback is identified by its owner and operation: adding the same
    // pair again keeps the first entry. An owner's callbacks go when it is
    // destroyed. Starts the timer and schedules a run after the next frame.
    void add(const QObject* owner, const QString& operation, Callback callback);
    void remove(const QObject* owner, const QString& operation);

    // Notes a run after the next frame drawn by any window of the app; it
    // does not ask for a frame. Nothing is noted while no window exists.
    void schedule();
    // schedule() on the app's batcher.
    static void scheduleNow();

    int callbackCount() const { return int(entries_.size()); }
    bool isTimerActive() const { return timer_.isActive(); }
    std::chrono::milliseconds tickInterval() const { return timer_.intervalAsDuration(); }
    bool isPostFrameScheduled() const { return postFrameScheduled_; }

private:
    struct Entry {
        const QObject* owner;
        QPointer<const QObject> alive;
        QString operation;
        Callback callback;
        QMetaObject::Connection ownerGone;
    };

    void run();
    void onFrame();
    void stopTimerIfIdle();

    QList<Entry> entries_;  // in insertion order
    QTimer timer_;
    bool postFrameScheduled_ = false;
    QList<QMetaObject::Connection> frameConnections_;
    QList<QPointer<QObject>> frameWindows_;  // the windows whose next frame is awaited
};

}  // namespace quorvinel
