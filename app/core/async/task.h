#pragma once

// Task<T>: the app's future. A coroutine returning Task<T> starts at once and
// runs up to its first suspension before the call returns (eager). The Task is
// a cheap handle on shared state: any number of awaiters may co_await it,
// before or after it finishes, and each gets the value or the exception.
// Dropping every handle does not cancel the work.
//
// Zones: a task captures the current Zone when it starts and makes it current
// again every time it resumes, whatever resumed it (a timer, a reply, a
// QFuture, another task). While suspended it leaves the zone that was current
// before it resumed, so the event loop never runs in a task's zone.
//
// A failure nobody observes is handed to the task's zone once: when the last
// handle goes away after completion, or at completion when none is left.
//
// Coroutine lambdas: captures live in the closure object, not in the frame.
// Start them through launch() or Zone::run(), which keep the closure until
// the task finishes, or pass what the body needs as parameters.
//
// Owners: a member coroutine must not touch `this` after a co_await unless the
// object is known to live. State classes hold a QPointer to themselves in the
// frame and check it (and their load generation) after every await:
//
//     Task<void> FooState::load() {
//         QPointer<FooState> self(this);
//         const int generation = ++generation_;
//         Json reply = co_await api.request(...);
//         if (!self || generation != generation_) co_return;  // gone or stale
//         ...
//     }

#include "core/async/zone.h"
#include "core/errors.h"

#include <qcoro/qcorotask.h>

#include <atomic>
#include <cassert>
#include <coroutine>
#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvinel {

template <class T = void>
class Task;
template <class T = void>
class Completer;

namespace detail {

// Each thread that creates or awaits a task gets an id and a small object on
// its event loop, so that a completion on another thread resumes a waiter on
// the thread it suspended on. Ids are never reused.
using ThreadId = std::uint64_t;
ThreadId currentThreadId();

// Resumes `handle` on this thread. Shallow resumptions run inline, as a
// caller of complete() expects; past a fixed nesting they wait in a queue that
// the outermost resumption drains, so a chain of any length resumes with flat
// stack. The awaiters of one task still resume in the order they came.
void resumeHere(std::coroutine_handle<> handle) noexcept;

// Runs `fn` on the event loop of thread `id`; dropped when that thread is gone.
void postToThread(ThreadId id, std::function<void()> fn);

struct Waiter {
    std::coroutine_handle<> handle;
    ThreadId thread;
};

struct TaskStateBase {
    Zone::Ptr zone;
    ThreadId owner = currentThreadId();
    // Guards `waiters` against a completion on another thread.
    std::mutex mutex;
    std::vector<Waiter> waiters;
    std::exception_ptr error;
    std::atomic<int> handles{0};
    std::atomic<bool> claimed{false};  // a result is being or has been set
    std::atomic<bool> done{false};
    std::atomic<bool> reported{false};
    // A completer lives that may still hand out handles on the result.
    std::atomic<bool> completerLives{false};
    bool observed = false;
    bool handedOut = false;  // a completer's task() was taken
    // Whatever the running coroutine borrows (coroutine lambda closures, an
    // outer one and the one it returned); released once the task has finished.
    std::vector<std::shared_ptr<void>> keepAlive;

    bool isDone() const { return done.load(std::memory_order_acquire); }
    // First caller wins the right to set the result.
    bool claim() { return !claimed.exchange(true, std::memory_order_acq_rel); }

    // Registers an awaiter unless the state finished meanwhile; false means
    // "go on without suspending".
    bool addWaiter(std::coroutine_handle<> handle) {
        std::lock_guard lock(mutex);
        if (done.load(std::memory_order_relaxed)) return false;
        waiters.push_back({handle, currentThreadId()});
        return true;
    }

    void reportIfOrphaned() {
        if (isDone() && error && !observed && handles.load(std::memory_order_acquire) == 0 &&
            !reported.exchange(true)) {
            zone->handleError(error);
        }
    }

    void afterFinish() {
        keepAlive.clear();
        reportIfOrphaned();
    }

