#pragma once

#include "desktop/window_manager.h"

#include <QPointer>
#include <QWindow>

namespace quorvinel {

// WindowManager over the runner's main window.
class QuickWindowManager : public WindowManager {
    Q_OBJECT
public:
    explicit QuickWindowManager(QWindow* window, QObject* parent = nullptr);

    QWindow* window() const { return window_; }

    bool isFullScreen() const override;
    bool isMaximized() const override;
    bool isMinimized() const override;
    bool isVisible() const override;
    void setFullScreen(bool fullScreen) override;
    void maximize() override;
    void unmaximize() override;
    void restore() override;
    void minimize() override;
    void setSize(QSize size) override;
    std::optional<QRect> bounds() const override;
    void setPosition(QPoint position) override;
    void setMinimumSize(QSize size) override;
    void center() override;
    void setSkipTaskbar(bool skip) override;
    void setAlwaysOnTop(bool onTop) override;
    void setTitle(const QString& title) override;
    void setTitleBarHidden(bool hidden) override;
    void show() override;
    void hide() override;
    void focus() override;
    void setPreventClose(bool prevent) override;
    void close() override;
    // Waits for the window manager's answer to the last state request, at
    // most a short while (a window manager may ignore a request).
    Task<void> settled() override;
    bool skipsTaskbar() const { return skipTaskbar_; }

signals:
    void exposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void requestStates(Qt::WindowStates states);

    QPointer<QWindow> window_;
    // The maximised or full-screen state the window had when it was hidden.
    Qt::WindowStates hiddenStates_;
    bool statePending_ = false;
    bool preventClose_ = false;
    bool skipTaskbar_ = false;
};

}  // namespace quorvinel
