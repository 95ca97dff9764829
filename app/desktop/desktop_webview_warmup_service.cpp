#include "desktop/desktop_webview_warmup_service.h"

#include "core/async/async.h"
#include "core/async/clock.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/startup/start_routines.h"
#include "core/ui/scene_float.h"
#include "desktop/webview_load_watcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>
#include <QtWebEngineQuick/QQuickWebEngineProfile>

#include <QQmlProperty>

#include <functional>
#include <memory>

namespace quorvinel {
namespace {

// The view of the warm-up: it only starts a renderer process.
const char kWarmUpQml[] = R"(
import QtQuick
import QtWebEngine
WebEngineView {
    property bool finished: false
    width: 16; height: 16
    backgroundColor: "black"
    onLoadingChanged: function(info) { if (!loading) finished = true }
}
)";

// An empty black page.
const char kWarmUpPage[] = R"(<!DOCTYPE html><html><head></head><body style="margin:0;background:#000"></body></html>)";

// After the first frame: the environment, the floating parts' window, 900 ms,
// then the warm-up.
Task<void> warmUpAfterFirstFrame() {
    auto& service = DesktopWebViewWarmupService::instance();
    co_await service.ensureEnvironment();
    // A part's window (the daily wheel's teaser turns in one) is made ahead:
    // its first show waits for a render thread and context of its own. Shown
    // while the engine started, the interface thread waited out both in one
    // go; on the next turn, what came in meanwhile goes first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { SceneFloatLayer::instance().prepareWindow(); }, Qt::QueuedConnection);
    co_await clock::delay(std::chrono::milliseconds(900));
    co_await service.warmUp();
}

const StartRoutineRegistration warmUpRoutine{
    {QStringLiteral("DesktopWebViewWarmupService.warmUp"), StartPhase::AfterFirstFrame, 0, &warmUpAfterFirstFrame}};

// Media keys and the desktop's media controls, through MPRIS on the session bus.
const QByteArray kSessionBusFeatures = "HardwareMediaKeyHandling";
// The second zygote, for helpers without a sandbox of their own, starts with
// the engine beside the one the interface thread waits for: one more fork of
// the client and a whole second process start competing for the processor.
// Such helpers are started on their own when first needed instead.
const QByteArray kNoSpareZygote = "--no-unsandboxed-zygote";

}  // namespace

QByteArray webEngineFlagsWithAppDefaults(const QByteArray& given) {
    const QByteArray disable = "--disable-features=";
    QList<QByteArray> flags = given.simplified().split(' ');
    flags.removeAll(QByteArray());
    if (!flags.contains(kNoSpareZygote)) flags << kNoSpareZygote;
    // Chromium reads the last --disable-features alone: the list is extended.
    for (auto it = flags.rbegin(); it != flags.rend(); ++it) {
        if (!it->startsWith(disable)) continue;
        const QByteArray list = it->mid(disable.size());
        if (!list.split(',').contains(kSessionBusFeatures))
            *it = disable + (list.isEmpty() ? kSessionBusFeatures : list + ',' + kSessionBusFeatures);
        return flags.join(' ');
    }
    flags << disable + kSessionBusFeatures;
    return flags.join(' ');
}

QByteArray webEngineFlagsGiven(const std::optional<QByteArray>& environment, const QList<QByteArray>& arguments) {
    if (environment) return *environment;
    const qsizetype marker = arguments.indexOf("--webEngineArgs");
    return marker < 0 ? QByteArray() : arguments.mid(marker + 1).join(' ');
}

void prepareWebEngineFlags(const QList<QByteArray>& arguments) {
    const char* const name = "QTWEBENGINE_CHROMIUM_FLAGS";
    const std::optional<QByteArray> environment =
        qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    qputenv(name, webEngineFlagsWithAppDefaults(webEngineFlagsGiven(environment, arguments)));
}

DesktopWebViewWarmupService& DesktopWebViewWarmupService::instance() {
    static DesktopWebViewWarmupService* service = new DesktopWebViewWarmupService;  // lives until exit
    return *service;
}

QString DesktopWebViewWarmupService::userDataFolder() const {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("webview2_user_data"));
}

Task<void> DesktopWebViewWarmupService::ensureEnvironment() {
    if (!environment_) environment_ = createEnvironment();
    return *environment_;
}

