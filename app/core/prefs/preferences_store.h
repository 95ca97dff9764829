#pragma once

#include "core/async/task.h"
#include "core/async/zone.h"
#include "core/prefs/preference_value.h"
#include "core/prefs/preferences_platform.h"

#include <QSet>

#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <type_traits>

namespace quorvinel {

class PreferencesStore;

enum class PreferenceWriteKind { set, remove };

// A write made outside a batch that has not reached the platform yet.
struct PendingPreferenceWrite {
    quint64 id = 0;
    PreferenceWriteKind kind = PreferenceWriteKind::set;
    QString key;  // without the platform prefix
    PreferenceValue value;
};

// The writes of one outermost runInBatch, kept apart until the action ends.
struct PreferencesBatch {
    const PreferencesStore* owner = nullptr;
    PreferenceMap values;          // persisted at the start, plus the batch's writes
    PreferenceMap sets;            // prefixed key -> value to write at commit
    PreferenceKeySet removed;      // prefixed keys to remove at commit
    bool open = true;
    bool aborted = false;
};

// The app's one persistent key-value store.
//
// Reads are synchronous and served from memory. Writes are visible to readers
// at once and reach the platform strictly in call order, one after another;
// a write the platform refuses vanishes again from what readers see. A batch
// groups the writes of one asynchronous action (and of everything it starts:
// the batch travels in the Zone) so that they reach the platform together
// after the action has finished, or not at all.
//
//     auto store = co_await PreferencesStore::instance();
//     store->getString("app_locale_code");
//     co_await store->runInBatch([&]() -> Task<void> {
//         co_await store->setInt("a", 1);
//         co_await store->remove("b");
//     });
//
// UI thread only.
class PreferencesStore : public std::enable_shared_from_this<PreferencesStore> {
public:
    // The namespace every key carries toward the platform.
    static inline const QString kKeyPrefix = QStringLiteral("quorvin.");

    using PlatformFactory = std::function<std::shared_ptr<PreferencesPlatform>()>;

    // The store of the process, created on the first call from the platform's
    // stored values. Calls made while the creation runs share it; a failed
    // creation fails its callers and the next call starts over.
    static Task<std::shared_ptr<PreferencesStore>> instance();
    // Completes when the shared store (if one was made) has finished every
    // write and batch handed in so far; at once when there is none.
    static Task<void> flushInstance();
    // Completes when this store has finished every write handed in so far.
    Task<void> flush();
    // The store when it has been created, else null.
    static std::shared_ptr<PreferencesStore> existingInstance();

    // Test seam: forgets the process store (stores already handed out keep
    // working) and makes later creations use `factory` (null: the JSON file
    // under the application data folder).
    static void resetInstanceForTesting(PlatformFactory factory = {});
    // Test seam: `observer` hears the key of every read of any store (null:
    // nobody listens), so a test can tell that a screen read nothing.
    static void setReadObserverForTesting(std::function<void(const QString& key)> observer);

    // A store of its own over `platform`, outside the process instance.
    static Task<std::shared_ptr<PreferencesStore>> create(std::shared_ptr<PreferencesPlatform> platform);

    // Readers: the open batch of the calling context first, else the visible
    // values. A typed reader of a value of another type throws
    // PreferenceTypeError; absent keys give none.
    std::optional<PreferenceValue> get(const QString& key) const;
    std::optional<QString> getString(const QString& key) const;
    std::optional<bool> getBool(const QString& key) const;
    std::optional<qint64> getInt(const QString& key) const;
    std::optional<double> getDouble(const QString& key) const;
    std::optional<QStringList> getStringList(const QString& key) const;
    bool containsKey(const QString& key) const;
    QSet<QString> getKeys() const;

