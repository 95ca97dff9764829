// Decoding of a large catalog-like reply: how long the UI thread is blocked
// when the decode runs on the background worker, against the whole decode.
#include "core/api/json_reply_decoding.h"
#include "core/async/task.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace {

// About 1 MB of post-list JSON.
QString catalogReply() {
    QString text = QStringLiteral(R"({"status":"success","result":[)");
    for (int i = 0; text.size() < 1'000'000; ++i) {
        if (i) text += QLatin1Char(',');
        text += QStringLiteral(R"({"id":%1,"title":"Название аниме %1","alt_name":"Anime title %1",)"
                               R"("poster":"https://example.invalid/uploads/posters/%1.webp","rating":"8.%2",)"
                               R"("xfields":"year|2023||status|ongoing||episodes|12||genre|драма, фэнтези",)"
                               R"("short_story":"<p>Краткое описание серии %1 с <b>разметкой</b>.</p>","news_read":%3})")
                    .arg(i)
                    .arg(i % 10)
                    .arg(i * 37);
    }
    text += QStringLiteral("]}");
    return text;
}

void BM_DecodeOnUiThread(benchmark::State& state) {
    const QString text = catalogReply();
    for (auto _ : state) benchmark::DoNotOptimize(quorvinel::decodeJsonMap(text));
    state.counters["chars"] = double(text.size());
}
BENCHMARK(BM_DecodeOnUiThread)->Unit(benchmark::kMillisecond);

// Wall time per decode on the worker; "ui_blocked_ms" is the longest stretch
// the UI event loop went without running a 1 ms heartbeat timer.
void BM_DecodeInBackground(benchmark::State& state) {
    const QString text = catalogReply();
    double worstGapMs = 0;
    for (auto _ : state) {
        QElapsedTimer sinceBeat;
        sinceBeat.start();
        double gapMs = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            gapMs = std::max(gapMs, sinceBeat.nsecsElapsed() / 1e6);
            sinceBeat.restart();
        });
        heartbeat.start();
        quorvinel::Task<quorvinel::Json> task = quorvinel::decodeJsonMapInBackground(text);
        while (!task.isReady()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        gapMs = std::max(gapMs, sinceBeat.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(task.result());
        worstGapMs = std::max(worstGapMs, gapMs);
    }
    state.counters["ui_blocked_ms"] = worstGapMs;
}
BENCHMARK(BM_DecodeInBackground)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
