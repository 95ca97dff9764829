#pragma once

#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/prefs/preferences_store.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorvinel {

// Helpers both watch-progress stores read and name their keys with.
// Wall-clock milliseconds since the epoch, from the clock seam.
qint64 progressStoreNowMs();
// The progress scope of a user id: "u" and the id.
QString progressScopeOfUser(qint64 userId);
// The list of texts under `key`; empty when absent or of another type.
QStringList storedProgressTextList(const PreferencesStore& store, const QString& key);

// What both watch-progress stores share: their operation chain and their
// change stream.
//
// The chain runs the store's operations one at a time, in call order. Each
// runs inside one preferences batch, so the keys it writes persist together
// or not at all. A failure reaches only the caller of that operation; the
// chain goes on with the next one. Each store has its own chain. An
// operation that queues another one on its own chain, or awaits whenIdle(),
// waits for itself forever: steps that run inside the chain take the store.
//
//     Task<qint64> Store::clear(qint64 id) {
//         // The scope is taken now, not when the step runs.
//         return runExclusive([this, scope = currentProgressScope(), id](PreferencesStore& store) {
//             return clearStep(store, scope, id);
//         });
//     }
//
// `changes` carries no payload: listeners reload what they show. A change
// announced inside a queued operation is delivered once the operation's
// batch has persisted: until then readers outside the batch still see the
// old values, and a listener reloading at once would show them. When the
// batch fails nothing changed, and nothing is announced.
//
// UI thread only.
class ScopedProgressStore : public QObject {
    Q_OBJECT

public:
    // Queues `operation` (called with the process preferences store,
    // returning a Task) and gives its result or failure.
    template <class F>
    auto runExclusive(F operation) -> std::invoke_result_t<F&, PreferencesStore&>;

    // Completes once every operation queued so far has finished; never fails.
    Task<void> whenIdle() const { return tail_; }

signals:
    void changes();

protected:
    explicit ScopedProgressStore(QObject* parent = nullptr) : QObject(parent) {}

    void emitChanges() { emit changes(); }
    // Inside an operation of this store: keeps `delivery` until its batch has
    // persisted and answers true. Elsewhere false: the caller delivers now.
    bool deferUntilPersisted(std::function<void()> delivery);
    // Test seam: forgets the queued operations (they still run).
    void resetChainForTesting() { tail_ = Task<void>::ready(); }

private:
    struct HeldChanges {
        const ScopedProgressStore* owner = nullptr;
        bool open = true;
        std::vector<std::function<void()>> deliveries;
    };
    static const ZoneKey<std::shared_ptr<HeldChanges>> kHeldChanges;

    template <class R, class F>
    Task<R> runAfter(Task<void> previous, Completer<void> turn, F operation);
    // Delivers what an operation announced; a listener's failure goes to the zone.
    static void deliver(HeldChanges& held);

    Task<void> tail_ = Task<void>::ready();
};

template <class F>
auto ScopedProgressStore::runExclusive(F operation) -> std::invoke_result_t<F&, PreferencesStore&> {
    using TaskType = std::invoke_result_t<F&, PreferencesStore&>;
    static_assert(IsTask<TaskType>::value, "runExclusive takes a callable returning a Task");
    Completer<void> turn;
    Task<void> previous = std::exchange(tail_, turn.task());
    return runAfter<typename TaskType::value_type>(std::move(previous), std::move(turn), std::move(operation));
}

template <class R, class F>
Task<R> ScopedProgressStore::runAfter(Task<void> previous, Completer<void> turn, F operation) {
    co_await previous;  // the chain's own tasks never fail
    using Slot = std::conditional_t<std::is_void_v<R>, std::monostate, std::optional<R>>;
    Slot result;
    std::exception_ptr failure;
    auto held = std::make_shared<HeldChanges>();
    held->owner = this;
    try {
        std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
        // Named, not temporaries inside co_await (GCC 12 destroys those twice).
        auto inOperationZone = [&operation, &store] { return operation(*store); };
        auto inBatch = [&inOperationZone, &held] {
            return Zone::run(Zone::Spec().with(kHeldChanges, held), inOperationZone);
        };
        if constexpr (std::is_void_v<R>) {
            co_await store->runInBatch(inBatch);
        } else {
            result = co_await store->runInBatch(inBatch);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    held->open = false;
    if (!failure) deliver(*held);
    turn.complete();
    if (failure) std::rethrow_exception(failure);
    if constexpr (!std::is_void_v<R>) co_return std::move(*result);
}

}  // namespace quorvinel
