#include "desktop/quick_window_manager.h"

#include "core/ui/pointer_hold.h"
#include "core/ui/ticker_scope.h"
#include "desktop/x11/x11_window_hints.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace quorvinel {

QuickWindowManager::QuickWindowManager(QWindow* window, QObject* parent) : WindowManager(parent), window_(window) {
    // The views' long presses ask the X server whether the button is still
    // down: its queued release may not have reached the window yet.
    if (x11::isX11()) PointerHold::setProbe([] { return x11::pointerButtonDown(); });
    if (!window_) return;
    window_->installEventFilter(this);
    // A window covered whole by another draws frames nobody sees: its
    // animations stop as in a hidden one.
    x11::watchObscured(window_, [window = QPointer<QWindow>(window_)](bool obscured) {
        if (window) TickerScope::setWindowObscured(window, obscured);
    });
    connect(window_, &QWindow::windowStateChanged, this, [this] { statePending_ = false; });
}

void QuickWindowManager::requestStates(Qt::WindowStates states) {
    if (!window_) return;
    // A state asked for while hidden is the one to show with.
    if (!window_->isVisible()) hiddenStates_ = {};
    if (window_->windowStates() == states) return;
    // A hidden window takes its state when shown: nothing to wait for.
    if (window_->isVisible()) statePending_ = true;
    window_->setWindowStates(states);
}

namespace {

// Completes on the signal or after `ms`, whichever comes first. A real
// timer: this waits for the window system, not for app time.
template <class Sender, class Signal>
Task<void> signalOrTimeout(Sender* sender, Signal signal, int ms) {
    Completer<void> done;
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(sender, signal, &fallback, [done] { done.complete(); });
    QObject::connect(&fallback, &QTimer::timeout, &fallback, [done] { done.complete(); });
    fallback.start(ms);
    co_await done.task();
}

constexpr int kWindowSystemWaitMs = 500;

}  // namespace

Task<void> QuickWindowManager::settled() {
    QPointer<QuickWindowManager> self(this);
    // A window just shown is not managed until the window manager maps it;
    // a state asked for before that would be lost.
    if (window_ && window_->isVisible() && !window_->isExposed()) {
        co_await signalOrTimeout(this, &QuickWindowManager::exposed, kWindowSystemWaitMs);
        if (!self) co_return;
    }
    if (window_ && statePending_) {
        co_await signalOrTimeout(window_.data(), &QWindow::windowStateChanged, kWindowSystemWaitMs);
        if (!self) co_return;
        statePending_ = false;
    }
}

bool QuickWindowManager::isFullScreen() const { return window_ && (window_->windowStates() & Qt::WindowFullScreen); }
bool QuickWindowManager::isMaximized() const { return window_ && (window_->windowStates() & Qt::WindowMaximized); }
bool QuickWindowManager::isMinimized() const { return window_ && (window_->windowStates() & Qt::WindowMinimized); }
bool QuickWindowManager::isVisible() const { return window_ && window_->isVisible(); }

void QuickWindowManager::setFullScreen(bool fullScreen) {
    if (!window_) return;
    Qt::WindowStates states = window_->windowStates();
    states.setFlag(Qt::WindowFullScreen, fullScreen);
    requestStates(states);
}

void QuickWindowManager::maximize() {
    if (!window_) return;
    requestStates((window_->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QuickWindowManager::unmaximize() {
    if (window_) requestStates(window_->windowStates() & ~Qt::WindowMaximized);
}

void QuickWindowManager::restore() {
    if (window_) requestStates(window_->windowStates() & ~Qt::WindowMinimized);
}

void QuickWindowManager::minimize() {
    if (window_) requestStates(window_->windowStates() | Qt::WindowMinimized);
}

void QuickWindowManager::setSize(QSize size) {
    if (window_) window_->resize(size);
}

std::optional<QRect> QuickWindowManager::bounds() const {
    if (!window_) return std::nullopt;
    return window_->geometry();
}

void QuickWindowManager::setPosition(QPoint position) {
    if (window_) window_->setPosition(position);
}

void QuickWindowManager::setMinimumSize(QSize size) {
    if (window_) window_->setMinimumSize(size);
}

void QuickWindowManager::center() {
    if (!window_) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window_->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window_->setFramePosition(frame.topLeft());
}

void QuickWindowManager::setSkipTaskbar(bool skip) {
    // Qt has no switch for it; on X11 the window manager reads the state
    // atom (Wayland has none: a hidden window has no taskbar entry anyway).
    skipTaskbar_ = skip;
    if (window_) x11::setNetWmState(window_, "_NET_WM_STATE_SKIP_TASKBAR", skip);
}

void QuickWindowManager::setAlwaysOnTop(bool onTop) {
    // Qt sets _NET_WM_STATE_ABOVE for it, on a shown window too.
    if (window_ && window_->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window_->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void QuickWindowManager::setTitle(const QString& title) {
    if (window_) window_->setTitle(title);
}

void QuickWindowManager::setTitleBarHidden(bool hidden) {
    if (!window_) return;
    // Frameless: no system title bar or border; the top bar moves the window
    // (startSystemMove) and the window manager still resizes it.
    window_->setFlag(Qt::FramelessWindowHint, hidden);
}

void QuickWindowManager::show() {
    if (!window_) return;
    if (isMinimized()) restore();
    const bool wasVisible = window_->isVisible();
    // The window manager drops a withdrawn window's state, and the window may
    // have taken that from it meanwhile: it comes back as it was hidden.
    if (!wasVisible && hiddenStates_) {
        const Qt::WindowStates kept = Qt::WindowMaximized | Qt::WindowFullScreen;
        window_->setWindowStates((window_->windowStates() & ~kept) | hiddenStates_);
    }
    hiddenStates_ = {};
    // Not QWindow::show(): that is showNormal() and would drop a maximised
    // or full-screen state.
    window_->setVisible(true);
    window_->requestActivate();
    // Mapping lets the window manager set the state afresh: ask again. A busy
    // window manager may also drop the withdrawn window's state after the new
    // map already carried it, so a maximised or full-screen window asks too.
    if (!wasVisible) {
        if (skipTaskbar_) x11::setNetWmState(window_, "_NET_WM_STATE_SKIP_TASKBAR", true);
        const Qt::WindowStates states = window_->windowStates();
        if (states & Qt::WindowFullScreen) {
            x11::setNetWmState(window_, "_NET_WM_STATE_FULLSCREEN", true);
        } else if (states & Qt::WindowMaximized) {
            x11::setNetWmState(window_, "_NET_WM_STATE_MAXIMIZED_VERT", true);
            x11::setNetWmState(window_, "_NET_WM_STATE_MAXIMIZED_HORZ", true);
        }
    }
}

void QuickWindowManager::hide() {
    if (!window_) return;
    if (window_->isVisible()) hiddenStates_ = window_->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    window_->hide();
}

void QuickWindowManager::focus() {
    if (!window_) return;
    window_->raise();
    window_->requestActivate();
}

void QuickWindowManager::setPreventClose(bool prevent) { preventClose_ = prevent; }

void QuickWindowManager::close() {
    if (window_) window_->close();
}

bool QuickWindowManager::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Expose) {
        // Handled after the event, when isExposed() has changed.
        QMetaObject::invokeMethod(this, [this] {
            if (window_ && window_->isExposed()) emit exposed();
        }, Qt::QueuedConnection);
    }
    if (watched == window_ && event->type() == QEvent::Close && preventClose_) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}

}  // namespace quorvinel

#include "moc_quick_window_manager.cpp"
