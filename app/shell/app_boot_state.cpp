#include "shell/app_boot_state.h"

#include "core/ads/remote_ad_service.h"
#include "core/boot/app_analytics.h"
#include "core/boot/boot_service_hooks.h"
#include "core/boot/cache_version_check.h"
#include "core/boot/mute_settings.h"
#include "core/boot/push_message_router.h"
#include "core/async/async.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/net/server_mirrors.h"
#include "core/prefs/preferences_store.h"
#include "core/service_reset.h"
#include "core/session/user_session.h"
#include "core/settings/app_settings.h"
#include "core/settings/app_theme_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace quorvinel {
namespace {

struct BootProcessState {
    AppBootState::Steps steps;
    bool deferredScheduled = false;
};

BootProcessState& processState() {
    static BootProcessState state;
    return state;
}

const ServiceReset bootReset([] { AppBootState::resetForTesting(); });

std::function<Task<void>()> orDefault(const std::function<Task<void>()>& step, std::function<Task<void>()> fallback) {
    return step ? step : std::move(fallback);
}

// Runs `action`, a throw before its first await included, as one task.
Task<void> runAsTask(const std::function<Task<void>()>& action) {
    try {
        return action();
    } catch (...) {
        return Task<void>::fromError(std::current_exception());
    }
}

}  // namespace

AppBootState::Steps AppBootState::defaultSteps() {
    return {
        [] { return UserSession::instance().restore(); },
        [] {
            ServerMirrors::instance().reset();
            return Task<void>::ready();
        },
        [] { return checkCacheVersion(); },
    };
}

void AppBootState::setStepsForTesting(Steps steps) { processState().steps = std::move(steps); }

void AppBootState::resetForTesting() { processState() = {}; }

bool AppBootState::deferredStartupScheduled() { return processState().deferredScheduled; }

AppBootState::AppBootState(QObject* parent) : QObject(parent) {}

QString AppBootState::accentColor() const { return AppThemeController::instance().accentColor().name(); }

AppBootState::~AppBootState() {
    cancelRevealTimer();
    QObject::disconnect(themeConnection_);
    QObject::disconnect(accentConnection_);
}

void AppBootState::componentComplete() {
    if (autoStart_) start();
}

void AppBootState::start() {
    if (started_ || revealTimer_ != 0) return;
    landscape_ = physicalLandscape();
    emit landscapeChanged();
    emit assetsChanged();
    // accentColor is read afresh; its changes are followed from here on,
    // once.
    QObject::disconnect(accentConnection_);
    QObject::disconnect(themeConnection_);
    accentConnection_ = connect(&AppThemeController::instance(), &AppThemeController::accentColorChanged, this,
                                &AppBootState::accentColorChanged);
    themeConnection_ = connect(&AppThemeController::instance(), &AppThemeController::darkModeChanged, this, [this] {
        emit assetsChanged();
        if (videoEnabled_) syncIntroVideo();
    });
    revealClock_ = &Clock::current();
    QPointer<AppBootState> self(this);
    revealTimer_ = revealClock_->startTimer(kVideoRevealDelay, false, [self] {
        if (!self) return;
        self->revealTimer_ = 0;
        if (self->finished_) return;
        self->videoEnabled_ = true;
        emit self->videoEnabledChanged();
        self->syncIntroVideo();
    });
    launch([self]() -> Task<void> {
        if (self) co_await self->runBootSteps();
    });
}

QString AppBootState::introVideoAssetFor(bool dark, bool landscape) {
    if (dark) return landscape ? QStringLiteral("assets/logo/loadd_full.webm") : QStringLiteral("assets/logo/loadd.webm");
    return landscape ? QStringLiteral("assets/logo/loadl_full.webm") : QStringLiteral("assets/logo/loadl.webm");
}

QString AppBootState::introPosterAssetFor(bool dark, bool landscape) {
    if (dark)
        return landscape ? QStringLiteral("assets/logo/loadd_full_poster.webp")
                         : QStringLiteral("assets/logo/loadd_poster.webp");
    return landscape ? QStringLiteral("assets/logo/loadl_full_poster.webp")
                     : QStringLiteral("assets/logo/loadl_poster.webp");
}

