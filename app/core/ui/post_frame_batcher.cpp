#include "core/ui/post_frame_batcher.h"

#include "core/async/zone.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <memory>

namespace quorvinel {

void runAfterNextFrame(QQuickItem* item, const QObject* owner, std::function<void()> work) {
    QPointer<const QObject> alive(owner);
    QQuickWindow* window = item ? item->window() : nullptr;
    if (!window || !window->isVisible()) {
        QTimer::singleShot(0, const_cast<QObject*>(owner), [alive, work = std::move(work)] {
            if (alive) work();
        });
        return;
    }
    // frameSwapped comes from the render thread: queued to this one.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, owner,
        [connection, alive, work = std::move(work)] {
            QObject::disconnect(*connection);
            if (alive) work();
        },
        Qt::QueuedConnection);
    window->update();
}

PostFrameBatcher& PostFrameBatcher::instance() {
    // Never destroyed: views hold registrations until exit.
    static PostFrameBatcher* const batcher = new PostFrameBatcher;
    return *batcher;
}

PostFrameBatcher::PostFrameBatcher(std::chrono::milliseconds tick, QObject* parent) : QObject(parent) {
    timer_.setInterval(tick);
    connect(&timer_, &QTimer::timeout, this, &PostFrameBatcher::run);
}

void PostFrameBatcher::add(const QObject* owner, const QString& operation, Callback callback) {
    const bool known = std::any_of(entries_.cbegin(), entries_.cend(), [&](const Entry& e) {
        return e.owner == owner && e.operation == operation;
    });
    if (!known) {
        Entry entry{owner, owner, operation, std::move(callback), {}};
        if (owner) {
            // A callback must never outlive the view it re-checks.
            entry.ownerGone = connect(owner, &QObject::destroyed, this, [this, owner] {
                entries_.removeIf([owner](const Entry& e) { return e.owner == owner; });
                stopTimerIfIdle();
            });
        }
        entries_.append(std::move(entry));
    }
    if (!timer_.isActive()) timer_.start();
    schedule();
}

void PostFrameBatcher::remove(const QObject* owner, const QString& operation) {
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].owner == owner && entries_[i].operation == operation) {
            disconnect(entries_[i].ownerGone);
            entries_.removeAt(i);
            break;
        }
    }
    stopTimerIfIdle();
}

void PostFrameBatcher::stopTimerIfIdle() {
    if (entries_.isEmpty()) timer_.stop();
}

void PostFrameBatcher::schedule() {
    const bool windowAwaited =
        std::any_of(frameWindows_.cbegin(), frameWindows_.cend(), [](const QPointer<QObject>& w) { return !w.isNull(); });
    if (postFrameScheduled_ && windowAwaited) return;
    for (const auto& c : std::as_const(frameConnections_)) disconnect(c);
    frameConnections_.clear();
    frameWindows_.clear();
    postFrameScheduled_ = false;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick) continue;
        // Queued: the run comes after the frame is done, on the UI thread,
        // whichever render loop draws it.
        frameConnections_.append(
            connect(quick, &QQuickWindow::frameSwapped, this, &PostFrameBatcher::onFrame, Qt::QueuedConnection));
        frameWindows_.append(quick);
    }
    postFrameScheduled_ = !frameWindows_.isEmpty();
}

void PostFrameBatcher::scheduleNow() { instance().schedule(); }

void PostFrameBatcher::onFrame() {
    if (!postFrameScheduled_) return;  // a second window's frame of the same round
    for (const auto& c : std::as_const(frameConnections_)) disconnect(c);
    frameConnections_.clear();
    frameWindows_.clear();
    postFrameScheduled_ = false;
    run();
}

void PostFrameBatcher::run() {
    if (entries_.isEmpty()) return;
    // A callback that adds or removes callbacks changes the set, not this copy.
    struct Pending {
        QPointer<const QObject> alive;
        bool hasOwner;
        Callback callback;
    };
    QList<Pending> pending;
    pending.reserve(entries_.size());
    for (const Entry& e : std::as_const(entries_)) pending.append({e.alive, e.owner != nullptr, e.callback});
    for (const Pending& p : std::as_const(pending)) {
        if (p.hasOwner && !p.alive) continue;  // destroyed by an earlier callback
        try {
            p.callback();
        } catch (...) {
            Zone::current()->handleError(std::current_exception());
        }
    }
}

}  // namespace quorvinel

#include "moc_post_frame_batcher.cpp"
