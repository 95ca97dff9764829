#pragma once

// Scheduling helpers that carry the current zone: every callback they run,
// and every task they resume, sees the zone that was current when it was
// scheduled.

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace quorvinel::async {

// Runs `fn` on the next turn of the event loop, in the current zone.
template <class F>
void post(F&& fn) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), Zone::bind(std::forward<F>(fn)), Qt::QueuedConnection);
}

// Runs `fn` once after `ms`, in the current zone; nothing happens when
// `context` is destroyed first.
template <class F>
void singleShot(std::chrono::milliseconds ms, const QObject* context, F&& fn) {
    QTimer::singleShot(ms, context, Zone::bind(std::forward<F>(fn)));
}

// Connects a signal to `fn` so that every emission runs in the zone current
// at connection time. Exceptions stay out of Qt.
template <class Sender, class Signal, class F>
QMetaObject::Connection connect(const Sender* sender, Signal signal, const QObject* context, F&& fn) {
    return QObject::connect(sender, signal, context, Zone::bind(std::forward<F>(fn)));
}

// Completes after `ms` of event-loop time.
Task<void> delay(std::chrono::milliseconds ms);

// Completes on the next turn of the event loop.
Task<void> yieldToLoop();

// The task's outcome, or TimeoutException(`message`) when it has not finished
// within `ms` of clock time. The task itself goes on; a late failure of it
// counts as seen.
template <class T>
Task<T> withTimeout(Task<T> task, std::chrono::milliseconds ms, QString message) {
    return clock::withTimeout(std::move(task), ms, std::move(message));
}

// Waits for `task`; its failure is dropped (pauses, nudges and disposals of
// players being let go, saves on the side).
template <class T>
Task<void> ignoringFailure(Task<T> task) {
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// Awaits every task, in order; all of them run side by side already (tasks
// are eager). The first failure is rethrown after every task has finished, so
// none is left failing unobserved.
Task<void> whenAll(std::vector<Task<void>> tasks);

}  // namespace quorvinel::async
