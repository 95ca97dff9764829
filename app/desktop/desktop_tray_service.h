#pragma once

#include "core/async/task.h"

#include <QObject>

#include <functional>
#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace quorvinel {

// The tray's icon file: "app_icon.ico" beside the executable, else the app's
// built-in logo, else the bundled logo beside it; empty when none exists.
QString chooseTrayIcon(const QString& executableDir, const std::function<bool(const QString&)>& exists);

// The tray icon with its menu: show, hide to the background, exit. A left
// click shows the window.
class DesktopTrayService : public QObject {
    Q_OBJECT
public:
    DesktopTrayService();
    ~DesktopTrayService() override;
    static DesktopTrayService& instance();

    Task<void> ensureInitialized();
    bool isInitialized() const { return initialized_; }
    // True when a system tray took the icon.
    bool isAvailable() const;

    // What the menu keys "show", "hide" and "exit" and a left click call
    // (default: the desktop window's front doors).
    void setActions(std::function<void()> show, std::function<void()> hide, std::function<void()> exit);
    // Runs the action of a menu key; unknown keys do nothing.
    void activateMenuKey(const QString& key);

    // Menu and tooltip in the current app language.
    void retranslate();

    // Test seam: runs first in every set-up; a throw makes the set-up fail.
    void setSetUpCheck(std::function<void()> check) { setUpCheck_ = std::move(check); }

    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    QMenu* menu() const { return menu_.get(); }

private:
    bool initialized_ = false;
    bool initializing_ = false;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::function<void()> show_;
    std::function<void()> hide_;
    std::function<void()> exit_;
    std::function<void()> setUpCheck_;
};

}  // namespace quorvinel
