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
    void setTitle(const QString& title) override;
    void setTitleBarHidden(bool hidden) override;
    void show() override;
    void hide() override;
    void focus() override;
    void setPreventClose(bool prevent) override;
    void close() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> window_;
    bool preventClose_ = false;
    bool skipTaskbar_ = false;
};

}  // namespace quorvinel
