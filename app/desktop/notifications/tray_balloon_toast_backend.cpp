#include "desktop/notifications/tray_balloon_toast_backend.h"

#include "core/errors.h"

namespace quorvinel {

TrayBalloonToastBackend::TrayBalloonToastBackend(QSystemTrayIcon* tray) : tray_(tray) {
    connect(tray, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!lastPayload_.isEmpty()) emit activated(lastPayload_);
    });
}

Task<void> TrayBalloonToastBackend::show(ToastRequest toast) {
    if (!tray_) throw StateException(QStringLiteral("The tray icon is gone"));
    lastPayload_ = toast.payload;
    tray_->showMessage(toast.title, toast.body, QSystemTrayIcon::Information);
    co_return;
}

}  // namespace quorvinel

#include "moc_tray_balloon_toast_backend.cpp"