QString AppBootState::introVideoAsset() const { return introVideoAssetFor(isAppDarkTheme(), landscape_); }

QString AppBootState::introPosterAsset() const { return introPosterAssetFor(isAppDarkTheme(), landscape_); }

QUrl AppBootState::introPosterUrl() const { return QUrl(QStringLiteral("qrc:/") + introPosterAsset()); }

bool AppBootState::physicalLandscape() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (windows.isEmpty()) return false;
    // QWindow::size() is already the physical size divided by the pixel ratio.
    const QSize size = windows.first()->size();
    return size.width() > size.height();
}

QUrl AppBootState::playableAssetUrl(const QString& path) {
    QFile bundled(QStringLiteral(":/") + path);
    if (!bundled.exists()) return {};
    const QString target =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/") + path;
    const QFileInfo existing(target);
    if (!existing.exists() || existing.size() != bundled.size()) {
        QDir().mkpath(existing.absolutePath());
        QFile::remove(target);
        if (!bundled.copy(target)) return {};
    }
    return QUrl::fromLocalFile(target);
}

double AppBootState::loaderPanelWidth(double screenWidth) {
    const double width = 0.76 * screenWidth;
    return std::isfinite(width) ? std::clamp(width, 220.0, 430.0) : 220.0;
}

void AppBootState::checkOrientation(double width, double height) {
    const bool landscape = width > height;  // NaN or a square: portrait
    if (landscape == landscape_) return;
    landscape_ = landscape;
    emit landscapeChanged();
    emit assetsChanged();
    if (videoEnabled_) syncIntroVideo();
}

void AppBootState::scheduleOrientationCheck(QObject* object) {
    auto* screen = qobject_cast<QQuickItem*>(object);
    QPointer<QQuickItem> item(screen);
    QPointer<AppBootState> self(this);
    QQuickWindow* window = screen ? screen->window() : nullptr;
    if (!window) return;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(window, &QQuickWindow::afterFrameEnd, this, [self, item, connection] {
        QObject::disconnect(*connection);
        // Back on the UI thread: the frame may end on the render thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, item] {
                if (self && item) self->checkOrientation(item->width(), item->height());
            },
            Qt::QueuedConnection);
    }, Qt::DirectConnection);
    window->update();
}

void AppBootState::syncIntroVideo() {
    const QString asset = introVideoAsset();
    if (asset == chosenAsset_ && (videoShown_ || preparing_)) return;
    preparing_ = true;
    videoShown_ = false;  // the previous player goes; the poster shows meanwhile
    chosenAsset_ = asset;
    introVideoUrl_ = playableAssetUrl(asset);
    if (introVideoUrl_.isEmpty()) {
        preparing_ = false;
        chosenAsset_.clear();
    }
    emit introVideoChanged();
    emit introVideoReloadRequested();
}

void AppBootState::introVideoReady(const QString& asset) {
    if (asset != chosenAsset_ || introVideoUrl_.isEmpty()) return;
    preparing_ = false;
    if (videoShown_) return;
    videoShown_ = true;
    emit introVideoChanged();
}

void AppBootState::introVideoFailed(const QString& asset) {
    if (asset != chosenAsset_) return;
    preparing_ = false;
    chosenAsset_.clear();
    introVideoUrl_.clear();
    videoShown_ = false;
    emit introVideoChanged();
}

bool AppBootState::precachePoster(const QString& path) {
    if (path.isEmpty() || path == lastPrecachedPoster_) return false;
    lastPrecachedPoster_ = path;
    return true;
}

void AppBootState::cancelRevealTimer() {
    if (revealClock_ && revealTimer_ != 0) Clock::stopTimerOn(revealClock_, revealTimer_);
    revealTimer_ = 0;
}

void AppBootState::setProgress(int value) {
    const int clamped = std::clamp(value, 1, 100);
    if (clamped <= progress_) return;
    progress_ = clamped;
    emit progressChanged();
}

