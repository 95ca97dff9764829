#include "core/media/screen_wake_lock.h"

#include "core/media/dbus_async_call.h"

#include "core/errors.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

#include <utility>

namespace quorvinel {
namespace {

ScreenWakeLock* installedWakeLock = nullptr;

QDBusConnection wakeLockBus(const QString& address) {
    if (address.isEmpty()) return QDBusConnection::sessionBus();
    return QDBusConnection::connectToBus(address, QStringLiteral("quorvinel-wake-lock"));
}

QDBusMessage screenSaverCall(const QString& method) {
    return QDBusMessage::createMethodCall(ScreenWakeLock::kService, ScreenWakeLock::kPath, ScreenWakeLock::kInterface,
                                          method);
}

}  // namespace

ScreenWakeLock& ScreenWakeLock::instance() {
    if (installedWakeLock) return *installedWakeLock;
    static FreedesktopScreenWakeLock lock;
    return lock;
}

void ScreenWakeLock::setInstanceForTesting(ScreenWakeLock* lock) { installedWakeLock = lock; }

Task<void> ScreenWakeLock::holdFor(const void* owner, bool keepOn) {
    if (keepOn) holders_.insert(owner);
    else holders_.remove(owner);
    // Switches run one after another, each to the set as it is when it
    // runs, so a release that arrives while an inhibit is on its way is not
    // lost behind it. An apply that finds the platform there does nothing.
    Completer<void> done;
    const Task<void> before = std::exchange(switchTail_, done.task());
    try {
        co_await before;
    } catch (...) {
        // The owner of that switch was told.
    }
    std::exception_ptr failure;
    try {
        co_await apply(!holders_.isEmpty());
    } catch (...) {
        failure = std::current_exception();
    }
    done.complete();
    if (failure) std::rethrow_exception(failure);
}

FreedesktopScreenWakeLock::FreedesktopScreenWakeLock(QString busAddress) : busAddress_(std::move(busAddress)) {}

FreedesktopScreenWakeLock::~FreedesktopScreenWakeLock() = default;

Task<void> FreedesktopScreenWakeLock::apply(bool keepOn) {
    if (keepOn == isHeld()) co_return;
    QDBusConnection bus = wakeLockBus(busAddress_);
    if (!bus.isConnected()) throw StateException(QStringLiteral("Screen wake lock unavailable: no session bus"));
    if (keepOn) {
        QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
        call << QCoreApplication::applicationName() << QStringLiteral("Playing video");
        const QDBusMessage reply = co_await callDBusAsync(bus, call);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            throw StateException(QStringLiteral("Screen wake lock refused: ") + reply.errorMessage());
        }
        cookie_ = reply.arguments().constFirst().toUInt();
        co_return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << *cookie_;
    const QDBusMessage reply = co_await callDBusAsync(bus, call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        throw StateException(QStringLiteral("Screen wake lock release refused: ") + reply.errorMessage());
    }
    cookie_.reset();
}

}  // namespace quorvinel
