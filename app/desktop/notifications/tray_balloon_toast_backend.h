#pragma once

// Toasts as balloon messages of the tray icon, where no notification service
// runs. The tray shows one balloon at a time, so a click belongs to the last.

#include "desktop/notifications/toast_backend.h"

#include <QPointer>
#include <QSystemTrayIcon>

namespace quorvinel {

class TrayBalloonToastBackend : public ToastBackend {
    Q_OBJECT
public:
    explicit TrayBalloonToastBackend(QSystemTrayIcon* tray);

    QString name() const override { return QStringLiteral("tray"); }
    Task<void> show(ToastRequest toast) override;

private:
    QPointer<QSystemTrayIcon> tray_;
    QString lastPayload_;
};

}  // namespace quorvinel
