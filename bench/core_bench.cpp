// Hot paths of the core: the translate function (called for nearly every
// text of every frame) and the cost of awaiting tasks.
#include "core/async/task.h"
#include "core/texts/translate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <QElapsedTimer>
#include <QThread>

using quorvinel::Task;

static void BM_TranslateDictionaryHit(benchmark::State& state) {
    quorvinel::setAppLanguageSource([] { return QStringLiteral("en"); });
    const QString text = QStringLiteral("Быстрые действия");
    for (auto _ : state) benchmark::DoNotOptimize(quorvinel::translateText(text));
}
BENCHMARK(BM_TranslateDictionaryHit);

static void BM_TranslateTemplateMemo(benchmark::State& state) {
    quorvinel::setAppLanguageSource([] { return QStringLiteral("uk"); });
    const QString text = QStringLiteral("12 серии");
    for (auto _ : state) benchmark::DoNotOptimize(quorvinel::translateText(text));
}
BENCHMARK(BM_TranslateTemplateMemo);

static void BM_TranslateMissDistinct(benchmark::State& state) {
    quorvinel::setAppLanguageSource([] { return QStringLiteral("en"); });
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(quorvinel::translateText(QStringLiteral("нет такого текста %1").arg(i++)));
}
BENCHMARK(BM_TranslateMissDistinct);

static Task<int> leaf(int v) { co_return v; }
static Task<int> chain(int depth) {
    int sum = 0;
    for (int i = 0; i < depth; ++i) sum += co_await leaf(i);
    co_return sum;
}

static void BM_TaskAwaitReady(benchmark::State& state) {
    for (auto _ : state) {
        auto task = chain(100);
        benchmark::DoNotOptimize(task.result());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TaskAwaitReady);

// One await of a task that is still pending when awaited: the awaiter
// suspends and resumes through the completer.
static void BM_TaskAwaitPending(benchmark::State& state) {
    auto awaiter = [](Task<int> task) -> Task<int> { co_return co_await task; };
    for (auto _ : state) {
        quorvinel::Completer<int> completer;
        auto task = awaiter(completer.task());
        completer.complete(1);
        benchmark::DoNotOptimize(task.result());
    }
}
BENCHMARK(BM_TaskAwaitPending);

static Task<int> nextLink(Task<int> previous) { co_return co_await previous + 1; }

// A chain of pending tasks, each awaiting the one before, resolved at once
// from its root, on a thread with a 512 KiB stack: recursive resumption
// would need about a hundred times that, so finishing at all shows the
// resolution runs with flat stack.
static void BM_PendingChainResolve(benchmark::State& state) {
    const int links = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int result = -1;
        double seconds = 0;
        QThread* thread = QThread::create([&] {
            quorvinel::Completer<int> root;
            Task<int> chain = root.task();
            for (int i = 0; i < links; ++i) chain = nextLink(chain);
            QElapsedTimer clock;
            clock.start();
            root.complete(0);
            seconds = clock.nsecsElapsed() / 1e9;
            result = chain.result();
        });
        thread->setStackSize(512 * 1024);
        thread->start();
        thread->wait();
        delete thread;
        if (result != links) state.SkipWithError("chain did not resolve");
        state.SetIterationTime(seconds);
    }
    state.counters["ns_per_link"] = benchmark::Counter(static_cast<double>(links), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * links);
}
BENCHMARK(BM_PendingChainResolve)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
