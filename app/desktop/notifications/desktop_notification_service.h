#pragma once

// The process-wide desktop toasts: set-up of the platform backend, toasts
// shown once per installation, and the payloads of clicked toasts.

#include "core/async/task.h"
#include "desktop/notifications/toast_backend.h"

#include <QObject>
#include <QStringList>

#include <memory>

namespace quorvinel {

class PreferencesStore;

class DesktopNotificationService : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxPendingClicks = 16;
    static inline const QString kAppName = QStringLiteral("Quorvinel");
    // One stored flag per toast shown once.
    static inline const QString kShownKeyPrefix = QStringLiteral("desktop_notification_shown_");
    // A list of once-keys written by earlier versions; still read, never written.
    static inline const QString kLegacyShownKeysKey = QStringLiteral("desktop_notification_shown_keys_v1");

    static DesktopNotificationService& instance();
    // The freedesktop service on the session bus, else the tray's balloons.
    static Task<std::shared_ptr<ToastBackend>> defaultBackend();

    explicit DesktopNotificationService(ToastBackendFactory factory = &DesktopNotificationService::defaultBackend,
                                        QObject* parent = nullptr);
    ~DesktopNotificationService() override;

    // Sets the backend up once; a failure is logged and retried at the next
    // toast. Never fails.
    Task<void> ensureInitialized();
    // Shows a toast (blank title "Quorvinel", blank body "Новое уведомление").
    // Never fails; nothing happens while no backend serves.
    Task<void> show(QString body, QString payload, QString title);
    // Shows the toast unless `onceKey` was shown before on this installation.
    // The key is remembered first, so a toast that fails is not repeated.
    Task<void> showOnce(QString body, QString payload, QString title, QString onceKey);

    // The payloads clicked while nobody listened to `clicked`, oldest first;
    // the queue is emptied.
    QStringList takePendingClicks();

    bool isInitialized() const { return initialized_; }
    bool isInitializing() const { return initializing_; }
    bool isAvailable() const { return available_; }
    ToastBackend* backend() const { return backend_.get(); }

signals:
    // A clicked toast's payload, delivered on a later turn of the event loop.
    void clicked(const QString& payload);

private:
    void onActivated(const QString& payload);
    Task<bool> claimOnceKey(const QString& onceKey);

    ToastBackendFactory factory_;
    std::shared_ptr<ToastBackend> backend_;
    std::shared_ptr<PreferencesStore> preferences_;
    bool initialized_ = false;
    bool initializing_ = false;
    bool available_ = false;
    QStringList pendingClicks_;
};

}  // namespace quorvinel
