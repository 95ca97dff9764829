#include "desktop/notifications/freedesktop_toast_backend.h"

#include "core/errors.h"
#include "core/media/dbus_async_call.h"
#include "core/texts/translate.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace quorvinel {
namespace {

QDBusMessage methodCall(const QString& method) {
    return QDBusMessage::createMethodCall(FreedesktopToastBackend::kService, FreedesktopToastBackend::kPath,
                                          FreedesktopToastBackend::kInterface, method);
}

void throwOnError(const QDBusMessage& reply, const QString& what) {
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw StateException(what + QStringLiteral(": ") + reply.errorName() + QStringLiteral(" ") + reply.errorMessage());
    }
}

}  // namespace

Task<std::shared_ptr<FreedesktopToastBackend>> FreedesktopToastBackend::connect(QDBusConnection bus, QString appName) {
    if (!bus.isConnected()) throw StateException(QStringLiteral("No session bus"));
    // Asking is enough: the bus starts an activatable service, and answers
    // an error when there is none.
    const QDBusMessage reply = co_await callDBusAsync(bus, methodCall(QStringLiteral("GetCapabilities")));
    throwOnError(reply, QStringLiteral("GetCapabilities"));
    const QStringList capabilities = reply.arguments().value(0).toStringList();
    co_return std::shared_ptr<FreedesktopToastBackend>(new FreedesktopToastBackend(bus, appName, capabilities));
}

FreedesktopToastBackend::FreedesktopToastBackend(QDBusConnection bus, QString appName, QStringList capabilities)
    : bus_(bus), appName_(std::move(appName)), capabilities_(std::move(capabilities)) {
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
}

FreedesktopToastBackend::~FreedesktopToastBackend() {
    bus_.disconnect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                    SLOT(onActionInvoked(uint, QString)));
    bus_.disconnect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                    SLOT(onNotificationClosed(uint, uint)));
}

QString FreedesktopToastBackend::escapeBodyMarkup(const QString& text) {
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&amp;"));
    escaped.replace(u'<', QStringLiteral("&lt;"));
    escaped.replace(u'>', QStringLiteral("&gt;"));
    return escaped;
}

Task<void> FreedesktopToastBackend::show(ToastRequest toast) {
    const bool markup = capabilities_.contains(QStringLiteral("body-markup"));
    QDBusMessage call = methodCall(QStringLiteral("Notify"));
    // The "default" action is what a click on the toast invokes.
    call << appName_ << uint(0) << QString() << toast.title << (markup ? escapeBodyMarkup(toast.body) : toast.body)
         << QStringList{QStringLiteral("default"), translateText(QStringLiteral("Открыть"))} << QVariantMap() << int(-1);
    QPointer<FreedesktopToastBackend> self(this);
    const QDBusMessage reply = co_await callDBusAsync(bus_, call);
    throwOnError(reply, QStringLiteral("Notify"));
    if (!self) co_return;
    const uint id = reply.arguments().value(0).toUInt();
    if (id != 0) payloads_.insert(id, toast.payload);
}

void FreedesktopToastBackend::onActionInvoked(uint id, const QString& action) {
    if (action != u"default") return;
    const auto it = payloads_.constFind(id);
    if (it == payloads_.constEnd()) return;
    emit activated(it.value());
}

void FreedesktopToastBackend::onNotificationClosed(uint id, uint) { payloads_.remove(id); }

}  // namespace quorvinel

#include "moc_freedesktop_toast_backend.cpp"
