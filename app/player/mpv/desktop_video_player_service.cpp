#include "player/mpv/desktop_video_player_service.h"

#include "core/async/waiting_work.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/startup/start_routines.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "player/mpv/mpv_module_loader.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <clocale>

namespace quorvinel {
namespace {

// The first frame does not need the player: its module loads after it, once
// the web engine has started (both at once hold the UI thread longer, the
// dynamic loader being shared). A failed web engine is the warm-up's to report.
Task<void> loadAfterWebEngine() {
    try {
        co_await DesktopWebViewWarmupService::instance().ensureEnvironment();
    } catch (...) {
    }
    co_await DesktopVideoPlayerService::instance().load();
}

const StartRoutineRegistration videoBackendRoutine{
    {QStringLiteral("DesktopVideoPlayerService.load"), StartPhase::AfterFirstFrame, 10, &loadAfterWebEngine}};

}  // namespace

namespace {

const QString kContext = QStringLiteral("DesktopVideoPlayerService.ensureInitialized");

}  // namespace

DesktopVideoPlayerService& DesktopVideoPlayerService::instance() {
    static DesktopVideoPlayerService* service = new DesktopVideoPlayerService;  // lives until exit
    return *service;
}

void DesktopVideoPlayerService::ensureInitialized() {
    if (initialized_) return;
    initialized_ = true;
    try {
        // libmpv parses numbers with the C locale and refuses to start otherwise.
        std::setlocale(LC_NUMERIC, "C");
    } catch (...) {
        reportError(std::current_exception(), QString(), kContext);
    }
}

Task<void> DesktopVideoPlayerService::load() {
    if (!load_) load_ = runLoad();
    return *load_;
}

Task<void> DesktopVideoPlayerService::runLoad() {
    try {
        // Mapping libmpv and its libraries is the dynamic loader's work of a
        // few hundred milliseconds: a worker does it while the UI goes on.
        mpv::MpvModuleLoader* loader = &mpv::MpvModuleLoader::instance();
        // Without turns the worker still passes a waiting function: the
        // interface thread's own call is the one that never waits.
        std::function<void()> turns = libraryTurns_ ? libraryTurns_ : [] {};
        // Off the shared pool: between libraries it waits for frames, whose
        // fills may wait for the shared pool's threads.
        QFuture<void> loading = QtConcurrent::run(&waitingWork(), [loader, turns] { (void)loader->load(turns); });
        co_await loading;
    } catch (...) {
        // finishLoad() reports what the loader found.
    }
    finishLoad();  // the service lives until exit
}

mpv::MpvBackend* DesktopVideoPlayerService::backend() {
    finishLoad();
    return backend_;
}

void DesktopVideoPlayerService::finishLoad() {
    if (finished_) return;
    finished_ = true;
    try {
        auto& loader = mpv::MpvModuleLoader::instance();
        // At once when the worker has loaded it; otherwise loads (or waits
        // for the worker) here.
        mpv::MpvBackend* backend = loader.load();
        if (!backend) throw StateException(QStringLiteral("libmpv module not loaded: ") + loader.error());
        // Again, right before the first handle: something since start-up
        // may have changed it.
        std::setlocale(LC_NUMERIC, "C");
        mpv::MpvBackendInfo info;
        QString error;
        if (!backend->probe(info, error)) throw StateException(QStringLiteral("libmpv did not start: ") + error);
        QString versions = info.mpvVersion.isEmpty() ? QStringLiteral("mpv") : info.mpvVersion;
        if (!info.ffmpegVersion.isEmpty()) versions += QStringLiteral(", FFmpeg ") + info.ffmpegVersion;
        description_ =
            QStringLiteral("libmpv client API %1 (%2), render API OpenGL").arg(info.clientApiVersion, versions);
        backend_ = backend;
        ready_ = true;
        appLog(QStringLiteral("Desktop video back end ready: ") + description_, QStringLiteral("VIDEO"));
        emit readyChanged();
    } catch (...) {
        reportError(std::current_exception(), QString(), kContext);
    }
}

}  // namespace quorvinel

#include "moc_desktop_video_player_service.cpp"
