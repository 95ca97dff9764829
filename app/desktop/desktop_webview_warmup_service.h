#pragma once

#include "core/async/task.h"

#include <QObject>
#include <QString>

#include <optional>

class QQuickWebEngineProfile;

namespace quorvinel {

// The web engine's one persistent profile (storage in "webview2_user_data"
// under the application data folder) and a warm-up that loads a blank page
// in a hidden view once, so the first real web player opens quickly.
class DesktopWebViewWarmupService : public QObject {
    Q_OBJECT
public:
    static DesktopWebViewWarmupService& instance();

    // Creates the profile once; later calls return the same task.
    Task<void> ensureEnvironment();
    // Once per process; errors are logged, never thrown.
    Task<void> warmUp();

    QQuickWebEngineProfile* profile() const { return profile_; }
    QString userDataFolder() const;
    bool isWarmedUp() const { return warmedUp_; }

private:
    DesktopWebViewWarmupService() = default;
    Task<void> createEnvironment();
    Task<void> runWarmUp();

    QQuickWebEngineProfile* profile_ = nullptr;
    std::optional<Task<void>> environment_;
    std::optional<Task<void>> warmUp_;
    bool warmedUp_ = false;
};

}  // namespace quorvinel
