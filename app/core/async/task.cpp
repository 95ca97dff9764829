#include "core/async/task.h"

#include <QMetaObject>
#include <QObject>

#include <deque>
#include <unordered_map>

namespace quorvinel::detail {
namespace {

// Live threads by id, each with an object that lives on it; posting to a
// thread goes through this table so a thread that ended is simply skipped.
struct ThreadTable {
    std::mutex mutex;
    std::unordered_map<ThreadId, QObject*> contexts;
    std::atomic<ThreadId> nextId{1};
};

ThreadTable& threadTable() {
    // Never destroyed: threads may end after static destruction has begun.
    static auto* table = new ThreadTable;
    return *table;
}

struct ThreadSlot {
    ThreadId id;
    std::unique_ptr<QObject> context;

    ThreadSlot() : id(threadTable().nextId.fetch_add(1)), context(std::make_unique<QObject>()) {
        std::lock_guard lock(threadTable().mutex);
        threadTable().contexts.emplace(id, context.get());
    }
    ~ThreadSlot() {
        std::lock_guard lock(threadTable().mutex);
        threadTable().contexts.erase(id);
    }
};

ThreadSlot& threadSlot() {
    thread_local ThreadSlot slot;
    return slot;
}

// Nesting of inline resumptions on this thread, and what waits beyond it.
constexpr int kMaxInlineResumeDepth = 32;
thread_local int resumeDepth = 0;
thread_local std::deque<std::coroutine_handle<>> deferredResumes;

}  // namespace

ThreadId currentThreadId() { return threadSlot().id; }

void resumeHere(std::coroutine_handle<> handle) noexcept {
    if (resumeDepth >= kMaxInlineResumeDepth) {
        deferredResumes.push_back(handle);
        return;
    }
    ++resumeDepth;
    handle.resume();
    --resumeDepth;
    if (resumeDepth != 0) return;
    // The outermost resumption drains what deeper ones deferred; each of
    // those may nest again up to the limit.
    while (!deferredResumes.empty()) {
        auto next = deferredResumes.front();
        deferredResumes.pop_front();
        ++resumeDepth;
        next.resume();
        --resumeDepth;
    }
}

void postToThread(ThreadId id, std::function<void()> fn) {
    ThreadTable& table = threadTable();
    std::lock_guard lock(table.mutex);
    auto it = table.contexts.find(id);
    if (it == table.contexts.end()) return;
    // Under the lock: the thread cannot drop its context meanwhile.
    QMetaObject::invokeMethod(it->second, std::move(fn), Qt::QueuedConnection);
}

}  // namespace quorvinel::detail
