#include "desktop/desktop_window_service.h"

#include "core/async/clock.h"
#include "core/channels/method_channel.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/media/media_fullscreen_registry.h"
#include "core/prefs/preferences_store.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSystemTrayIcon>

namespace quorvinel {
namespace {

const QString kWindowSafetyChannel = QStringLiteral("quorvinel/window_safety");
const QString kWindowTag = QStringLiteral("WINDOW");
const QSize kStartSize(1280, 820);
const QSize kNormalMinimum(720, 480);
const QSize kMessagesMinimum(380, 620);
const QSize kMessagesSize(430, 820);
const QSize kPlayerMinimum(360, 214);
const QSize kPlayerSize(460, 278);

QString windowContext(const char* operation) { return QStringLiteral("DesktopWindowService.") + QLatin1String(operation); }

// The log and the preferences still on their way to disk, each given a
// short while at most: an exit never hangs on a stuck write.
Task<void> flushBeforeExit() {
    const QString label = QStringLiteral("exit flush");
    try {
        co_await clock::withTimeout(AppLogService::instance().flush(), std::chrono::seconds(2), label);
    } catch (...) {
    }
    try {
        co_await clock::withTimeout(PreferencesStore::flushInstance(), std::chrono::seconds(2), label);
    } catch (...) {
    }
}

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

void DesktopWindowService::bringUp() {
    manager_->setSkipTaskbar(false);
    manager_->show();
    manager_->focus();
}

void DesktopWindowService::raiseRevision() {
    ++revision_;
    emit revisionChanged();
}

// Member coroutines hold a QPointer to the service and check it after every
// await (stillRunning): tests (and a later owner) may destroy a service while
// its work is suspended, and an exit may come in the middle of a transition.

Task<void> DesktopWindowService::queued(Task<void> (DesktopWindowService::*body)()) {
    QPointer<DesktopWindowService> self(this);
    return queue_.run([self, body]() -> Task<void> {
        if (!self || self->exiting_) return Task<void>::ready();
        return ((*self).*body)();
    });
}

Task<void> DesktopWindowService::ensureInitialized(bool startHidden) {
    if (initialized_) return Task<void>::ready();
    initialized_ = true;
    startHidden_ = startHidden;
    return queued(&DesktopWindowService::initializeNow);
}

Task<void> DesktopWindowService::initializeNow() {
    QPointer<DesktopWindowService> self(this);
    try {
        if (!manager_) throw StateException(QStringLiteral("no window to manage"));
        manager_->setPreventClose(true);
        mediaConnection_ = connect(&MediaFullscreenRegistry::instance(), &MediaFullscreenRegistry::changed, this,
                                   [this] { launch([this] { return syncMediaFullScreen(); }); });
        co_await windowSetUp();
        if (!self) co_return;
    } catch (...) {
        reportError(std::current_exception(), QString(), windowContext("ensureInitialized"));
    }
}

Task<void> DesktopWindowService::windowSetUp() {
    QPointer<DesktopWindowService> self(this);
    WindowManager* window = manager_;
    window->setTitleBarHidden(true);
    if (window->isFullScreen()) window->setFullScreen(false);
    if (window->isMaximized()) window->unmaximize();
    if (window->isMinimized()) window->restore();
    co_await window->settled();
    if (!stillRunning(self)) co_return;
    window = manager_;
    window->setSize(kStartSize);
    window->center();
    window->setMinimumSize(kNormalMinimum);
    // The ground stays the runner's opaque one: a fully transparent ground
    // leaves the whole window black under X11 (no alpha visual there).
    window->setSkipTaskbar(false);
    window->setTitle(QStringLiteral("Quorvinel"));
    // The first show is queued behind the set-up, not awaited by it.
    if (startHidden_) {
        if (trayAvailable()) {
            launch([self]() -> Task<void> {
                if (!self) co_return;
                co_await self->hideToBackground();
                if (self) emit self->firstShowDone();
            });
        } else {
            // Without a tray a hidden window could never be reached again:
            // start minimised instead.
            window->show();
            window->minimize();
            emit firstShowDone();
        }
    } else {
        launch([self]() -> Task<void> {
            if (!self) co_return;
            co_await self->showAndFocus(true);
            if (self) emit self->firstShowDone();
        });
    }
}

Task<void> DesktopWindowService::showAndFocus(bool maximize) {
    QPointer<DesktopWindowService> self(this);
    return queue_.run([self, maximize]() -> Task<void> {
        if (!self || self->exiting_) return Task<void>::ready();
        return self->showAndFocusNow(maximize);
    });
}

Task<void> DesktopWindowService::showAndFocusNow(bool maximize) {
    QPointer<DesktopWindowService> self(this);
    try {
        if (!manager_) co_return;
        bringUp();
        if (compactPlayerMode_ || messagesCompactMode_) co_return;
        // The state below is asked of a window the window manager has mapped.
        co_await manager_->settled();
        if (!stillRunning(self)) co_return;
        if (!MediaFullscreenRegistry::instance().isActive()) {
            manager_->setFullScreen(false);
            if (maximize) {
                manager_->maximize();
            } else if (!manager_->isMaximized()) {
                co_await fitWindowToWorkArea(QStringLiteral("showAndFocus"));
                if (!self) co_return;
            }
        }
    } catch (...) {
        reportError(std::current_exception(), QString(), windowContext("showAndFocus"));
    }
}

Task<void> DesktopWindowService::hideToBackground() { return queued(&DesktopWindowService::hideNow); }

Task<void> DesktopWindowService::hideNow() {
    try {
        if (!manager_) co_return;
        manager_->setSkipTaskbar(true);
        manager_->hide();
        appLog(QStringLiteral("Window hidden to background"), kWindowTag);
    } catch (...) {
        reportError(std::current_exception(), QString(), windowContext("hideToBackground"));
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

void DesktopWindowService::endProcess(int code) {
    if (processExit_) processExit_(code);
    else QCoreApplication::exit(code);
}

// Not queued: an exit does not wait for a transition, which sees `exiting_`
// at its next await and stops there.
Task<void> DesktopWindowService::exitApplication() {
    QPointer<DesktopWindowService> self(this);
    bool failed = false;
    try {
        exiting_ = true;
        QObject::disconnect(mediaConnection_);
        if (manager_) {
            manager_->setPreventClose(false);
            manager_->close();
        }
    } catch (...) {
        failed = true;
        reportError(std::current_exception(), QString(), windowContext("exitApplication"));
    }
    const std::function<Task<void>()> flush = exitFlush_ ? exitFlush_ : std::function<Task<void>()>(&flushBeforeExit);
    const auto finish = [self, flush]() -> Task<void> {
        // What the log and the preferences still hold is written before the
        // event loop ends; the process would otherwise drop it.
        try {
            co_await flush();
        } catch (...) {
        }
        if (self) self->endProcess(0);
    };
    if (failed) launch(finish);
    else clock::singleShot(std::chrono::milliseconds(350), this, [finish] { launch(finish); });
    co_return;
}

Task<void> DesktopWindowService::syncMediaFullScreen() { return queued(&DesktopWindowService::syncMediaFullScreenNow); }

Task<void> DesktopWindowService::syncMediaFullScreenNow() {
    const bool active = MediaFullscreenRegistry::instance().isActive();
    if (active == mediaFullScreen_ || !manager_) co_return;
    QPointer<DesktopWindowService> self(this);
    if (compactPlayerMode_ || messagesCompactMode_) {
        // A compact window never goes full screen: it only comes to the front.
        try {
            mediaFullScreen_ = active;
            if (active) {
                bringUp();
            }
        } catch (...) {
            reportError(std::current_exception(), QString(), windowContext("syncMediaFullScreen.compact"));
        }
        co_return;
    }
    try {
        mediaFullScreen_ = active;
        if (active) {
            maximizedBeforeMediaFullScreen_ = manager_->isMaximized();
            bringUp();
            co_await manager_->settled();
            if (!stillRunning(self)) co_return;
            manager_->setFullScreen(true);
        } else {
            manager_->setFullScreen(false);
            if (maximizedBeforeMediaFullScreen_) {
                manager_->maximize();
            } else {
                co_await fitWindowToWorkArea(QStringLiteral("exitMediaFullScreen"));
                if (!self) co_return;
            }
        }
        raiseRevision();
    } catch (...) {
        reportError(std::current_exception(), QString(), windowContext("syncMediaFullScreen"));
    }
}

DesktopWindowService::SavedWindow DesktopWindowService::saveWindow() {
    SavedWindow saved;
    // A full-screen window comes back in the state it had before.
    saved.maximized = manager_->isMaximized() || (manager_->isFullScreen() && maximizedBeforeMediaFullScreen_);
    if (const std::optional<QRect> bounds = manager_->bounds()) {
        saved.size = bounds->size();
        saved.position = bounds->topLeft();
    }
    manager_->setSkipTaskbar(false);
    manager_->show();
    // The window system is told only what changes: leaving full screen alone
    // would leave the maximised state beneath it standing, so the window
    // takes it first and then asks it off with the rest.
    const bool fullScreen = manager_->isFullScreen();
    if (fullScreen) manager_->maximize();
    manager_->setFullScreen(false);
    if (saved.maximized || fullScreen) manager_->unmaximize();
    return saved;
}

Task<void> DesktopWindowService::restoreWindow(bool wasOn, const SavedWindow& saved, const QString& reason) {
    QPointer<DesktopWindowService> self(this);
    manager_->setAlwaysOnTop(false);
    manager_->setMinimumSize(kNormalMinimum);
    manager_->setFullScreen(false);
    if (wasOn) {
        if (saved.size && !saved.maximized) manager_->setSize(*saved.size);
        if (saved.position && !saved.maximized) manager_->setPosition(*saved.position);
        if (saved.maximized) {
            manager_->maximize();
        } else {
            co_await fitWindowToWorkArea(reason);
            if (!stillRunning(self)) co_return;
        }
    }
    bringUp();
}

Task<void> DesktopWindowService::enterCompactPlayerMode() { return queued(&DesktopWindowService::enterCompactPlayerNow); }

Task<void> DesktopWindowService::enterCompactPlayerNow() {
    QPointer<DesktopWindowService> self(this);
    try {
        if (compactPlayerMode_) {
            if (manager_) bringUp();
            co_return;
        }
        // On the queue nothing else runs meanwhile: leaving the messages
        // mode is never dropped here, and the player saves the restored
        // geometry.
        if (messagesCompactMode_) {
            co_await exitMessagesNow();
            if (!stillRunning(self)) co_return;
        }
        compactPlayerMode_ = true;
        raiseRevision();
        if (!manager_) co_return;
        co_await manager_->settled();
        if (!stillRunning(self)) co_return;
        savedPlayer_ = saveWindow();
        manager_->setMinimumSize(kPlayerMinimum);
        manager_->setSize(kPlayerSize);
        try {
            manager_->center();
        } catch (...) {
            // Centring is a nicety; the fit below still keeps the window reachable.
        }
        co_await fitWindowToWorkArea(QStringLiteral("enterCompactPlayerMode"));
        if (!stillRunning(self)) co_return;
        manager_->setAlwaysOnTop(true);
        manager_->focus();
        appLog(QStringLiteral("Desktop compact player mode enabled"), kWindowTag);
    } catch (...) {
        if (!self) co_return;
        if (compactPlayerMode_) {
            compactPlayerMode_ = false;
            raiseRevision();
        }
        reportError(std::current_exception(), QString(), windowContext("enterCompactPlayerMode"));
    }
}

Task<void> DesktopWindowService::exitCompactPlayerMode() { return queued(&DesktopWindowService::exitCompactPlayerNow); }

Task<void> DesktopWindowService::exitCompactPlayerNow() {
    QPointer<DesktopWindowService> self(this);
    try {
        const bool wasOn = std::exchange(compactPlayerMode_, false);
        if (wasOn) raiseRevision();
        if (!manager_) co_return;
        const SavedWindow saved = std::exchange(savedPlayer_, SavedWindow{});
        co_await restoreWindow(wasOn, saved, QStringLiteral("exitCompactPlayerMode"));
        if (!stillRunning(self)) co_return;
        if (wasOn) appLog(QStringLiteral("Desktop compact player mode disabled"), kWindowTag);
    } catch (...) {
        if (self) reportError(std::current_exception(), QString(), windowContext("exitCompactPlayerMode"));
    }
}

Task<void> DesktopWindowService::enterMessagesCompactMode() {
    if (messagesTransitionBusy_) return Task<void>::ready();
    messagesTransitionBusy_ = true;
    QPointer<DesktopWindowService> self(this);
    return queue_.run([self]() -> Task<void> {
        if (!self) co_return;
        const auto done = qScopeGuard([self] {
            if (self) self->messagesTransitionBusy_ = false;
        });
        if (self->exiting_) co_return;
        co_await self->enterMessagesNow();
    });
}

Task<void> DesktopWindowService::enterMessagesNow() {
    QPointer<DesktopWindowService> self(this);
    if (messagesCompactMode_) {
        try {
            if (manager_) bringUp();
        } catch (...) {
            reportError(std::current_exception(), QString(), windowContext("enterMessagesCompactMode"));
        }
        co_return;
    }
    try {
        if (compactPlayerMode_) {
            co_await exitCompactPlayerNow();
            if (!stillRunning(self)) co_return;
        }
        messagesCompactMode_ = true;
        raiseRevision();
        // Views follow the mode even without a window to drive.
        if (!manager_) co_return;
        co_await manager_->settled();
        if (!stillRunning(self)) co_return;
        manager_->setAlwaysOnTop(false);
        savedMessages_ = saveWindow();
        manager_->setMinimumSize(kMessagesMinimum);
        manager_->setSize(kMessagesSize);
        co_await fitWindowToWorkArea(QStringLiteral("enterMessagesCompactMode"));
        if (!stillRunning(self)) co_return;
        manager_->focus();
        appLog(QStringLiteral("Desktop messages compact mode enabled"), kWindowTag);
    } catch (...) {
        if (!self) co_return;
        if (messagesCompactMode_) {
            messagesCompactMode_ = false;
            raiseRevision();
        }
        reportError(std::current_exception(), QString(), windowContext("enterMessagesCompactMode"));
    }
}

Task<void> DesktopWindowService::exitMessagesCompactMode() {
    if (messagesTransitionBusy_) return Task<void>::ready();
    messagesTransitionBusy_ = true;
    QPointer<DesktopWindowService> self(this);
    return queue_.run([self]() -> Task<void> {
        if (!self) co_return;
        const auto done = qScopeGuard([self] {
            if (self) self->messagesTransitionBusy_ = false;
        });
        if (self->exiting_) co_return;
        co_await self->exitMessagesNow();
        // Once more at the end, whatever happened, so views rebuild.
        if (self) self->raiseRevision();
    });
}

Task<void> DesktopWindowService::exitMessagesNow() {
    QPointer<DesktopWindowService> self(this);
    try {
        const bool wasOn = std::exchange(messagesCompactMode_, false);
        if (wasOn) raiseRevision();
        if (!manager_) co_return;
        const SavedWindow saved = std::exchange(savedMessages_, SavedWindow{});
        co_await restoreWindow(wasOn, saved, QStringLiteral("exitMessagesCompactMode"));
        if (!stillRunning(self)) co_return;
        if (wasOn) appLog(QStringLiteral("Desktop messages compact mode disabled"), kWindowTag);
    } catch (...) {
        if (self) reportError(std::current_exception(), QString(), windowContext("exitMessagesCompactMode"));
    }
}

Task<void> DesktopWindowService::fitWindowToWorkArea(const QString& reason) {
    QPointer<DesktopWindowService> self(this);
    try {
        // The runner clamps the geometry the window manager has applied, not
        // the one still on its way.
        if (QPointer<WindowManager> window = manager_) {
            co_await window->settled();
            if (!stillRunning(self)) co_return;
        }
        const MethodChannel channel(kWindowSafetyChannel);
        co_await channel.invokeMethod(QStringLiteral("fitToWorkArea"));
    } catch (const MethodChannelError& e) {
        if (e.code() == MethodChannelError::kNotImplemented || e.code() == MethodChannelError::kNoHandler) co_return;
        reportError(std::current_exception(), QString(), windowContext("fitWindowToWorkArea.") + reason);
    } catch (...) {
        reportError(std::current_exception(), QString(), windowContext("fitWindowToWorkArea.") + reason);
    }
}

Task<void> initDesktopWindow(bool startHidden) { return DesktopWindowService::instance().ensureInitialized(startHidden); }
Task<void> showAppWindow() { return DesktopWindowService::instance().showAndFocus(false); }
Task<void> hideAppWindow() { return DesktopWindowService::instance().hideToBackground(); }
Task<void> exitApp() { return DesktopWindowService::instance().exitApplication(); }

}  // namespace quorvinel

#include "moc_desktop_window_service.cpp"
