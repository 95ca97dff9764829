#include "player/mpv/desktop_video_player_service.h"
#include "desktop/first_frame_watch.h"
#include "desktop/process_start_clock.h"
#include "player/mpv/mpv_module_loader.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QSemaphore>
#include <QSet>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <chrono>
#include <clocale>
#include <memory>
#include <thread>

#include <dlfcn.h>

using namespace std::chrono_literals;
using quorvinel::mpv::MpvModuleLoader;
using quorvinel::test::runTask;

namespace {

const auto kLoadedAt = std::chrono::steady_clock::now();

}  // namespace

TEST(MpvModuleLoaderTest, LoadsOnceFromAnyThreadAndSaysWhatWentWrong) {
    QTemporaryDir empty;
    MpvModuleLoader missing({empty.path()}, MpvModuleLoader::defaultBaseName());
    EXPECT_EQ(missing.load(), nullptr);
    EXPECT_EQ(missing.error(), QStringLiteral("libquorvinel_mpv.so not found in ") + empty.path());
    EXPECT_FALSE(missing.isLoaded());

    MpvModuleLoader stale({QStringLiteral(QUORVINEL_TEST_MODULE_DIR)}, QStringLiteral("quorvinel_mpv_stale"));
    EXPECT_EQ(stale.load(), nullptr);
    EXPECT_TRUE(stale.error().endsWith("libquorvinel_mpv_stale.so was built for another version of the app"))
        << stale.error().toStdString();

    // A worker and this thread at once get the one back end.
    MpvModuleLoader loader(MpvModuleLoader::defaultSearchFolders(), MpvModuleLoader::defaultBaseName());
    QFuture<quorvinel::mpv::MpvBackend*> fromWorker = QtConcurrent::run([&loader] { return loader.load(); });
    quorvinel::mpv::MpvBackend* here = loader.load();
    ASSERT_NE(here, nullptr) << loader.error().toStdString();
    EXPECT_EQ(fromWorker.result(), here);
    EXPECT_EQ(here->apiVersion(), quorvinel::mpv::kMpvBackendApiVersion);
    EXPECT_TRUE(loader.modulePath().endsWith("/libquorvinel_mpv.so"));
}

namespace {

// The module file the loader finds, or empty.
QString installedModule() {
    for (const QString& folder : MpvModuleLoader::defaultSearchFolders()) {
        if (QFileInfo::exists(folder + QStringLiteral("/libquorvinel_mpv.so")))
            return folder + QStringLiteral("/libquorvinel_mpv.so");
    }
    return {};
}

// Whether this process has mapped libmpv's libraries already: a load then
// has none left to wait for turns between.
bool libmpvMappedAlready(const QString& module) {
    const auto isLoaded = [](const QByteArray& name) {
        void* handle = dlopen(name.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle) dlclose(handle);
        return handle != nullptr;
    };
    return MpvModuleLoader::leafFirstDependencies(module, isLoaded).size() < 2;
}

}  // namespace

// A worker's load waits for its turn before each library it maps, and stops
// waiting once a use that cannot wait asks for the module: that use waits
// for the load, which would otherwise wait for turn after turn. A suite of
// its own: run after another load, it finds libmpv mapped already.
TEST(MpvModuleLoaderTurnsTest, WaitsForATurnBeforeEachLibraryUntilAUseCannotWait) {
    MpvModuleLoader loader(MpvModuleLoader::defaultSearchFolders(), MpvModuleLoader::defaultBaseName());
    const QString module = installedModule();
    ASSERT_FALSE(module.isEmpty());
    if (libmpvMappedAlready(module)) GTEST_SKIP() << "libmpv is mapped in this process already";

    std::atomic<int> turns{0};
    QFuture<quorvinel::mpv::MpvBackend*> needed;
    const auto waitForTurn = [&] {
        if (++turns > 1) return;
        // The first library's turn: a use that cannot wait comes meanwhile.
        needed = QtConcurrent::run([&loader] { return loader.load(); });
        while (!loader.isNeededNow()) std::this_thread::yield();
    };
    quorvinel::mpv::MpvBackend* backend = loader.load(waitForTurn);
    ASSERT_NE(backend, nullptr) << loader.error().toStdString();
    EXPECT_EQ(turns, 1) << "the worker went on waiting for turns once the module was needed";
    EXPECT_EQ(needed.result(), backend);
}

