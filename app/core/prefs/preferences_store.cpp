#include "core/prefs/preferences_store.h"

#include "core/errors.h"
#include "core/prefs/json_file_preferences_platform.h"
#include "core/service_reset.h"

namespace quorvinel {
namespace {

struct InstanceSlot {
    std::shared_ptr<PreferencesStore> store;
    Task<std::shared_ptr<PreferencesStore>> creation;  // while one runs
    quint64 attempt = 0;
    PreferencesStore::PlatformFactory factory;
};

InstanceSlot& instanceSlot() {
    static InstanceSlot slot;
    return slot;
}

// Tests start from no store and the default platform.
const ServiceReset storeReset([] { PreferencesStore::resetInstanceForTesting(); });

std::shared_ptr<PreferencesPlatform> defaultPlatform() { return std::make_shared<JsonFilePreferencesPlatform>(); }

Task<std::shared_ptr<PreferencesStore>> createInstance(quint64 attempt, PreferencesStore::PlatformFactory factory) {
    std::shared_ptr<PreferencesStore> store;
    std::exception_ptr error;
    try {
        std::shared_ptr<PreferencesPlatform> platform = factory ? factory() : defaultPlatform();
        store = co_await PreferencesStore::create(std::move(platform));
    } catch (...) {
        error = std::current_exception();
    }
    InstanceSlot& slot = instanceSlot();
    if (slot.attempt == attempt) {
        if (store) slot.store = store;
        slot.creation = {};
    }
    if (error) std::rethrow_exception(error);
    co_return store;
}

}  // namespace

const ZoneKey<std::shared_ptr<const PreferencesStore::ActiveBatches>> PreferencesStore::kActiveBatches{
    "preferences_batches"};

// ---- creation -------------------------------------------------------------

Task<std::shared_ptr<PreferencesStore>> PreferencesStore::instance() {
    InstanceSlot& slot = instanceSlot();
    if (slot.store) return Task<std::shared_ptr<PreferencesStore>>::fromValue(slot.store);
    if (!slot.creation.isValid()) {
        const quint64 attempt = ++slot.attempt;
        slot.creation = createInstance(attempt, slot.factory);
        // A creation that finished at once has already left the slot, but
        // was put back by the assignment above.
        if (slot.creation.isReady()) {
            auto finished = std::move(slot.creation);
            slot.creation = {};
            return finished;
        }
    }
    return slot.creation;
}

std::shared_ptr<PreferencesStore> PreferencesStore::existingInstance() { return instanceSlot().store; }

Task<void> PreferencesStore::flushInstance() {
    const std::shared_ptr<PreferencesStore> store = instanceSlot().store;
    return store ? store->flush() : Task<void>::ready();
}

Task<void> PreferencesStore::flush() {
    Completer<void> done;
    Task<void> flushed = done.task();
    // A marker step: the chain runs in order, so it ends after every earlier write.
    enqueueWrite([done]() -> Task<void> {
        done.complete();
        co_return;
    });
    return flushed;
}

void PreferencesStore::resetInstanceForTesting(PlatformFactory factory) {
    InstanceSlot& slot = instanceSlot();
    slot.store.reset();
    slot.creation = {};
    ++slot.attempt;
    slot.factory = std::move(factory);
}

Task<std::shared_ptr<PreferencesStore>> PreferencesStore::create(std::shared_ptr<PreferencesPlatform> platform) {
    if (!platform) throw StateException(QStringLiteral("no preferences platform"));
    PreferenceMap loaded = co_await loadPlatformValues(*platform);
    co_return std::make_shared<PreferencesStore>(Token{}, std::move(platform), std::move(loaded));
}

PreferencesStore::PreferencesStore(Token, std::shared_ptr<PreferencesPlatform> platform, PreferenceMap loaded)
    : platform_(std::move(platform)), persisted_(loaded), visible_(std::move(loaded)) {}

Task<PreferenceMap> PreferencesStore::loadPlatformValues(PreferencesPlatform& platform) {
    const PreferenceMap all = co_await platform.getAll();
    PreferenceMap values;
    for (const auto& [key, value] : all) {
        if (key.startsWith(kKeyPrefix)) values.emplace(key.mid(kKeyPrefix.size()), value);
    }
    co_return values;
}

// ---- readers --------------------------------------------------------------

std::shared_ptr<PreferencesBatch> PreferencesStore::activeBatch() const {
    const auto* batches = Zone::lookup(kActiveBatches);
    if (!batches || !*batches) return nullptr;
    for (const auto& batch : **batches) {
        if (batch->owner == this && batch->open) return batch;
    }
    return nullptr;
}

namespace {
std::function<void(const QString&)>& readObserver() {
    static std::function<void(const QString&)> observer;
    return observer;
}
void noteRead(const QString& key) {
    if (const auto& observer = readObserver()) observer(key);
}
}  // namespace

void PreferencesStore::setReadObserverForTesting(std::function<void(const QString& key)> observer) {
    readObserver() = std::move(observer);
}

const PreferenceMap& PreferencesStore::visibleValues() const {
    if (auto batch = activeBatch()) return batch->values;
    return visible_;
}

std::optional<PreferenceValue> PreferencesStore::get(const QString& key) const {
    noteRead(key);
    const PreferenceMap& values = visibleValues();
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

namespace {
template <class T, class Accessor>
std::optional<T> typedRead(const std::optional<PreferenceValue>& value, const QString& key, PreferenceType wanted,
                           Accessor accessor) {
    if (!value) return std::nullopt;
    if (const auto* typed = accessor(*value)) return *typed;
    throw PreferenceTypeError(key, value->type(), wanted);
}
}  // namespace

std::optional<QString> PreferencesStore::getString(const QString& key) const {
    return typedRead<QString>(get(key), key, PreferenceType::String, [](const PreferenceValue& v) { return v.asString(); });
}

std::optional<bool> PreferencesStore::getBool(const QString& key) const {
    return typedRead<bool>(get(key), key, PreferenceType::Bool, [](const PreferenceValue& v) { return v.asBool(); });
}

std::optional<qint64> PreferencesStore::getInt(const QString& key) const {
    return typedRead<qint64>(get(key), key, PreferenceType::Int, [](const PreferenceValue& v) { return v.asInt(); });
}

std::optional<double> PreferencesStore::getDouble(const QString& key) const {
    return typedRead<double>(get(key), key, PreferenceType::Double, [](const PreferenceValue& v) { return v.asDouble(); });
}

std::optional<QStringList> PreferencesStore::getStringList(const QString& key) const {
    return typedRead<QStringList>(get(key), key, PreferenceType::StringList,
                                  [](const PreferenceValue& v) { return v.asStringList(); });
}

bool PreferencesStore::containsKey(const QString& key) const {
    noteRead(key);
    return visibleValues().count(key) > 0;
}

QSet<QString> PreferencesStore::getKeys() const {
    noteRead(QStringLiteral("*"));
    QSet<QString> keys;
    for (const auto& [key, value] : visibleValues()) keys.insert(key);
    return keys;
}

// ---- writers --------------------------------------------------------------

Task<bool> PreferencesStore::setValue(PreferenceType type, const QString& key, const PreferenceValue& value) {
    if (value.type() != type) {
        return Task<bool>::fromError(std::make_exception_ptr(PreconditionError(
            QStringLiteral("a %1 value cannot be written as %2 under \"%3\"")
                .arg(preferenceTypeName(value.type()), preferenceTypeName(type), key))));
    }
    if (auto batch = activeBatch()) {
        const QString prefixed = kKeyPrefix + key;
        batch->values.insert_or_assign(key, value);
        batch->removed.erase(prefixed);
        batch->sets.insert_or_assign(prefixed, value);
        return Task<bool>::fromValue(true);
    }
    return writeOutsideBatch(PreferenceWriteKind::set, key, value);
}

Task<bool> PreferencesStore::setBool(const QString& key, bool value) { return setValue(PreferenceType::Bool, key, value); }
Task<bool> PreferencesStore::setInt(const QString& key, qint64 value) { return setValue(PreferenceType::Int, key, value); }
Task<bool> PreferencesStore::setDouble(const QString& key, double value) {
    return setValue(PreferenceType::Double, key, value);
}
Task<bool> PreferencesStore::setString(const QString& key, const QString& value) {
    return setValue(PreferenceType::String, key, value);
}
Task<bool> PreferencesStore::setStringList(const QString& key, const QStringList& value) {
    return setValue(PreferenceType::StringList, key, value);
}

Task<bool> PreferencesStore::remove(const QString& key) {
    if (auto batch = activeBatch()) {
        const QString prefixed = kKeyPrefix + key;
        batch->values.erase(key);
        batch->sets.erase(prefixed);
        batch->removed.insert(prefixed);
        return Task<bool>::fromValue(true);
    }
    return writeOutsideBatch(PreferenceWriteKind::remove, key, {});
}

Task<bool> PreferencesStore::writeOutsideBatch(PreferenceWriteKind kind, const QString& key, const PreferenceValue& value) {
    PendingPreferenceWrite write{++nextWriteId_, kind, key, value};
    pending_.push_back(write);
    if (kind == PreferenceWriteKind::set) visible_.insert_or_assign(key, value);
    else visible_.erase(key);

    // Take the handle first: an idle chain runs the step before enqueueWrite
    // returns, and a failure finished without a handle counts as unobserved.
    Completer<bool> done;
    Task<bool> result = done.task();
    auto self = shared_from_this();
    enqueueWrite([self, write, done] { return self->persistWrite(write, done); });
    return result;
}

void PreferencesStore::enqueueWrite(std::function<Task<void>()> step) {
    chain_.push_back(Step{Zone::current(), std::move(step)});
    if (chainRunning_) return;
    chainRunning_ = true;
    auto self = shared_from_this();
    // The pump belongs to no caller: it must not keep a caller's zone (or a
    // batch in it) alive, and each step gets its own caller's zone instead.
    Zone::runIn(Zone::root(), [self] { return self->pumpWriteChain(); });
}

// One loop rather than a chain of continuations: a long queue (writes piled
// up behind a batch) then runs without nesting one resumption in the next.
Task<void> PreferencesStore::pumpWriteChain() {
    auto self = shared_from_this();
    while (!chain_.empty()) {
        Step step = std::move(chain_.front());
        chain_.pop_front();
        try {
            co_await Zone::runIn(step.zone, step.run);
        } catch (...) {
            // Steps deliver their own failures; nothing may stop the chain.
        }
    }
    chainRunning_ = false;
}

Task<void> PreferencesStore::persistWrite(PendingPreferenceWrite write, Completer<bool> done) {
    bool stored = false;
    std::exception_ptr error;
    try {
        const QString prefixed = kKeyPrefix + write.key;
        if (write.kind == PreferenceWriteKind::set) stored = co_await platform_->setValue(prefixed, write.value);
        else stored = co_await platform_->remove(prefixed);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error && stored) {
        if (write.kind == PreferenceWriteKind::set) persisted_.insert_or_assign(write.key, write.value);
        else persisted_.erase(write.key);
    }
    onOperationDone(write.id);
    if (error) done.completeError(error);
    else done.complete(stored);
}

void PreferencesStore::onOperationDone(quint64 writeId) {
    pending_.remove_if([writeId](const PendingPreferenceWrite& w) { return w.id == writeId; });
    rebuildVisibleCache();
}

void PreferencesStore::rebuildVisibleCache() {
    visible_ = persisted_;
    for (const auto& write : pending_) {
        if (write.kind == PreferenceWriteKind::set) visible_.insert_or_assign(write.key, write.value);
        else visible_.erase(write.key);
    }
}

// ---- batches --------------------------------------------------------------

Task<void> PreferencesStore::runInBatchErased(std::function<Task<void>()> action) {
    if (auto batch = activeBatch()) return joinBatch(std::move(batch), std::move(action));
    Completer<void> done;
    Task<void> result = done.task();
    auto self = shared_from_this();
    enqueueWrite([self, action = std::move(action), done] { return self->runBatch(action, done); });
    return result;
}

Task<void> PreferencesStore::joinBatch(std::shared_ptr<PreferencesBatch> batch, std::function<Task<void>()> action) {
    try {
        co_await action();
    } catch (...) {
        batch->aborted = true;
        throw;
    }
}

Task<void> PreferencesStore::runBatch(std::function<Task<void>()> action, Completer<void> done) {
    auto batch = std::make_shared<PreferencesBatch>();
    batch->owner = this;
    batch->values = persisted_;

    // Batches of other stores opened around this one stay active inside it.
    auto batches = std::make_shared<ActiveBatches>();
    if (const auto* outer = Zone::lookup(kActiveBatches); outer && *outer) {
        for (const auto& other : **outer) {
            if (other->open && other->owner != this) batches->push_back(other);
        }
    }
    batches->push_back(batch);

    std::exception_ptr actionError;
    try {
        auto batchZone = Zone::Spec().with(kActiveBatches, std::shared_ptr<const ActiveBatches>(std::move(batches)));
        co_await Zone::run(std::move(batchZone), action);
    } catch (...) {
        actionError = std::current_exception();
    }
    batch->open = false;
    if (actionError) {
        batch->aborted = true;
        done.completeError(actionError);
        co_return;
    }
    if (batch->aborted) {
        done.completeError(StateException(QStringLiteral("Preferences batch was aborted")));
        co_return;
    }

    bool committed = false;
    std::exception_ptr commitError;
    try {
        committed = co_await commitBatch(batch);
    } catch (...) {
        commitError = std::current_exception();
    }
    if (!commitError && !committed) {
        commitError = std::make_exception_ptr(StateException(QStringLiteral("Preferences batch failed to persist")));
    }
    if (commitError) {
        co_await reloadFromPlatform();
        done.completeError(commitError);
        co_return;
    }
    persisted_ = batch->values;
    rebuildVisibleCache();
    done.complete();
}

Task<bool> PreferencesStore::commitBatch(std::shared_ptr<PreferencesBatch> batch) {
    if (batch->sets.empty() && batch->removed.empty()) co_return true;
    try {
        co_return co_await platform_->setBatch(batch->sets, batch->removed);
    } catch (const PreferencesBatchUnsupported&) {
        // One call per key below.
    }
    for (const QString& key : batch->removed) {
        if (!co_await platform_->remove(key)) co_return false;
    }
    for (const auto& [key, value] : batch->sets) {
        if (!co_await platform_->setValue(key, value)) co_return false;
    }
    co_return true;
}

Task<void> PreferencesStore::reloadFromPlatform() {
    try {
        // A failed re-read keeps the last known values: better than readers
        // suddenly seeing an empty store.
        persisted_ = co_await loadPlatformValues(*platform_);
        rebuildVisibleCache();
    } catch (...) {
    }
}

}  // namespace quorvinel
