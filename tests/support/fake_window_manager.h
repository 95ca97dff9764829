#pragma once

// A window manager for tests of the window service and its callers: every
// call is recorded as text, the state flags answer the queries.

#include "desktop/window_manager.h"

#include <QRect>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace quorvinel::test {

class FakeWindowManager : public WindowManager {
public:
    QStringList calls;
    bool fullScreen = false, maximized = false, minimized = false, visible = false, preventClose = false;

    bool isFullScreen() const override { return fullScreen; }
    bool isMaximized() const override { return maximized; }
    bool isMinimized() const override { return minimized; }
    bool isVisible() const override { return visible; }
    void setFullScreen(bool on) override { calls << QStringLiteral("fullScreen:%1").arg(on); fullScreen = on; }
    void maximize() override { calls << "maximize"; maximized = true; }
    void unmaximize() override { calls << "unmaximize"; maximized = false; }
    void restore() override { calls << "restore"; minimized = false; }
    void minimize() override { calls << "minimize"; minimized = true; }
    void setSize(QSize s) override {
        if (failSize) throw std::runtime_error("size refused");
        calls << QStringLiteral("size:%1x%2").arg(s.width()).arg(s.height());
    }
    bool failSize = false;
    void setMinimumSize(QSize s) override { calls << QStringLiteral("min:%1x%2").arg(s.width()).arg(s.height()); }
    void center() override { calls << "center"; }
    void setSkipTaskbar(bool skip) override { calls << QStringLiteral("skipTaskbar:%1").arg(skip); }
    void setTitle(const QString& title) override { calls << "title:" + title; }
    void show() override { calls << "show"; visible = true; }
    void hide() override { calls << "hide"; visible = false; }
    void focus() override { calls << "focus"; }
    void setPreventClose(bool on) override { calls << QStringLiteral("preventClose:%1").arg(on); preventClose = on; }
    void close() override { calls << "close"; visible = false; }
    void setAlwaysOnTop(bool on) override { calls << QStringLiteral("onTop:%1").arg(on); onTop = on; }
    bool onTop = false;
    std::optional<QRect> bounds() const override { return geometry; }
    void setPosition(QPoint p) override { calls << QStringLiteral("pos:%1,%2").arg(p.x()).arg(p.y()); }
    std::optional<QRect> geometry = QRect(40, 30, 1280, 820);
};

}  // namespace quorvinel::test