// Between libraries the load waits for the window's frame to end, and a
// frame's fills wait for threads of the shared pool, of which a single-core
// machine has one: a load holding it held every frame for as long as it
// waited. Its own suite, like the turns test: libmpv must not be mapped yet.
TEST(DesktopVideoPlayerServiceTurnsTest, TheLoadWaitsForItsTurnsWithoutHoldingASharedThread) {
    const QString module = installedModule();
    ASSERT_FALSE(module.isEmpty());
    if (libmpvMappedAlready(module)) GTEST_SKIP() << "libmpv is mapped in this process already";

    QThreadPool& shared = *QThreadPool::globalInstance();
    const int threads = shared.maxThreadCount();
    shared.setMaxThreadCount(1);
    auto& service = quorvinel::DesktopVideoPlayerService::instance();
    std::atomic<int> turns{0};
    std::atomic<bool> sharedRan{false};
    service.setLibraryTurns([&] {
        if (++turns > 1) return;
        // A frame's fill, in the first library's turn.
        auto ran = std::make_shared<QSemaphore>();
        shared.start([ran] { ran->release(); });
        sharedRan = ran->tryAcquire(1, 5000);
    });
    service.ensureInitialized();
    runTask(service.load(), 60s);
    service.setLibraryTurns({});
    shared.waitForDone(5000);
    shared.setMaxThreadCount(threads);
    ASSERT_NE(service.backend(), nullptr);
    EXPECT_GE(turns, 1);
    EXPECT_TRUE(sharedRan) << "the shared pool's one thread was held by the load waiting for its turn";
}

