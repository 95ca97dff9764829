#include "device_storage_channel.h"

#include "core/channels/method_channel.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

namespace quorvinel::runner {

namespace {
const QString kChannel = QStringLiteral("anime_app/settings");
}

QVariantMap deviceStorageFigures(const QString& path) {
    // The folder may not exist yet on a first run: measure where it will be.
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) break;
        existing = parent;
    }
    const QStorageInfo storage(existing);
    if (!storage.isValid() || !storage.isReady()) return {};
    const qint64 total = storage.bytesTotal();
    const qint64 free = storage.bytesFree();
    if (total <= 0) return {};
    return QVariantMap{
        {QStringLiteral("totalBytes"), total},
        {QStringLiteral("freeBytes"), free},
        {QStringLiteral("availableBytes"), storage.bytesAvailable()},
        {QStringLiteral("usedBytes"), std::max<qint64>(0, total - free)},
    };
}

void registerDeviceStorageChannel() {
    MethodChannel::setHandler(kChannel, [](const QString& method, const QVariant&) -> Task<QVariant> {
        if (method != QStringLiteral("getDeviceStorageInfo")) throw methodNotImplemented(kChannel, method);
        const QVariantMap figures =
            deviceStorageFigures(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        if (figures.isEmpty()) {
            throw MethodChannelError(QStringLiteral("storage_unavailable"),
                                     QStringLiteral("The application data volume cannot be measured"));
        }
        co_return QVariant(figures);
    });
}

void unregisterDeviceStorageChannel() { MethodChannel::removeHandler(kChannel); }

}  // namespace quorvinel::runner
