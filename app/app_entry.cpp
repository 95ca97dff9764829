#include "app_entry.h"

#include "app_main.h"
#include "core/async/async.h"
#include "core/build_settings.h"
#include "core/log/app_log_service.h"
#include "core/settings/app_settings.h"
#include "desktop/desktop_tray_service.h"
#include "desktop/desktop_video_player_service.h"
#include "desktop/desktop_webview_warmup_service.h"
#include "desktop/desktop_window_service.h"
#include "desktop/first_frame_watch.h"
#include "desktop/process_start_clock.h"
#include "desktop/quick_window_manager.h"
#include "shell/shell_module.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QUrl>

namespace quorvinel {
namespace {

// Start-up over the real services and the runner's window.
class DesktopStartupSteps final : public StartupSteps {
public:
    explicit DesktopStartupSteps(const AppHost& host) : host_(host), window_(host.window) {
        windowManager_ = new QuickWindowManager(host.window, host.window);
        DesktopWindowService::instance().setWindowManager(windowManager_);
    }

    Task<void> initLog() override { return AppLogService::instance().init(); }
    void installErrorHooks() override { AppLogService::instance().installErrorHooks(); }
    void initVideoBackend() override { DesktopVideoPlayerService::instance().ensureInitialized(); }
    Task<void> initDesktopWindow(bool startHidden) override {
        return DesktopWindowService::instance().ensureInitialized(startHidden);
    }
    Task<void> initTray() override { return DesktopTrayService::instance().ensureInitialized(); }
    Task<void> loadSettings() override { return AppSettings::instance().load(); }
    Task<void> loadTheme() override { return AppThemeController::instance().load(); }

    void startViewTree() override {
        if (!window_) return;
        AppLogService::instance().attachQmlEngine(*window_->engine());
        registerShellModule(*window_->engine());
        window_->setResizeMode(QQuickView::SizeRootObjectToView);
        window_->setSource(QUrl(QStringLiteral("qrc:/Quorvinel/Shell/AppRoot.qml")));
    }

    Task<void> firstFrame(bool startHidden) override {
        if (!startHidden && window_ && !frameSeen_) {
            const auto sinceStart = co_await nextFrameSwap(*window_);
            frameSeen_ = true;
            appLog(firstFrameLogLine(sinceStart, false), QStringLiteral("BOOT"));
        } else if (startHidden) {
            appLog(firstFrameLogLine(timeSinceProcessStart(), true), QStringLiteral("BOOT"));
        }
        // The runner shows the window on the first drawn frame; a hidden
        // start draws none and stays in the tray.
        if (!startHidden && host_.firstFrameReady) host_.firstFrameReady();
    }

    Task<void> ensureWebViewEnvironment() override {
        try {
            co_await DesktopWebViewWarmupService::instance().ensureEnvironment();
        } catch (...) {
            videoAfterWebEngine();
            throw;
        }
        videoAfterWebEngine();
    }
    Task<void> warmUpWebView() override { return DesktopWebViewWarmupService::instance().warmUp(); }
    Task<void> wait(std::chrono::milliseconds duration) override { return async::delay(duration); }

private:
    // The first frame does not need the player: its module loads after it,
    // once the web engine has started (both at once would hold the UI thread
    // longer, the dynamic loader being shared).
    static void videoAfterWebEngine() {
        launch([] { return DesktopVideoPlayerService::instance().load(); });
    }

    AppHost host_;
    QPointer<QQuickView> window_;
    QuickWindowManager* windowManager_ = nullptr;
    bool frameSeen_ = false;
};

}  // namespace

void startApp(const AppHost& host) {
    // Lives until exit: start-up and the warm-up refer to it.
    // This build is the desktop one; its mode is applied once per build number.
    AppSettings::instance().setBuildInfo({QStringLiteral("desktop"), [] { return BuildSettings::buildNumber(); }});
    auto* steps = new DesktopStartupSteps(host);
    launch([steps, arguments = host.arguments] { return quorvinel::main(arguments, *steps); });
}

}  // namespace quorvinel
