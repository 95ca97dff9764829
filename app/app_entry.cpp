#include "app_entry.h"

#include "app_main.h"
#include "core/app_language.h"
#include "core/async/clock.h"
#include "core/boot/app_lifecycle.h"
#include "core/boot/memory_pressure_watch.h"
#include "core/boot/heap_policy.h"
#include "core/build_settings.h"
#include "core/log/app_log_service.h"
#include "core/net/system_proxy_cache.h"
#include "core/settings/app_settings.h"
#include "core/ui/frame_pacer.h"
#include "core/ui/incubation_pump.h"
#include "shell/rootview/style/app_style.h"
#include "player/mpv/desktop_video_player_service.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "desktop/desktop_window_service.h"
#include "desktop/first_frame_watch.h"
#include "desktop/process_start_clock.h"
#include "desktop/quick_window_manager.h"
#include "desktop/screen_probe.h"
#include "player/view/video_output_graphics.h"
#include "shell/title/title_start.h"
#include "player/kodik/screen/kodik_player_test_switch.h"
#include "tv/player/tv_player_test_switch.h"
#include "shell/rootview/root_view_rules.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlIncubator>
#include <QQuickView>
#include <QUrl>

#include <functional>
#include <memory>

namespace quorvinel {
namespace {

// A frame that has not ended by then (a window hidden mid-frame) lets the
// module's next library go anyway.
constexpr std::chrono::milliseconds kLongestLibraryTurnWait{250};

// Tells once the incubated object is made or has failed.
class MadeIncubator final : public QQmlIncubator {
public:
    explicit MadeIncubator(std::function<void()> made) : QQmlIncubator(Asynchronous), made_(std::move(made)) {}

protected:
    void statusChanged(Status status) override {
        if (status == Ready || status == Error) made_();
    }

private:
    std::function<void()> made_;
};

// Start-up over the real services and the runner's window.
class DesktopStartupSteps final : public StartupSteps {
public:
    explicit DesktopStartupSteps(const AppHost& host) : host_(host), window_(host.window) {
        windowManager_ = new QuickWindowManager(host.window, host.window);
        // The interface thread never waits for a frame being drawn, from the
        // window's first show on: it may be shown and maximised before the view tree is made.
        if (host.window) {
            const std::shared_ptr<FrameGaps> gaps = FramePacer::install(*host.window)->frameGaps();
            DesktopVideoPlayerService::instance().setLibraryTurns([gaps] { gaps->waitForGap(kLongestLibraryTurnWait); });
        }
        DesktopWindowService::instance().setWindowManager(windowManager_);
    }

    Task<void> initLog() override { return AppLogService::instance().init(); }
    void installErrorHooks() override { AppLogService::instance().installErrorHooks(); }
    void initVideoBackend() override { DesktopVideoPlayerService::instance().ensureInitialized(); }
    Task<void> initDesktopWindow(bool startHidden) override {
        return DesktopWindowService::instance().ensureInitialized(startHidden);
    }

    void compileViewTree() override {
        if (!window_) return;
        // The controls' style is read as the compile imports them; the
        // fonts wait for the view tree.
        applyAppControlsStyle();
        QQmlEngine& engine = *window_->engine();
        AppLogService::instance().attachQmlEngine(engine);
        // The modules' views find each other's files under qrc:/.
        engine.addImportPath(QStringLiteral("qrc:/"));
        compileRootView();
    }

    void startViewTree() override {
        if (!window_) {
            rootViewSet_.complete();
            return;
        }
        applyAppStyle();
        followAppLanguage(*window_->engine());
        window_->setResizeMode(QQuickView::SizeRootObjectToView);
        // Resumed, hidden and paused follow the window (the tray hides it).
        AppLifecycle::instance().follow(*window_);
        // Low-memory notices of the desktop and the kernel.
        MemoryPressureWatch::start();
        viewTreeStarted_ = true;
        if (!rootView_) rootViewSet_.complete();
        else if (!rootView_->isLoading()) setRootView();
        // Programs that drive the client from outside read its screen here.
        startScreenProbeFromEnvironment(*window_);
    }