    // Marks the state finished and resumes every waiter in order, each on its
    // own thread; each restores its own zone when it resumes. Takes its own
    // reference: a resumed waiter may destroy whatever held the state (a
    // completer inside a callback, for one).
    template <class Self>
    static void finish(std::shared_ptr<Self> self) {
        std::vector<Waiter> toResume;
        {
            std::lock_guard lock(self->mutex);
            self->done.store(true, std::memory_order_release);
            toResume.swap(self->waiters);
        }
        const ThreadId here = currentThreadId();
        for (const Waiter& waiter : toResume) {
            if (waiter.thread == here) {
                resumeHere(waiter.handle);
            } else {
                postToThread(waiter.thread, [handle = waiter.handle] { resumeHere(handle); });
            }
        }
        if (self->owner == here) {
            self->afterFinish();
        } else {
            postToThread(self->owner, [self] { self->afterFinish(); });
        }
    }
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

template <class T>
using StatePtr = std::shared_ptr<TaskState<T>>;

// The zone bookkeeping every Task coroutine carries.
struct PromiseZone {
    Zone::Ptr zone;   // captured at start, restored on each resume
    Zone::Ptr outer;  // what was current when the coroutine was last entered
};

template <class T>
concept HasQCoroAwaiter = requires { typename QCoro::detail::awaiter_type<std::remove_cvref_t<T>>::type; };

template <class A>
decltype(auto) getAwaiter(A&& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (HasQCoroAwaiter<A>) {
        return typename QCoro::detail::awaiter_type<D>::type{a};
    } else if constexpr (requires { std::forward<A>(a).operator co_await(); }) {
        return std::forward<A>(a).operator co_await();
    } else if constexpr (requires { operator co_await(std::forward<A>(a)); }) {
        return operator co_await(std::forward<A>(a));
    } else {
        return std::forward<A>(a);
    }
}

// Wraps any awaiter so that the coroutine leaves its zone while suspended and
// gets it back on resume. An awaitable that is ready never suspends: then the
// zone bookkeeping stays as it is, or the coroutine's own zone would become
// "outer" and leak into the event loop at the next real suspension.
// `Inner` may be a reference: the awaited temporary lives until the end of
// the co_await expression.
template <class Inner>
struct ZoneAwaiter {
    Inner inner;
    PromiseZone* promise;
    bool suspended = false;

    bool await_ready() { return inner.await_ready(); }

    template <class P>
    auto await_suspend(std::coroutine_handle<P> handle) {
        suspended = true;
        Zone::exchangeCurrent(promise->outer);
        try {
            return inner.await_suspend(handle);
        } catch (...) {
            // The body goes on with the exception: give it its zone back.
            Zone::exchangeCurrent(promise->zone);
            suspended = false;
            throw;
        }
    }

