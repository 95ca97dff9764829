#pragma once

#include "core/async/task.h"
#include "core/errors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <stdexcept>

namespace quorvinel::test {

// Runs the event loop until `done()` holds or `timeout` passes; false on timeout.
// Sleeps while no event comes: the timed processEvents() never blocks (it
// drops WaitForMoreEvents), and spun a core for as long as a test waited, away
// from the players, web engine pages and processes the test waited for. The
// wake timer looks at `done()` at least every 20 ms, for what changes in
// another thread or process without an event here.
template <class Pred>
bool spinUntil(Pred done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (clock.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Spins the event loop for `duration`.
inline void spinFor(std::chrono::milliseconds duration) {
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the loop until `task` finishes and returns its outcome (the value, or
// its exception rethrown). A task that does not finish in time throws.
template <class T>
decltype(auto) runTask(Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (!spinUntil([&] { return task.isReady(); }, timeout)) {
        throw std::runtime_error("task did not finish in time");
    }
    if constexpr (std::is_void_v<T>) {
        task.result();
    } else {
        return T(task.result());
    }
}

// The message of the MessageException the task failed with.
template <class T>
QString failureMessage(Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const MessageException& e) {
        return e.message();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not a MessageException: " << e.what();
        return {};
    }
    ADD_FAILURE() << "no failure";
    return {};
}

// The failure's own text: the message of a MessageException,
// TimeoutException or StateException, else what(); "no failure" when the task
// completed.
template <class T>
QString failureText(Task<T> task) {
    try {
        runTask(std::move(task));
    } catch (const MessageException& e) {
        return e.message();
    } catch (const TimeoutException& e) {
        return e.message();
    } catch (const StateException& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("no failure");
}

}  // namespace quorvinel::test
