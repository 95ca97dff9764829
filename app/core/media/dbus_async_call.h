#pragma once

// A D-Bus method call awaited without blocking the UI thread.

#include "core/async/task.h"

#include <QDBusConnection>
#include <QDBusMessage>

namespace quorvinel {

// The reply (or error reply) of `message` sent on `bus`.
Task<QDBusMessage> callDBusAsync(QDBusConnection bus, QDBusMessage message);

}  // namespace quorvinel