    // Writers: true when stored (inside an open batch: at once, persisted at
    // the commit), false when the platform refused, or the platform's failure.
    // setValue fails with PreconditionError when `value` is not of `type`.
    Task<bool> setValue(PreferenceType type, const QString& key, const PreferenceValue& value);
    Task<bool> setBool(const QString& key, bool value);
    Task<bool> setInt(const QString& key, qint64 value);
    Task<bool> setDouble(const QString& key, double value);
    Task<bool> setString(const QString& key, const QString& value);
    Task<bool> setStringList(const QString& key, const QStringList& value);
    Task<bool> remove(const QString& key);

    // Runs `action` (a callable returning Task<R>) with a batch and gives its
    // result once the batch has been persisted. Inside an open batch the
    // action joins it. Failures: the action's own; StateException when a
    // joined action failed and the failure was caught ("aborted"), or when
    // the platform refused the commit; the platform's failure.
    template <class F>
    auto runInBatch(F action) -> std::invoke_result_t<F&>;

    // True when the calling context runs inside an open batch of this store.
    bool inBatch() const { return activeBatch() != nullptr; }

    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

private:
    // Stores live in shared_ptrs only (their write steps keep them alive).
    struct Token {};

public:
    PreferencesStore(Token, std::shared_ptr<PreferencesPlatform> platform, PreferenceMap loaded);

private:
    struct Step {
        Zone::Ptr zone;
        std::function<Task<void>()> run;  // never fails
    };
    using ActiveBatches = std::vector<std::shared_ptr<PreferencesBatch>>;
    static const ZoneKey<std::shared_ptr<const ActiveBatches>> kActiveBatches;

    static Task<PreferenceMap> loadPlatformValues(PreferencesPlatform& platform);

    std::shared_ptr<PreferencesBatch> activeBatch() const;
    const PreferenceMap& visibleValues() const;

    Task<bool> writeOutsideBatch(PreferenceWriteKind kind, const QString& key, const PreferenceValue& value);
    void enqueueWrite(std::function<Task<void>()> step);
    Task<void> pumpWriteChain();
    Task<void> persistWrite(PendingPreferenceWrite write, Completer<bool> done);
    void onOperationDone(quint64 writeId);
    void rebuildVisibleCache();

    Task<void> runInBatchErased(std::function<Task<void>()> action);
    Task<void> joinBatch(std::shared_ptr<PreferencesBatch> batch, std::function<Task<void>()> action);
    Task<void> runBatch(std::function<Task<void>()> action, Completer<void> done);
    Task<bool> commitBatch(std::shared_ptr<PreferencesBatch> batch);
    Task<void> reloadFromPlatform();

    template <class R, class F>
    static Task<void> keepResult(std::shared_ptr<std::optional<R>> slot, F action) {
        slot->emplace(co_await action());
    }

    std::shared_ptr<PreferencesPlatform> platform_;
    PreferenceMap persisted_;
    PreferenceMap visible_;
    std::list<PendingPreferenceWrite> pending_;
    quint64 nextWriteId_ = 0;
    // The write chain: steps run one at a time, in order.
    std::deque<Step> chain_;
    bool chainRunning_ = false;
};

template <class F>
auto PreferencesStore::runInBatch(F action) -> std::invoke_result_t<F&> {
    using TaskType = std::invoke_result_t<F&>;
    static_assert(IsTask<TaskType>::value, "runInBatch takes a callable returning a Task");
    using R = typename TaskType::value_type;
    if constexpr (std::is_void_v<R>) {
        return runInBatchErased(std::function<Task<void>()>(std::move(action)));
    } else {
        auto slot = std::make_shared<std::optional<R>>();
        Task<void> batch = runInBatchErased([slot, action = std::move(action)]() mutable {
            return keepResult<R>(slot, action);
        });
        return [](Task<void> batch, std::shared_ptr<std::optional<R>> slot) -> Task<R> {
            co_await batch;
            co_return std::move(**slot);
        }(std::move(batch), std::move(slot));
    }
}

}  // namespace quorvinel
