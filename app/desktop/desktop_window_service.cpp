#include "desktop/desktop_window_service.h"

#include <QScopeGuard>

#include "core/async/clock.h"
#include "core/channels/method_channel.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/media/media_fullscreen_registry.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace quorvinel {
namespace {

const QString kWindowSafetyChannel = QStringLiteral("quorvinel/window_safety");

}  // namespace

DesktopWindowService::DesktopWindowService() = default;

DesktopWindowService::~DesktopWindowService() { QObject::disconnect(mediaConnection_); }

DesktopWindowService& DesktopWindowService::instance() {
    static DesktopWindowService* service = new DesktopWindowService;  // lives until exit
    return *service;
}

void DesktopWindowService::setWindowManager(WindowManager* manager) {
    if (manager_) disconnect(manager_, nullptr, this, nullptr);
    manager_ = manager;
    if (manager_) connect(manager_, &WindowManager::closeRequested, this, &DesktopWindowService::onWindowClose);
}

bool DesktopWindowService::trayAvailable() const {
    return trayAvailable_ ? trayAvailable_() : QSystemTrayIcon::isSystemTrayAvailable();
}

// Member coroutines hold a QPointer to the service and check it after every
// await: tests (and a later owner) may destroy a service while its work is
// suspended.

Task<void> DesktopWindowService::ensureInitialized(bool startHidden) {
    if (initialized_) co_return;
    QPointer<DesktopWindowService> self(this);
    initialized_ = true;
    startHidden_ = startHidden;
    try {
        if (!manager_) throw StateException(QStringLiteral("no window to manage"));
        manager_->setPreventClose(true);
        mediaConnection_ = connect(&MediaFullscreenRegistry::instance(), &MediaFullscreenRegistry::changed, this,
                                   [this] { launch([this] { return syncMediaFullScreen(); }); });
        co_await windowSetUp();
        if (!self) co_return;
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.ensureInitialized"));
    }
}

Task<void> DesktopWindowService::windowSetUp() {
    WindowManager* window = manager_;
    window->setTitleBarHidden(true);
    if (window->isFullScreen()) window->setFullScreen(false);
    if (window->isMaximized()) window->unmaximize();
    if (window->isMinimized()) window->restore();
    window->setSize(QSize(1280, 820));
    window->center();
    window->setMinimumSize(QSize(720, 480));
    window->setSkipTaskbar(false);
    window->setTitle(QStringLiteral("Quorvinel"));
    // The first show is started, not awaited.
    QPointer<DesktopWindowService> self(this);
    if (startHidden_) {
        if (trayAvailable()) {
            launch([this] { return hideToBackground(); });
        } else {
            // Without a tray a hidden window could never be reached again:
            // start minimised instead.
            window->show();
            window->minimize();
        }
        emit firstShowDone();
    } else {
        launch([self]() -> Task<void> {
            co_await self->showAndFocus(true);
            if (self) emit self->firstShowDone();
        });
    }
    co_return;
}

Task<void> DesktopWindowService::showAndFocus(bool maximize) {
    QPointer<DesktopWindowService> self(this);
    try {
        if (!manager_) co_return;
        QPointer<WindowManager> window(manager_);
        window->setSkipTaskbar(false);
        window->show();
        window->focus();
        if (compactPlayerMode_ || messagesCompactMode_) co_return;
        if (!MediaFullscreenRegistry::instance().isActive()) {
            window->setFullScreen(false);
            if (maximize) {
                window->maximize();
            } else if (!window->isMaximized()) {
                co_await fitWindowToWorkArea(QStringLiteral("showAndFocus"));
                if (!self) co_return;
            }
        }
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.showAndFocus"));
    }
}

Task<void> DesktopWindowService::hideToBackground() {
    try {
        if (!manager_) co_return;
        manager_->setSkipTaskbar(true);
        manager_->hide();
        appLog(QStringLiteral("Window hidden to background"), QStringLiteral("WINDOW"));
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.hideToBackground"));
    }
}

void DesktopWindowService::onWindowClose() {
    if (exiting_) return;
    if (!trayAvailable()) {
        // Nothing could bring a hidden window back: closing it ends the app.
        launch([this] { return exitApplication(); });
        return;
    }
    launch([this] { return hideToBackground(); });
}

Task<void> DesktopWindowService::exitApplication() {
    auto exitNow = [this](int code) {
        if (processExit_) processExit_(code);
        else QCoreApplication::exit(code);
    };
    try {
        exiting_ = true;
        QObject::disconnect(mediaConnection_);
        if (manager_) {
            manager_->setPreventClose(false);
            manager_->close();
        }
        clock::singleShot(std::chrono::milliseconds(350), this, [exitNow] { exitNow(0); });
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.exitApplication"));
        exitNow(0);
    }
    co_return;
}

Task<void> DesktopWindowService::syncMediaFullScreen() {
    const bool active = MediaFullscreenRegistry::instance().isActive();
    if (active == mediaFullScreen_ || !manager_) co_return;
    mediaFullScreen_ = active;
    QPointer<DesktopWindowService> self(this);
    try {
        if (compactPlayerMode_ || messagesCompactMode_) {
            co_await showAndFocus(false);
            co_return;
        }
        if (active) {
            maximizedBeforeMediaFullScreen_ = manager_->isMaximized();
            manager_->setFullScreen(true);
        } else {
            manager_->setFullScreen(false);
            if (maximizedBeforeMediaFullScreen_) manager_->maximize();
            else co_await fitWindowToWorkArea(QStringLiteral("exitMediaFullScreen"));
            if (!self) co_return;
        }
        ++revision_;
        emit revisionChanged();
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.syncMediaFullScreen"));
    }
}