    decltype(auto) await_resume() {
        // After an await_suspend that declined (returned false) the current
        // zone is still `outer`, so this exchange leaves `outer` unchanged.
        if (suspended) promise->outer = Zone::exchangeCurrent(promise->zone);
        return inner.await_resume();
    }
};

template <class T>
class TaskPromiseBase : public PromiseZone {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {
        zone = Zone::current();
        outer = zone;
        state_->zone = zone;
    }

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> handle) noexcept {
            auto& promise = handle.promise();
            StatePtr<T> state = promise.state_;
            Zone::Ptr outerZone = std::move(promise.outer);
            // Free the frame (and its locals) before the waiters run.
            handle.destroy();
            Zone::exchangeCurrent(std::move(outerZone));
            TaskStateBase::finish(std::move(state));
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { state_->error = std::current_exception(); }

    template <class A>
    auto await_transform(A&& awaitable) {
        using Inner = decltype(getAwaiter(std::forward<A>(awaitable)));
        return ZoneAwaiter<Inner>{getAwaiter(std::forward<A>(awaitable)), this};
    }

protected:
    StatePtr<T> state_;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& value) {
        this->state_->value.emplace(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

template <class T>
class Task {
public:
    using promise_type = detail::TaskPromise<T>;
    using value_type = T;

    Task() = default;
    Task(const Task& other) : state_(other.state_) { acquire(); }
    Task(Task&& other) noexcept : state_(std::move(other.state_)) {}
    Task& operator=(Task other) noexcept {
        std::swap(state_, other.state_);
        return *this;
    }
    ~Task() { release(); }

    bool isValid() const { return bool(state_); }
    bool isReady() const { return state_ && state_->isDone(); }
    bool hasError() const { return isReady() && state_->error; }

    // The result of a finished task: its value, or its exception rethrown.
    // Counts as observing the failure.
    decltype(auto) result() const {
        assert(isReady());
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }

    // An awaiter keeps a handle of its own: the awaited one may go while it
    // waits. Awaiting a named task copies its value, so the task reads the
    // same after; awaiting a temporary or a moved task (a reply passed up
    // its layers) may take the value instead (see takeResult).
    template <bool Takes>
    struct Awaiter {
        Task task;
        bool await_ready() const noexcept { return task.isReady(); }
        bool await_suspend(std::coroutine_handle<> handle) { return task.state_->addWaiter(handle); }
        T await_resume() {
            if constexpr (std::is_void_v<T>) {
                task.result();
            } else if constexpr (Takes) {
                return task.takeResult();
            } else {
                return task.result();
            }
        }
    };
    Awaiter<false> operator co_await() const& { return {*this}; }
    Awaiter<true> operator co_await() && { return {std::move(*this)}; }

    // A task that has already finished.
    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task fromValue(U value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->zone = Zone::current();
        state->value.emplace(std::move(value));
        state->claimed = true;
        state->done = true;
        return Task(std::move(state));
    }
    static Task ready()
        requires std::is_void_v<T>
    {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->zone = Zone::current();
        state->claimed = true;
        state->done = true;
        return Task(std::move(state));
    }
    static Task fromError(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->zone = Zone::current();
        state->error = std::move(error);
        state->claimed = true;
        state->done = true;
        return Task(std::move(state));
    }

    // Keeps `owner` alive until the task has finished. Owners add up: a
    // closure that returned another closure's task keeps both alive.
    void keepAlive(std::shared_ptr<void> owner) const {
        if (state_ && !state_->isDone()) state_->keepAlive.push_back(std::move(owner));
    }

private:
    friend class detail::TaskPromise<T>;
    friend class Completer<T>;

    explicit Task(detail::StatePtr<T> state) : state_(std::move(state)) { acquire(); }

    // The result for an awaiter of a task given up. A reply's JSON passes up
    // a chain of awaiters, one per layer: the last handle takes the value
    // rather than copying it, since nobody can read it after (no other
    // handle, and no completer left to hand one out).
    T takeResult()
        requires(!std::is_void_v<T>)
    {
        assert(isReady());
        detail::TaskState<T>& state = *state_;
        state.observed = true;
        if (state.error) std::rethrow_exception(state.error);
        if (state.handles.load(std::memory_order_acquire) == 1 &&
            !state.completerLives.load(std::memory_order_acquire)) {
            return std::move(*state.value);
        }
        return *state.value;
    }

    void acquire() {
        if (state_) state_->handles.fetch_add(1, std::memory_order_relaxed);
    }
    void release() {
        if (!state_) return;
        auto state = std::move(state_);
        state->handles.fetch_sub(1, std::memory_order_acq_rel);
        state->reportIfOrphaned();
    }

    detail::StatePtr<T> state_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state_);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->state_); }
}  // namespace detail

// A task finished by hand: register `task()` first (for example as a request
// in flight), then complete it. Completing twice is ignored and answers false.
// It may be completed from any thread: each awaiter resumes on the thread it
// suspended on. When the last copy goes without completing, a task that was
// handed out fails with "Bad state: completer dropped before completing", so
// its awaiters resume and clean up instead of waiting forever.
template <class T>
class Completer {
public:
    Completer() : core_(std::make_shared<Core>()) {
        core_->state->zone = Zone::current();
        core_->state->completerLives.store(true, std::memory_order_relaxed);
    }

    Task<T> task() const {
        core_->state->handedOut = true;
        return Task<T>(core_->state);
    }
    bool isCompleted() const { return core_->state->claimed.load(std::memory_order_acquire); }