// The module's libraries in an order to load them one by one: each after
// those it needs, none twice, and none of what is loaded already.
TEST(MpvModuleLoaderTest, ListsTheModulesLibrariesEachAfterThoseItNeeds) {
    const QString module = installedModule();
    ASSERT_FALSE(module.isEmpty());
    const auto nothingLoaded = [](const QByteArray&) { return false; };
    const QList<QByteArray> order = MpvModuleLoader::leafFirstDependencies(module, nothingLoaded);
    const auto at = [&order](const char* prefix) {
        for (int i = 0; i < order.size(); ++i) {
            if (order[i].startsWith(prefix)) return i;
        }
        return -1;
    };
    ASSERT_GE(at("libmpv.so"), 0) << order.join(' ').toStdString();
    ASSERT_GE(at("libavcodec.so"), 0) << order.join(' ').toStdString();
    EXPECT_LT(at("libc.so.6"), at("libavcodec.so"));
    EXPECT_LT(at("libavcodec.so"), at("libmpv.so"));
    EXPECT_LT(at("libQt6Core.so"), at("libQt6Gui.so"));
    EXPECT_EQ(QSet<QByteArray>(order.begin(), order.end()).size(), order.size());

    // What is loaded is left out with all it alone needs.
    const QList<QByteArray> withMpv =
        MpvModuleLoader::leafFirstDependencies(module, [](const QByteArray& name) { return name.startsWith("libmpv.so"); });
    EXPECT_FALSE(withMpv.contains(order[at("libmpv.so")]));
    EXPECT_FALSE(withMpv.contains(order[at("libavcodec.so")]));
    EXPECT_TRUE(withMpv.contains(order[at("libQt6Gui.so")]));

    // Files that are no ELF object, or only its start, list nothing.
    QTemporaryDir dir;
    QFile text(dir.filePath(QStringLiteral("text.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    QFile whole(module);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QFile cut(dir.filePath(QStringLiteral("cut.so")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(whole.read(200));
    cut.close();
    for (const QString& file : {text.fileName(), cut.fileName(), dir.filePath(QStringLiteral("missing.so"))}) {
        EXPECT_TRUE(MpvModuleLoader::leafFirstDependencies(file, nothingLoaded).isEmpty()) << file.toStdString();
    }
}

TEST(MpvModuleLoaderTest, ProbeNeedsTheCNumericLocale) {
    quorvinel::mpv::MpvBackend* backend = MpvModuleLoader::instance().load();
    ASSERT_NE(backend, nullptr) << MpvModuleLoader::instance().error().toStdString();
    quorvinel::mpv::MpvBackendInfo info;
    QString error;
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    EXPECT_FALSE(backend->probe(info, error));
    EXPECT_EQ(error, QStringLiteral("the numeric locale is not \"C\""));

    std::setlocale(LC_NUMERIC, "C");
    error.clear();
    ASSERT_TRUE(backend->probe(info, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(info.clientApiVersion.startsWith("2.")) << info.clientApiVersion.toStdString();
    EXPECT_TRUE(info.mpvVersion.startsWith("mpv ")) << info.mpvVersion.toStdString();
    EXPECT_FALSE(info.ffmpegVersion.isEmpty());
}

TEST(DesktopVideoPlayerServiceTest, AUseBeforeTheLoadEndsTakesTheBackEndAtOnceWithOneVideoLine) {
    auto& service = quorvinel::DesktopVideoPlayerService::instance();
    int readySignals = 0;
    QObject::connect(&service, &quorvinel::DesktopVideoPlayerService::readyChanged, [&] { ++readySignals; });
    // The log is not opened here: its lines go to the console.
    testing::internal::CaptureStderr();
    std::setlocale(LC_NUMERIC, "C.UTF-8");
    service.ensureInitialized();  // the start-up step: the locale, no module
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_FALSE(service.isReady());

    quorvinel::Task<void> load = service.load();
    // Used before the worker is done: loaded (or waited for) right here.
    quorvinel::mpv::MpvBackend* backend = service.backend();
    ASSERT_NE(backend, nullptr);
    EXPECT_TRUE(service.isReady());
    runTask(load);
    runTask(service.load());
    EXPECT_EQ(service.backend(), backend);
    const QString console = QString::fromStdString(testing::internal::GetCapturedStderr());

    EXPECT_EQ(console.count("[VIDEO] Desktop video back end ready: "), 1) << console.toStdString();
    EXPECT_TRUE(console.contains(service.backendDescription()));
    EXPECT_TRUE(service.backendDescription().startsWith("libmpv client API 2."));
    EXPECT_FALSE(console.contains("[ERROR]")) << console.toStdString();
    EXPECT_EQ(readySignals, 1);
}

TEST(FirstFrameTest, TheSwapIsTimedFromProcessStart) {
    const auto sinceLoaded = std::chrono::steady_clock::now() - kLoadedAt;
    const auto before = quorvinel::timeSinceProcessStart();
    // The process started before this file's statics were made.
    EXPECT_GE(before, std::chrono::duration_cast<std::chrono::microseconds>(sinceLoaded));

    QQuickWindow window;
    window.resize(64, 64);
    window.show();
    const auto swappedAt = runTask(quorvinel::nextFrameSwap(window));
    EXPECT_GE(swappedAt, before);
    EXPECT_LE(swappedAt, quorvinel::timeSinceProcessStart());

    EXPECT_EQ(quorvinel::firstFrameLogLine(std::chrono::microseconds(512'900), false),
              "First frame drawn 512 ms after process start");
    EXPECT_EQ(quorvinel::firstFrameLogLine(std::chrono::microseconds(98'000), true),
              "Hidden start ready 98 ms after process start (no frame drawn)");
}
