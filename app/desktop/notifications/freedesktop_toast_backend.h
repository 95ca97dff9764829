#pragma once

// Toasts through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. A click arrives as the
// "default" action of the toast and becomes its payload.

#include "desktop/notifications/toast_backend.h"

#include <QDBusConnection>
#include <QHash>
#include <QStringList>

namespace quorvinel {

class FreedesktopToastBackend : public ToastBackend {
    Q_OBJECT
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

    // Throws when no notification service answers on `bus`; reads its
    // capabilities.
    static Task<std::shared_ptr<FreedesktopToastBackend>> connect(QDBusConnection bus, QString appName);

    ~FreedesktopToastBackend() override;

    QString name() const override { return QStringLiteral("freedesktop"); }
    Task<void> show(ToastRequest toast) override;

    const QStringList& capabilities() const { return capabilities_; }
    qsizetype openToastCount() const { return payloads_.size(); }

    // `& < >` as entities, for servers that render body markup.
    static QString escapeBodyMarkup(const QString& text);

private:
    FreedesktopToastBackend(QDBusConnection bus, QString appName, QStringList capabilities);

private slots:
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    QString appName_;
    QStringList capabilities_;
    QHash<uint, QString> payloads_;
};

}  // namespace quorvinel
