// Writes one generation after another of a large batch into a preferences
// file until it is killed; the crash test reads what a kill leaves behind.
//
//   prefs_crash_writer <file> loop          commits forever
//   prefs_crash_writer <file> stall <n>     stops for good half-way through
//                                           writing generation n
//   prefs_crash_writer <file> end <n>       hands in generations 1 to n
//                                           without waiting and returns from
//                                           main at once
//
// Prints "committed <n>" after each commit and "stalled" before stopping.

#include "core/async/task.h"
#include "core/prefs/json_file_preferences_platform.h"
#include "core/prefs/preferences_store.h"
#include "prefs_crash_layout.h"

#include <QCoreApplication>

#include <atomic>

#include <cstdio>
#include <unistd.h>

using namespace quorvinel;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <file> loop | stall <generation> | end <generation>\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const bool stall = QByteArray(argv[2]) == "stall";
    const int stallAt = argc > 3 ? std::atoi(argv[3]) : 0;

    auto platform = std::make_shared<JsonFilePreferencesPlatform>(path);
    if (QByteArray(argv[2]) == "end") {
        for (int g = 1; g <= stallAt; ++g) {
            // Keys as the store hands them to the platform.
            const QString& prefix = PreferencesStore::kKeyPrefix;
            PreferenceMap sets;
            for (int k = 0; k < crash_layout::kKeys; ++k) {
                sets.emplace(prefix + crash_layout::key(k), crash_layout::value(g, k));
            }
            sets.emplace(prefix + crash_layout::kGenerationKey, qint64(g));
            platform->setBatch(sets, {});
        }
        std::printf("handed in %d\n", stallAt);
        std::fflush(stdout);
        return 0;
    }
    std::atomic<int> generation = 0;  // read by the probe on the writer thread
    platform->setWriteProbeForTesting([&](int chunk) {
        if (stall && generation == stallAt && chunk == 1) {
            std::printf("stalled\n");
            std::fflush(stdout);
            for (;;) pause();
        }
    });

    launch([&]() -> Task<void> {
        auto store = co_await PreferencesStore::create(platform);
        for (generation = 1;; ++generation) {
            co_await store->runInBatch([&]() -> Task<void> {
                for (int k = 0; k < crash_layout::kKeys; ++k) {
                    co_await store->setString(crash_layout::key(k), crash_layout::value(generation, k));
                }
                co_await store->setInt(crash_layout::kGenerationKey, generation.load());
            });
            std::printf("committed %d\n", generation.load());
            std::fflush(stdout);
        }
    });
    return app.exec();
}
