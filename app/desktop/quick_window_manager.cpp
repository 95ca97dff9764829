#include "desktop/quick_window_manager.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace quorvinel {

QuickWindowManager::QuickWindowManager(QWindow* window, QObject* parent) : WindowManager(parent), window_(window) {
    if (window_) window_->installEventFilter(this);
}

bool QuickWindowManager::isFullScreen() const { return window_ && (window_->windowStates() & Qt::WindowFullScreen); }
bool QuickWindowManager::isMaximized() const { return window_ && (window_->windowStates() & Qt::WindowMaximized); }
bool QuickWindowManager::isMinimized() const { return window_ && (window_->windowStates() & Qt::WindowMinimized); }
bool QuickWindowManager::isVisible() const { return window_ && window_->isVisible(); }

void QuickWindowManager::setFullScreen(bool fullScreen) {
    if (!window_) return;
    Qt::WindowStates states = window_->windowStates();
    states.setFlag(Qt::WindowFullScreen, fullScreen);
    window_->setWindowStates(states);
}

void QuickWindowManager::maximize() {
    if (!window_) return;
    window_->setWindowStates((window_->windowStates() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void QuickWindowManager::unmaximize() {
    if (window_) window_->setWindowStates(window_->windowStates() & ~Qt::WindowMaximized);
}

void QuickWindowManager::restore() {
    if (window_) window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
}

void QuickWindowManager::minimize() {
    if (window_) window_->setWindowStates(window_->windowStates() | Qt::WindowMinimized);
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
    // X11 and Wayland offer no portable switch; a hidden window has no
    // taskbar entry, which is all the services rely on.
    skipTaskbar_ = skip;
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
    window_->show();
}

void QuickWindowManager::hide() {
    if (window_) window_->hide();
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
    if (watched == window_ && event->type() == QEvent::Close && preventClose_) {
        event->ignore();
        emit closeRequested();
        return true;
    }
    return WindowManager::eventFilter(watched, event);
}

}  // namespace quorvinel
