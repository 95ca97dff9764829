#pragma once

#include "core/async/task.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace quorvinel {

// The operations the desktop services use on the main window. One
// implementation drives the QQuickWindow; tests use a recording fake.
class WindowManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~WindowManager() override = default;

    virtual bool isFullScreen() const = 0;
    virtual bool isMaximized() const = 0;
    virtual bool isMinimized() const = 0;
    virtual bool isVisible() const = 0;
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void maximize() = 0;
    virtual void unmaximize() = 0;
    virtual void restore() = 0;
    virtual void minimize() = 0;
    virtual void setSize(QSize size) = 0;
    // The window's size and position; none when they cannot be read.
    virtual std::optional<QRect> bounds() const { return std::nullopt; }
    virtual void setPosition(QPoint position) { (void)position; }
    virtual void setMinimumSize(QSize size) = 0;
    virtual void center() = 0;
    virtual void setSkipTaskbar(bool skip) = 0;
    virtual void setAlwaysOnTop(bool onTop) { (void)onTop; }
    virtual void setTitle(const QString& title) = 0;
    // Hides the system title bar; the app draws its own window buttons.
    virtual void setTitleBarHidden(bool hidden) { (void)hidden; }
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void focus() = 0;
    // While on, closing the window arrives as closeRequested() instead.
    virtual void setPreventClose(bool prevent) = 0;
    virtual void close() = 0;

    // Completes once the window system has applied the state changes asked
    // for so far (maximise, full screen and restore reach the window manager
    // as requests and come back later); geometry read or clamped before that
    // would be the old one.
    virtual Task<void> settled() { return Task<void>::ready(); }

signals:
    void closeRequested();
};

}  // namespace quorvinel