Task<void> DesktopWebViewWarmupService::createEnvironment() {
    // Creating the profile starts the web engine and holds the UI thread for
    // a hundred milliseconds or more: begin on a fresh turn of the event loop,
    // so what is already queued (input, the first frame's follow-ups) goes
    // first. Twice: what was queued after the environment was asked for, while
    // the work ahead of the first turn ran, came behind that turn and waited
    // out both.
    co_await async::yieldToLoop();
    co_await async::yieldToLoop();
    try {
        const QString folder = userDataFolder();
        if (folder.isEmpty()) throw StateException(QStringLiteral("no application data folder"));
        if (!QDir().mkpath(folder)) throw StateException(QStringLiteral("cannot create the folder ") + folder);
        profile_ = new QQuickWebEngineProfile(this);
        // Where everything goes is told while the profile is still off the
        // record, which keeps nothing: each of these set on a kept profile
        // opens its stores anew, and taken off the record first it opened
        // them in the engine's default folder.
        profile_->setStorageName(QStringLiteral("quorvinel"));
        profile_->setPersistentStoragePath(folder);
        profile_->setCachePath(QDir(folder).filePath(QStringLiteral("cache")));
        profile_->setPersistentCookiesPolicy(QQuickWebEngineProfile::AllowPersistentCookies);
        // A profile made in C++ starts off the record whatever its storage name:
        // without this its folder stays empty and nothing persists.
        profile_->setOffTheRecord(false);
        appLog(QStringLiteral("WebView2 environment initialized: ") + folder, QStringLiteral("WEBVIEW"));
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWebViewWarmupService.initializeEnvironment"));
        // Web views still get a profile, one that keeps nothing on disk; the
        // set-up is not tried again in this process.
        if (!profile_) profile_ = new QQuickWebEngineProfile(this);
    }
}

void DesktopWebViewWarmupService::resetEnvironmentForTesting() {
    environment_.reset();
    delete profile_;
    profile_ = nullptr;
}

Task<void> DesktopWebViewWarmupService::warmUp() {
    if (!warmUp_) {
        // Held before the body runs: a failed first attempt is not repeated.
        warmUp_ = Task<void>::ready();
        warmUp_ = runWarmUp();
    }
    return *warmUp_;
}

std::optional<QString> DesktopWebViewWarmupService::webViewVersion() {
    if (!version_) {
        if (versionSource_) {
            version_ = versionSource_();
        } else {
            const QString chromium = QString::fromLatin1(qWebEngineChromiumVersion()).trimmed();
            version_ = chromium.isEmpty() ? std::nullopt : std::optional<QString>(chromium);
        }
    }
    return *version_;
}

void DesktopWebViewWarmupService::resetWarmUpForTesting(VersionSource source) {
    warmUp_.reset();
    warmedUp_ = false;
    version_.reset();
    versionSource_ = std::move(source);
}

Task<void> DesktopWebViewWarmupService::runWarmUp() {
    QPointer<DesktopWebViewWarmupService> self(this);
    try {
        if (!webViewVersion()) {
            co_await appLog(QStringLiteral("WebView2 Runtime not installed"), QStringLiteral("WEBVIEW"));
            co_return;
        }
        co_await ensureEnvironment();
        if (!self) co_return;
        auto engine = std::make_unique<QQmlEngine>();
        QQmlComponent component(engine.get());
        component.setData(kWarmUpQml, QUrl(QStringLiteral("qrc:/Quorvinel/Desktop/WarmUp.qml")));
        // The profile is the view's from its making: a view completed without
        // one makes the engine's default profile for itself first.
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("profile"), QVariant::fromValue(profile_)}}));
        if (!view) throw StateException(QStringLiteral("web view could not be created: ") + component.errorString());
        // The cache stays on: the profile keeps its disk cache.
        if (profile_->httpCacheType() != QQuickWebEngineProfile::DiskHttpCache) {
            profile_->setHttpCacheType(QQuickWebEngineProfile::DiskHttpCache);
        }

        // A hidden window hosts the view: the page loads without being shown.
        auto window = std::make_unique<QQuickWindow>();
        window->resize(16, 16);
        if (auto* item = qobject_cast<QQuickItem*>(view.get())) item->setParentItem(window->contentItem());

        Completer<void> loaded;
        LoadWatcher watcher([loaded] { loaded.complete(); });
        QQmlProperty(view.get(), QStringLiteral("finished")).connectNotifySignal(&watcher, SLOT(onChanged()));
        const bool started = QMetaObject::invokeMethod(view.get(), "loadHtml", Q_ARG(QString, QString::fromLatin1(kWarmUpPage)),
                                                       Q_ARG(QUrl, QUrl()));
        if (!started) throw StateException(QStringLiteral("web view could not load the page"));
        const QString timeoutLabel = QStringLiteral("web view warm-up");
        co_await clock::withTimeout(loaded.task(), std::chrono::seconds(20), timeoutLabel);
        // The load signal is still being handled: dispose on a later turn,
        // and return once the view is gone.
        Completer<void> disposed;
        QObject::connect(engine.get(), &QObject::destroyed, [disposed] { disposed.complete(); });
        view.release()->deleteLater();
        window.release()->deleteLater();
        engine.release()->deleteLater();
        co_await disposed.task();
        if (!self) co_return;
        warmedUp_ = true;
        co_await appLog(QStringLiteral("WebView2 warmup completed"), QStringLiteral("WEBVIEW"));
    } catch (...) {
        reportError(std::current_exception(), QString(), QStringLiteral("DesktopWebViewWarmupService.warmUp"));
    }
}

}  // namespace quorvinel

#include "moc_desktop_webview_warmup_service.cpp"
