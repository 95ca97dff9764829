// The updater's two heavy steps: verifying a signed manifest whose payload
// is about 64 KB (canonical text plus Ed25519), and hashing an installer
// file by streaming it (resident memory must stay flat whatever the size).
//
//   build/bench/bench_updater --benchmark_repetitions=5
#include "desktop/updater/app_updater.h"
#include "desktop/updater/manifest_signing.h"
#include "desktop/updater/update_manifest.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>

namespace {

using quorvinel::Json;

Json largePayload() {
    Json changes = Json::array();
    for (int i = 0; changes.dump().size() < 64 * 1024; ++i) {
        changes.push_back("Изменение номер " + std::to_string(i) + ": ускорен поиск и исправлен плеер");
    }
    return Json{{"version", "9.9.0"},
                {"versionCode", 990},
                {"changes", changes},
                {"windowsInstallerUrl", "https://dl.invalid/QuorvinelSetup.exe"},
                {"windowsSha256", std::string(64, 'a')}};
}

void VerifyLargeManifest(benchmark::State& state) {
    const auto key = quorvinel::ManifestSigningKey::generate();
    const Json envelope = quorvinel::signManifestPayload(largePayload(), key);
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvinel::verifySignedManifest(envelope, key.publicKeyBase64()));
    }
    state.SetBytesProcessed(state.iterations() * qint64(envelope.dump().size()));
}
BENCHMARK(VerifyLargeManifest)->Unit(benchmark::kMicrosecond);

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return 0;
}

void FileSha256Streams(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("installer.exe"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no temporary file");
    const QByteArray block(1024 * 1024, 'x');
    for (qint64 i = 0; i < state.range(0); ++i) file.write(block);
    file.close();
    const long before = residentKb();
    for (auto _ : state) benchmark::DoNotOptimize(quorvinel::AppUpdater::fileSha256(path));
    state.counters["rss_growth_kb"] = double(residentKb() - before);
    state.SetBytesProcessed(state.iterations() * state.range(0) * block.size());
}
BENCHMARK(FileSha256Streams)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
