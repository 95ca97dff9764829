#include "core/media/dbus_async_call.h"

#include <QDBusPendingCallWatcher>

namespace quorvinel {

Task<QDBusMessage> callDBusAsync(QDBusConnection bus, QDBusMessage message) {
    Completer<QDBusMessage> done;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [done](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        done.complete(call->reply());
    });
    co_return co_await done.task();
}

}  // namespace quorvinel
