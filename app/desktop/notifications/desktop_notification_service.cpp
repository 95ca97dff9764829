#include "desktop/notifications/desktop_notification_service.h"

#include "core/async/async.h"
#include "core/boot/boot_service_hooks.h"
#include "core/errors.h"
#include "core/log/app_log_service.h"
#include "core/notices/root_shell_shown.h"
#include "core/prefs/preferences_store.h"
#include "core/startup/start_routines.h"
#include "core/texts/translate.h"
#include "desktop/desktop_tray_service.h"
#include "desktop/notifications/freedesktop_toast_backend.h"
#include "desktop/notifications/tray_balloon_toast_backend.h"

#include <QDBusConnection>
#include <QMetaMethod>
#include <QPointer>
#include <QUuid>

namespace quorvinel {
namespace {

const QString kNotifyTag = QStringLiteral("NOTIFY");

// The boot's notification step sets the service up.
const StartRoutineRegistration bootHookRoutine{
    {QStringLiteral("DesktopNotificationService.registerBootHook"), StartPhase::BeforeFirstFrame, 0, [] {
         BootServiceHooks::instance().desktopNotificationsInit = []() -> Task<void> {
             co_await DesktopNotificationService::instance().ensureInitialized();
             // A launch from a toast held back for the shell would go now.
             noteRootShellShown();
         };
         return Task<void>::ready();
     }}};

// A stored value of the wrong type reads as absent.
template <class F>
auto readTolerant(F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (...) {
        return {};
    }
}

}  // namespace

DesktopNotificationService& DesktopNotificationService::instance() {
    static DesktopNotificationService* service = new DesktopNotificationService();
    return *service;
}

Task<std::shared_ptr<ToastBackend>> DesktopNotificationService::defaultBackend() {
    std::exception_ptr busFailure;
    try {
        std::shared_ptr<ToastBackend> backend =
            co_await FreedesktopToastBackend::connect(QDBusConnection::sessionBus(), kAppName);
        co_return std::move(backend);
    } catch (...) {
        busFailure = std::current_exception();
    }
    DesktopTrayService& tray = DesktopTrayService::instance();
    if (tray.isAvailable() && tray.trayIcon() && QSystemTrayIcon::supportsMessages()) {
        co_return std::make_shared<TrayBalloonToastBackend>(tray.trayIcon());
    }
    throw StateException(QStringLiteral("No desktop notification service (") + errorTextForm(busFailure) +
                         QStringLiteral(") and no tray"));
}

DesktopNotificationService::DesktopNotificationService(ToastBackendFactory factory, QObject* parent)
    : QObject(parent), factory_(std::move(factory)) {}

DesktopNotificationService::~DesktopNotificationService() = default;

Task<void> DesktopNotificationService::ensureInitialized() {
    if (initialized_ || initializing_) co_return;
    initializing_ = true;
    QPointer<DesktopNotificationService> self(this);
    std::exception_ptr failure;
    try {
        std::shared_ptr<PreferencesStore> preferences = co_await PreferencesStore::instance();
        if (!self) co_return;
        preferences_ = std::move(preferences);
        std::shared_ptr<ToastBackend> backend = co_await factory_();
        if (!self) co_return;
        backend_ = std::move(backend);
        connect(backend_.get(), &ToastBackend::activated, this, &DesktopNotificationService::onActivated);
        available_ = true;
        initialized_ = true;
        appLog(QStringLiteral("Desktop notifications initialized"), kNotifyTag);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        available_ = false;
        reportError(failure, QString(), QStringLiteral("DesktopNotificationService.ensureInitialized"));
    }
    initializing_ = false;
}

Task<void> DesktopNotificationService::show(QString body, QString payload, QString title) {
    QPointer<DesktopNotificationService> self(this);
    if (!initialized_ && !initializing_) {
        co_await ensureInitialized();
        if (!self) co_return;
    }
    // A toast asked for while another set-up runs is dropped.
    if (!available_ || !backend_) co_return;
    ToastRequest toast;
    toast.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    toast.title = title.trimmed().isEmpty() ? kAppName : title.trimmed();
    toast.body = body.trimmed().isEmpty() ? translateText(QStringLiteral("Новое уведомление")) : body.trimmed();
    toast.payload = payload;
    std::exception_ptr failure;
    try {
        co_await backend_->show(toast);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        reportError(errorTextForm(failure) + QStringLiteral(" (toast ") + toast.id + u')', QString(),
                    QStringLiteral("DesktopNotificationService.show"));
    }
}

// Whether the key was new; it is remembered before the toast shows.
Task<bool> DesktopNotificationService::claimOnceKey(const QString& onceKey) {
    if (!preferences_) {
        QPointer<DesktopNotificationService> self(this);
        std::shared_ptr<PreferencesStore> preferences = co_await PreferencesStore::instance();
        if (!self) co_return false;
        preferences_ = std::move(preferences);
    }
    const std::shared_ptr<PreferencesStore> store = preferences_;
    const QString key = kShownKeyPrefix + onceKey;
    if (readTolerant([&] { return store->getBool(key); }).value_or(false)) co_return false;
    const QStringList legacyKeys =
        readTolerant([&] { return store->getStringList(kLegacyShownKeysKey); }).value_or(QStringList());
    if (legacyKeys.contains(onceKey)) co_return false;
    co_await store->setBool(key, true);
    co_return true;
}

Task<void> DesktopNotificationService::showOnce(QString body, QString payload, QString title, QString onceKey) {
    QPointer<DesktopNotificationService> self(this);
    if (!initialized_ && !initializing_) {
        co_await ensureInitialized();
        if (!self) co_return;
    }
    if (!available_) co_return;
    bool fresh = false;
    std::exception_ptr failure;
    try {
        fresh = co_await claimOnceKey(onceKey);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        reportError(failure, QString(), QStringLiteral("DesktopNotificationService.show"));
        co_return;
    }
    if (fresh) co_await show(std::move(body), std::move(payload), std::move(title));
}

QStringList DesktopNotificationService::takePendingClicks() {
    QStringList clicks;
    clicks.swap(pendingClicks_);
    return clicks;
}

void DesktopNotificationService::onActivated(const QString& rawPayload) {
    const QString payload = rawPayload.trimmed();
    if (payload.isEmpty()) return;
    // Like a broadcast stream: only those listening now hear the click, so a
    // held click never reaches a listener twice.
    if (!isSignalConnected(QMetaMethod::fromSignal(&DesktopNotificationService::clicked))) {
        if (pendingClicks_.size() >= kMaxPendingClicks) pendingClicks_.removeFirst();
        pendingClicks_.append(payload);
    } else {
        QPointer<DesktopNotificationService> self(this);
        async::post([self, payload] {
            if (self) emit self->clicked(payload);
        });
    }
    appLog(QStringLiteral("Notification clicked: ") + payload, kNotifyTag);
}

}  // namespace quorvinel

#include "moc_desktop_notification_service.cpp"
