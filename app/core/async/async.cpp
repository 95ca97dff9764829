#include "core/async/async.h"

namespace quorvinel::async {

Task<void> delay(std::chrono::milliseconds ms) {
    Completer<void> completer;
    QTimer::singleShot(ms, QCoreApplication::instance(), [completer] { completer.complete(); });
    co_await completer.task();
}

Task<void> yieldToLoop() {
    Completer<void> completer;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [completer] { completer.complete(); }, Qt::QueuedConnection);
    co_await completer.task();
}

Task<void> whenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr first;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace quorvinel::async
