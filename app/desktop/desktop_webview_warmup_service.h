#pragma once

#include "core/async/task.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QQuickWebEngineProfile;

namespace quorvinel {

// The web engine's command line (`given`: what QTWEBENGINE_CHROMIUM_FLAGS
// held) with Chromium's media session service on the session bus turned
// off, added to a --disable-features list already there. Chromium aborts
// the whole process when a bus it holds goes away (the session bus ended or
// restarted under a running client), and it takes that bus as soon as a
// clip or web player plays; the app's players keep their own controls.
// The engine starts one zygote, the sandboxed one its pages come from,
// rather than a second beside it that the start waits out.
QByteArray webEngineFlagsWithAppDefaults(const QByteArray& given);
// The engine's flags a person gave: QTWEBENGINE_CHROMIUM_FLAGS when set
// (`environment`), else what follows --webEngineArgs in `arguments` (the
// command line without the program), as the web engine itself reads them.
QByteArray webEngineFlagsGiven(const std::optional<QByteArray>& environment, const QList<QByteArray>& arguments);
// QTWEBENGINE_CHROMIUM_FLAGS set to the given flags with the app's; before
// the web engine starts. Once set, the engine reads no flags from the command
// line: those after --webEngineArgs are carried into it.
void prepareWebEngineFlags(const QList<QByteArray>& arguments);

// The web engine's one persistent profile (storage in "webview2_user_data"
// under the application data folder) and a warm-up that loads a blank page
// in a hidden view once, so the first real web player opens quickly.
class DesktopWebViewWarmupService : public QObject {
    Q_OBJECT
public:
    static DesktopWebViewWarmupService& instance();

    // Creates the profile once; later calls return the same task, which
    // never fails: when the data folder cannot be made the failure is logged
    // and web views get a profile that keeps nothing.
    Task<void> ensureEnvironment();
    // Once per process; errors are logged, never thrown. Without a web
    // engine (no version) it logs that once and makes no view.
    Task<void> warmUp();
    // The web engine's Chromium version, asked once per process; none when
    // the engine is not there.
    std::optional<QString> webViewVersion();

    QQuickWebEngineProfile* profile() const { return profile_; }
    QString userDataFolder() const;
    bool isWarmedUp() const { return warmedUp_; }

    // Test seam: the version source (null: the engine's own) and a fresh
    // warm-up (the environment stays).
    using VersionSource = std::function<std::optional<QString>()>;
    void resetWarmUpForTesting(VersionSource source = {});
    // Test seam: the next ensureEnvironment sets the profile up afresh.
    void resetEnvironmentForTesting();

private:
    DesktopWebViewWarmupService() = default;
    Task<void> createEnvironment();
    Task<void> runWarmUp();

    QQuickWebEngineProfile* profile_ = nullptr;
    std::optional<Task<void>> environment_;
    std::optional<Task<void>> warmUp_;
    bool warmedUp_ = false;
    VersionSource versionSource_;
    std::optional<std::optional<QString>> version_;
};

}  // namespace quorvinel
