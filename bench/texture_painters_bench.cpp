// The full-screen textures' cost per frame: the hatch, the slanted grid and
// the podium streak drawn into a 1920 × 1080 picture, as a painted item's
// frame does.
//
//   build/bench/bench_texture_painters --benchmark_repetitions=5
#include "core/ui/texture_painters.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

const QSizeF kBox(1920, 1080);

template <class Draw>
void frames(benchmark::State& state, Draw draw) {
    QImage image(kBox.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        draw(painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void DiagonalHatch(benchmark::State& state) {
    frames(state, [](QPainter& p) { quorvinel::DiagonalHatchPainter::draw(p, kBox, {0.12}); });
}

void SlantedGrid(benchmark::State& state) {
    frames(state, [](QPainter& p) { quorvinel::SlantedGridPainter::draw(p, kBox, {QColor(255, 255, 255, 40)}); });
}

void PodiumStreak(benchmark::State& state) {
    double phase = 0;
    frames(state, [&](QPainter& p) {
        phase += 1.0 / 60;
        quorvinel::PodiumStreakPainter::draw(p, kBox, {phase, QColor(0xFFC86A), QColor(0x7E73FF), true});
    });
}

BENCHMARK(DiagonalHatch)->Unit(benchmark::kMillisecond);
BENCHMARK(SlantedGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(PodiumStreak)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
