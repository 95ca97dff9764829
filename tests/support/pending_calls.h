#pragma once

// Calls of a fake service that wait until the test answers them, with the
// arguments of each call kept.

#include "core/async/task.h"
#include "core/errors.h"

#include <QList>
#include <QVariantList>

#include <deque>

namespace quorvinel::test {

template <class T>
struct PendingCalls {
    std::deque<Completer<T>> pending;
    QList<QVariantList> args;
    int calls = 0;
    Task<T> next(QVariantList arguments) {
        ++calls;
        args.append(std::move(arguments));
        pending.emplace_back();
        return pending.back().task();
    }
    bool waiting() const { return !pending.empty(); }
    Completer<T> take() {
        Completer<T> c = pending.front();
        pending.pop_front();
        return c;
    }
    void answer(T value) { take().complete(std::move(value)); }
    void failWith(std::exception_ptr e) { take().completeError(std::move(e)); }
    void fail(const QString& message) { take().completeError(std::make_exception_ptr(MessageException(message))); }
};

}  // namespace quorvinel::test