    // The steps live until exit (startApp leaks them on purpose), so `this`
    // is valid after the await; the window may not be.
    Task<void> firstFrame(bool startHidden) override {
        // The first frame is the root view's, never the ground drawn before it.
        co_await rootViewSet_.task();
        if (!startHidden && window_ && !frameSeen_) {
            const auto sinceStart = co_await nextFrameOrUndrawable(*window_);
            frameSeen_ = true;
            appLog(firstFrameLogLine(sinceStart, false), QStringLiteral("BOOT"));
        } else if (startHidden) {
            appLog(firstFrameLogLine(timeSinceProcessStart(), true), QStringLiteral("BOOT"));
        }
        // The runner shows the window on the first drawn frame; a hidden
        // start draws none and stays in the tray.
        if (!startHidden && host_.firstFrameReady) host_.firstFrameReady();
        // Until here the start's large blocks (the graphics contexts', the
        // fonts', the first frame's buffers) are reused from the heap; each
        // one mapped afresh cost its pages' faults again on the first frame's
        // path. From here on they are mapped on their own.
        keepLargeBlocksMapped();
    }

private:
    // The root view is compiled on the engine's loader thread from the
    // start's first steps on, and made once compiled and the view tree has
    // started: meanwhile the window shows, its first exposed frame drawing
    // the ground while the render thread makes its context. Loaded in one
    // go, the interface thread waited for the compile before the window
    // could show; begun with the view tree, the compile waited for the
    // window's set-up and the loads before the first frame.
    void compileRootView() {
        auto* component = new QQmlComponent(window_->engine(), window_);
        rootView_ = component;
        component->loadUrl(rootViewUrl(), QQmlComponent::Asynchronous);
        if (!component->isLoading()) return;
        QObject::connect(component, &QQmlComponent::statusChanged, component, [this, component] {
            if (!component->isLoading() && viewTreeStarted_) setRootView();
        });
        // Gone with the window before it compiled: the start goes on without it.
        QObject::connect(component, &QObject::destroyed, [done = rootViewSet_] { done.complete(); });
    }

    void setRootView() {
        QQmlComponent* component = rootView_;
        QObject::disconnect(component, &QQmlComponent::statusChanged, component, nullptr);
        if (!window_ || !component->isReady()) {
            // As the view's own load does: a failed compile leaves the view
            // without a root and logs the errors.
            if (window_) window_->setContent(rootViewUrl(), component, nullptr);
            rootViewSet_.complete();
            return;
        }
        // Made by the engine's incubation, a slice a turn of the event loop:
        // made in one go, the tree held the interface thread for 15-25 ms
        // while the window's first frames were due. Pumped, the slices
        // follow each other without the window's pauses between them, and
        // the first frame comes about as soon as before.
        rootMaking_ = std::make_unique<MadeIncubator>([this] { rootViewMade(); });
        rootPump_ = new IncubationPump(window_);
        QQmlEngine::setContextForObject(rootPump_, window_->engine()->rootContext());
        rootPump_->setRunning(true);
        component->create(*rootMaking_);
    }

    void rootViewMade() {
        if (rootPump_) rootPump_->deleteLater();
        QQmlComponent* component = rootView_;
        QObject* root = rootMaking_->object();
        // A failed make leaves the view without a root and logs the errors.
        for (const QQmlError& error : rootMaking_->errors()) qWarning().noquote() << error.toString();
        if (window_ && component) window_->setContent(rootViewUrl(), component, root);
        else delete root;
        rootViewSet_.complete();
    }

    static QUrl rootViewUrl() { return QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")); }

    AppHost host_;
    QPointer<QQuickView> window_;
    QuickWindowManager* windowManager_ = nullptr;
    bool frameSeen_ = false;
    bool viewTreeStarted_ = false;
    QPointer<QQmlComponent> rootView_;
    std::unique_ptr<MadeIncubator> rootMaking_;
    QPointer<IncubationPump> rootPump_;
    Completer<void> rootViewSet_;
};

}  // namespace

void startApp(const AppHost& host) {
    // Before the first request: the platform's proxy answers are read off
    // the interface thread from here on.
    SystemProxyCache::install();
    // Lives until exit: start-up and the warm-up refer to it.
    // This build is the desktop one; its mode is applied once per build number.
    AppSettings::instance().setBuildInfo({QStringLiteral("desktop"), [] { return BuildSettings::buildNumber(); }});
    auto* steps = new DesktopStartupSteps(host);
    launch([steps, arguments = host.arguments] { return quorvinel::main(arguments, *steps); });

    // Test switch: --quorvinel-test-open-title=ID[:TAB[:play]] opens a title after boot.
    scheduleTestOpenTitle(host.arguments);
    // Test switch: the voice-over player screen opened and closed on a schedule.
    if (const std::optional<KodikTestOpenSwitch> voicePlayer = parseKodikTestOpenSwitch(host.arguments)) {
        scheduleKodikTestOpen(*voicePlayer, [] { return RootViewRules::instance().navigator(); });
    }
    // Test switch: --quorvinel-test-open-tv-player=ID[:INDEX] opens the TV player on a title.
    tv::scheduleTvPlayerTestOpen(host.arguments);
}

bool deliverEventGuarded(const std::function<bool()>& deliver) { return AppLogService::deliverGuarded(deliver); }

void prepareBeforeApplication(int argc, const char* const* argv) {
    limitMallocArenas();
    player::prepareVideoOutputGraphics();
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) arguments << QByteArray(argv[i]);
    prepareWebEngineFlags(arguments);
}

}  // namespace quorvinel
