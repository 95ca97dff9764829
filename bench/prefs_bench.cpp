// The preferences store over its JSON file with 2,000 stored keys: how long
// one setInt keeps the UI thread, and how many writes per second it sustains
// when every write waits for the one before (the store's order).
//
//   build/bench/bench_prefs --benchmark_repetitions=5
#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

using quorvinel::JsonFilePreferencesPlatform;
using quorvinel::PreferencesStore;
using quorvinel::Task;

namespace {

constexpr int kStoredKeys = 2000;

template <class T>
decltype(auto) await(Task<T> task) {
    while (!task.isReady()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return task.result();
}

std::shared_ptr<PreferencesStore> filledStore(const QTemporaryDir& dir) {
    auto platform = std::make_shared<JsonFilePreferencesPlatform>(dir.filePath(QStringLiteral("preferences.json")));
    auto store = await(PreferencesStore::create(platform));
    await(store->runInBatch([store]() -> Task<void> {
        for (int i = 0; i < kStoredKeys; ++i) {
            co_await store->setString(QStringLiteral("stored_key_%1").arg(i), QStringLiteral("value of key %1").arg(i));
        }
    }));
    return store;
}

// Time inside setInt only; the write's completion is awaited outside it.
void BM_SetIntUiThread(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = filledStore(dir);
    std::vector<double> micros;
    qint64 value = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        Task<bool> write = store->setInt(QStringLiteral("counter"), ++value);
        const qint64 nanos = timer.nsecsElapsed();
        state.SetIterationTime(double(nanos) / 1e9);
        micros.push_back(double(nanos) / 1e3);
        benchmark::DoNotOptimize(await(std::move(write)));
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_SetIntUiThread)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// Durable writes, one after another, each awaited.
void BM_SustainedWrites(benchmark::State& state) {
    QTemporaryDir dir;
    auto store = filledStore(dir);
    qint64 value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(await(store->setInt(QStringLiteral("counter"), ++value)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SustainedWrites)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