Task<void> AppBootState::runProgressStep(int value, std::function<Task<void>()> action) {
    QPointer<AppBootState> self(this);
    co_await runAsTask(action);
    if (!self) co_return;
    setProgress(value);
}

Task<void> AppBootState::runBootSteps() {
    if (started_) co_return;
    started_ = true;
    QPointer<AppBootState> self(this);
    const Steps given = processState().steps;
    const Steps defaults = defaultSteps();
    const Steps steps{orDefault(given.restoreSession, defaults.restoreSession),
                      orDefault(given.resetMirrors, defaults.resetMirrors),
                      orDefault(given.checkCacheVersion, defaults.checkCacheVersion)};
    std::exception_ptr failure;
    try {
        co_await runProgressStep(28, steps.restoreSession);
        if (!self) co_return;
        co_await runProgressStep(52, steps.resetMirrors);
        if (!self) co_return;
        co_await runProgressStep(90, steps.checkCacheVersion);
        if (!self) co_return;
        setProgress(100);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        errorText_ = errorTextForm(failure);
        if (errorText_.isEmpty()) errorText_ = QStringLiteral("Unknown error");
        progress_ = 100;
        emit progressChanged();
        emit errorTextChanged();
        co_return;
    }
    scheduleDeferredStartup();
    finishBoot();
}

void AppBootState::scheduleDeferredStartup() {
    if (deferredScheduled_) return;
    deferredScheduled_ = true;
    // Once per process, and not tied to this state: it runs even when the
    // boot screen is gone by then.
    if (processState().deferredScheduled) return;
    processState().deferredScheduled = true;
    clock::singleShot(kDeferredStartDelay, QCoreApplication::instance(), [] { launch([] { return deferredStartup(); }); });
}

void AppBootState::finishBoot() {
    if (finished_) return;
    finished_ = true;
    cancelRevealTimer();
    QObject::disconnect(themeConnection_);
    QObject::disconnect(accentConnection_);
    emit finishedChanged();
}

Task<void> AppBootState::runStep(QString name, std::function<Task<void>()> action) {
    std::exception_ptr failure;
    try {
        co_await runAsTask(action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) co_await reportError(failure, QString(), name);
}

Task<void> AppBootState::deferredStartup() {
    std::vector<Task<void>> branches;
    branches.push_back(runStep(QStringLiteral("device sync initialization"), [] { return BootServiceHooks::runDeviceSyncStart(); }));
    branches.push_back(runStep(QStringLiteral("ad service initialization"), [] { return RemoteAdService::instance().ensureInitialized(); }));
    branches.push_back(startNotifications());
    co_await async::whenAll(std::move(branches));
    co_await AppAnalytics::logEvent(QStringLiteral("app_bootstrap_complete"));
}

Task<void> AppBootState::startNotifications() {
    co_await runStep(QStringLiteral("notification services initialization"), [] { return loadMuteLists(); });
    co_await clock::delay(kPermissionsDelay);
    // Desktop notifications need no permission prompt on this platform.
    co_await runStep(QStringLiteral("startup permissions"), [] { return Task<void>::ready(); });
}

Task<void> AppBootState::loadMuteLists() {
    co_await AppAnalytics::ensureInitialized();
    if (AppSettings::instance().buildUiMode() == ui::AppUiMode::Tv) {
        PushMessageRouter::instance().resetRegistration();
        co_return;
    }
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::instance();
    PmMuteSettings::instance().loadFrom(*store);
    loadChatIdSets(*store);
    co_await BootServiceHooks::runDesktopNotificationsInit();

    std::exception_ptr bindFailure;
    try {
        PushMessageRouter::instance().bindNavigator(QCoreApplication::instance());
    } catch (...) {
        bindFailure = std::current_exception();
    }
    PushMessageRouter::instance().setReady();
    if (bindFailure) std::rethrow_exception(bindFailure);
}

}  // namespace quorvinel

#include "moc_app_boot_state.cpp"
