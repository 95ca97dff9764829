// Hot paths of the core: the translate function (called for nearly every
// text of every frame) and the cost of awaiting tasks.
#include "core/async/task.h"
#include "core/texts/translate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