Task<void> DesktopWindowService::exitCompactPlayerMode() {
    QPointer<DesktopWindowService> self(this);
    try {
        const bool wasOn = std::exchange(compactPlayerMode_, false);
        if (wasOn) {
            ++revision_;
            emit revisionChanged();
        }
        if (!manager_) co_return;
        manager_->setMinimumSize(QSize(720, 480));
        manager_->setFullScreen(false);
        if (wasOn) {
            co_await fitWindowToWorkArea(QStringLiteral("exitCompactPlayerMode"));
            if (!self) co_return;
            appLog(QStringLiteral("Desktop compact player mode disabled"), QStringLiteral("WINDOW"));
        }
        co_await showAndFocus(false);
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.exitCompactPlayerMode"));
    }
}

Task<void> DesktopWindowService::enterMessagesCompactMode() {
    if (messagesTransitionBusy_) co_return;
    messagesTransitionBusy_ = true;
    QPointer<DesktopWindowService> self(this);
    const auto done = qScopeGuard([self] {
        if (self) self->messagesTransitionBusy_ = false;
    });
    if (messagesCompactMode_) {
        if (manager_) {
            manager_->setSkipTaskbar(false);
            manager_->show();
            manager_->focus();
        }
        co_return;
    }
    try {
        if (compactPlayerMode_) {
            co_await exitCompactPlayerMode();
            if (!self) co_return;
        }
        messagesCompactMode_ = true;
        ++revision_;
        emit revisionChanged();
        if (!manager_) co_return;
        savedMaximized_ = manager_->isMaximized();
        const std::optional<QRect> bounds = manager_->bounds();
        savedSize_ = bounds ? std::optional<QSize>(bounds->size()) : std::nullopt;
        savedPosition_ = bounds ? std::optional<QPoint>(bounds->topLeft()) : std::nullopt;
        manager_->setSkipTaskbar(false);
        manager_->show();
        manager_->setFullScreen(false);
        if (savedMaximized_) manager_->unmaximize();
        manager_->setMinimumSize(QSize(380, 620));
        manager_->setSize(QSize(430, 820));
        co_await fitWindowToWorkArea(QStringLiteral("enterMessagesCompactMode"));
        if (!self) co_return;
        if (manager_) manager_->focus();
        appLog(QStringLiteral("Desktop messages compact mode enabled"), QStringLiteral("WINDOW"));
    } catch (...) {
        if (!self) co_return;
        if (messagesCompactMode_) {
            messagesCompactMode_ = false;
            ++revision_;
            emit revisionChanged();
        }
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.enterMessagesCompactMode"));
    }
}

Task<void> DesktopWindowService::exitMessagesCompactMode() {
    if (messagesTransitionBusy_) co_return;
    messagesTransitionBusy_ = true;
    QPointer<DesktopWindowService> self(this);
    const auto done = qScopeGuard([self] {
        if (!self) return;
        self->messagesTransitionBusy_ = false;
        ++self->revision_;
        emit self->revisionChanged();
    });
    try {
        const bool wasOn = std::exchange(messagesCompactMode_, false);
        if (wasOn) {
            ++revision_;
            emit revisionChanged();
        }
        if (manager_) {
            manager_->setMinimumSize(QSize(720, 480));
            manager_->setFullScreen(false);
            if (wasOn) {
                if (savedSize_ && !savedMaximized_) manager_->setSize(*savedSize_);
                if (savedPosition_ && !savedMaximized_) manager_->setPosition(*savedPosition_);
                if (savedMaximized_) {
                    manager_->maximize();
                } else {
                    co_await fitWindowToWorkArea(QStringLiteral("exitMessagesCompactMode"));
                    if (!self) co_return;
                }
            }
        }
        savedSize_.reset();
        savedPosition_.reset();
        savedMaximized_ = false;
        if (manager_) {
            manager_->setSkipTaskbar(false);
            manager_->show();
            manager_->focus();
        }
        if (wasOn) appLog(QStringLiteral("Desktop messages compact mode disabled"), QStringLiteral("WINDOW"));
    } catch (...) {
        if (self)
            reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.exitMessagesCompactMode"));
    }
}

Task<void> DesktopWindowService::fitWindowToWorkArea(const QString& reason) {
    try {
        const MethodChannel channel(kWindowSafetyChannel);
        co_await channel.invokeMethod(QStringLiteral("fitToWorkArea"));
    } catch (const MethodChannelError& e) {
        if (e.code() == MethodChannelError::kNotImplemented || e.code() == MethodChannelError::kNoHandler) co_return;
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.fitWindowToWorkArea.") + reason);
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWindowService.fitWindowToWorkArea.") + reason);
    }
}

Task<void> initDesktopWindow(bool startHidden) { return DesktopWindowService::instance().ensureInitialized(startHidden); }
Task<void> showAppWindow() { return DesktopWindowService::instance().showAndFocus(false); }
Task<void> hideAppWindow() { return DesktopWindowService::instance().hideToBackground(); }
Task<void> exitApp() { return DesktopWindowService::instance().exitApplication(); }

}  // namespace quorvinel