    template <class U = T>
        requires(!std::is_void_v<U>)
    bool complete(U value) const {
        const auto& state = core_->state;
        if (!state->claim()) return false;
        state->value.emplace(std::move(value));
        detail::TaskStateBase::finish(state);
        return true;
    }
    bool complete() const
        requires std::is_void_v<T>
    {
        const auto& state = core_->state;
        if (!state->claim()) return false;
        detail::TaskStateBase::finish(state);
        return true;
    }
    bool completeError(std::exception_ptr error) const {
        const auto& state = core_->state;
        if (!state->claim()) return false;
        state->error = std::move(error);
        detail::TaskStateBase::finish(state);
        return true;
    }
    template <class E>
    bool completeError(E exception) const {
        return completeError(std::make_exception_ptr(std::move(exception)));
    }

private:
    // Shared by the copies of one completer (not by its tasks): its end is
    // the moment nobody can complete the task any more.
    struct Core {
        detail::StatePtr<T> state = std::make_shared<detail::TaskState<T>>();
        ~Core() {
            state->completerLives.store(false, std::memory_order_release);
            if (!state->handedOut || !state->claim()) return;
            state->error = std::make_exception_ptr(StateException(QStringLiteral("completer dropped before completing")));
            detail::TaskStateBase::finish(state);
        }
    };
    std::shared_ptr<Core> core_;
};

// Completes `completer` with the outcome of `task` once it has finished:
// its value, or its failure. A completer finished meanwhile (by a time-out,
// say) keeps its result, and the late outcome counts as seen.
template <class T>
Task<void> completeWhenDone(Completer<T> completer, Task<T> task) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            completer.complete();
        } else {
            completer.complete(co_await std::move(task));
        }
    } catch (...) {
        completer.completeError(std::current_exception());
    }
}

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// Calls `fn`. When it is a coroutine lambda, its closure (the captures the
// body reads) is moved to the heap and kept until the task finishes: a
// temporary closure would otherwise die at its first suspension.
template <class F>
decltype(auto) invokeKeepingAlive(F&& fn) {
    using R = std::invoke_result_t<F&>;
    if constexpr (IsTask<R>::value && !std::is_empty_v<std::decay_t<F>>) {
        auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(fn));
        R task = (*holder)();
        task.keepAlive(holder);
        return task;
    } else {
        return std::forward<F>(fn)();
    }
}

// Starts a coroutine from a Qt slot, a timer or a QML-invoked method: nothing
// escapes into Qt. A synchronous throw goes to the current zone's handler; a
// later failure of the dropped task goes to the task's zone.
template <class F>
void launch(F&& start) noexcept {
    try {
        auto task = invokeKeepingAlive(std::forward<F>(start));
        (void)task;
    } catch (...) {
        Zone::current()->handleError(std::current_exception());
    }
}

template <class F>
decltype(auto) Zone::run(Spec childSpec, F&& fn) {
    Scope scope(current()->fork(std::move(childSpec)));
    return invokeKeepingAlive(std::forward<F>(fn));
}

template <class F>
decltype(auto) Zone::runIn(Ptr zone, F&& fn) {
    Scope scope(std::move(zone));
    return invokeKeepingAlive(std::forward<F>(fn));
}

// The callable is shared by the wrapper and by every task it starts: Qt may
// destroy the wrapper (a fired single-shot timer, a disconnected signal)
// while a coroutine started from it is still suspended and reading its
// captures. A callable that returns a task is launched: the wrapper returns
// nothing, and failures go to the zone, never into Qt.
template <class F>
auto Zone::bind(F&& fn) {
    using Fn = std::decay_t<F>;
    auto holder = std::make_shared<Fn>(std::forward<F>(fn));
    // Constrained, so Qt can probe how many signal arguments it takes.
    return [zone = current(), holder](auto&&... args)
               requires std::invocable<Fn&, decltype(args)...>
    {
        Scope scope(zone);
        using R = decltype((*holder)(std::forward<decltype(args)>(args)...));
        if constexpr (IsTask<R>::value) {
            try {
                R task = (*holder)(std::forward<decltype(args)>(args)...);
                task.keepAlive(holder);
            } catch (...) {
                zone->handleError(std::current_exception());
            }
        } else if constexpr (std::is_void_v<R>) {
            try {
                (*holder)(std::forward<decltype(args)>(args)...);
            } catch (...) {
                zone->handleError(std::current_exception());
            }
        } else {
            return (*holder)(std::forward<decltype(args)>(args)...);
        }
    };
}

}  // namespace quorvinel
