#include "core/boot/memory_pressure_watch.h"

#include "core/boot/app_lifecycle.h"

#include <QDBusConnection>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace quorvinel {

namespace {

const QString kMemoryPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kMemoryPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kMemoryInterface = QStringLiteral("org.freedesktop.portal.MemoryMonitor");

}  // namespace

MemoryPressureWatch* MemoryPressureWatch::start() {
    static MemoryPressureWatch* watch = [] {
        auto* w = new MemoryPressureWatch(QStringLiteral("/proc/pressure/memory"));
        connect(w, &MemoryPressureWatch::pressure, &AppLifecycle::instance(), &AppLifecycle::notifyMemoryPressure);
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected())
            bus.connect(kMemoryPortalService, kMemoryPortalPath, kMemoryInterface, QStringLiteral("LowMemoryWarning"), w,
                        SLOT(onLowMemoryWarning(uchar)));
        return w;
    }();
    return watch;
}

MemoryPressureWatch::MemoryPressureWatch(const QString& stallFile, QObject* parent) : QObject(parent) {
    if (!stallFile.isEmpty()) watchStalls(stallFile);
}

MemoryPressureWatch::~MemoryPressureWatch() {
    delete stallNotifier_;
    if (stallFd_ >= 0) ::close(stallFd_);
}

QByteArray MemoryPressureWatch::stallTrigger() {
    // Unprivileged triggers need a window of a multiple of 2 s.
    return QByteArrayLiteral("some 100000 2000000");
}

void MemoryPressureWatch::watchStalls(const QString& stallFile) {
    const QByteArray path = stallFile.toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    const QByteArray trigger = stallTrigger();
    // The kernel takes the trigger with its terminating zero.
    if (::write(fd, trigger.constData(), static_cast<size_t>(trigger.size()) + 1) < 0) {
        ::close(fd);
        return;
    }
    stallFd_ = fd;
    // A crossed threshold shows as an urgent-data event on the file.
    stallNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Exception);
    connect(stallNotifier_, &QSocketNotifier::activated, this, [this] { onStall(); });
}

void MemoryPressureWatch::onStall() { emit pressure(); }

void MemoryPressureWatch::onLowMemoryWarning(uchar level) {
    if (level == 0) return;
    emit pressure();
}

}  // namespace quorvinel

#include "moc_memory_pressure_watch.cpp"
