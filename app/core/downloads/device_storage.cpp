#include "core/downloads/device_storage.h"

#include "core/channels/method_channel.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvinel {
namespace {

qint64 figureOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    case QMetaType::ULongLong:
        return qint64(std::min<qulonglong>(value.toULongLong(), qulonglong(std::numeric_limits<qint64>::max())));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || std::fabs(number) >= 9.2e18) return 0;
        return qint64(std::trunc(number));
    }
    default: {
        if (!value.isValid() || value.isNull()) return 0;
        bool ok = false;
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok, 10);
        return ok ? parsed : 0;
    }
    }
}

}  // namespace

std::optional<DeviceStorageInfo> deviceStorageInfoFromReply(const QVariant& reply) {
    if (reply.typeId() != QMetaType::QVariantMap && reply.typeId() != QMetaType::QVariantHash) return std::nullopt;
    const QVariantMap map = reply.toMap();
    const qint64 total = figureOf(map.value(QStringLiteral("totalBytes")));
    const qint64 free = figureOf(map.value(QStringLiteral("freeBytes")));
    const qint64 available = figureOf(map.value(QStringLiteral("availableBytes")));
    const qint64 used = figureOf(map.value(QStringLiteral("usedBytes")));
    DeviceStorageInfo info;
    info.totalBytes = total;
    info.availableBytes = available >= 1 ? available : free;
    constexpr qint64 kUsedLimit = qint64(1) << 62;
    // total - free cannot overflow once both are clamped into the limit's range.
    info.usedBytes = used >= 1 ? used
                               : std::clamp(std::clamp(total, -kUsedLimit, kUsedLimit) -
                                                std::clamp(free, -kUsedLimit, kUsedLimit),
                                            qint64(0), kUsedLimit);
    return info;
}

Task<std::optional<DeviceStorageInfo>> readDeviceStorageInfo() {
    try {
        const QVariant reply = co_await MethodChannel(kSettingsChannel).invokeMethod(kGetDeviceStorageInfoMethod);
        co_return deviceStorageInfoFromReply(reply);
    } catch (...) {
    }
    co_return std::nullopt;
}

}  // namespace quorvinel

namespace quorvinel {

OfflineStorageFigures offlineStorageFigures(const std::optional<DeviceStorageInfo>& device, qint64 offlineBytes) {
    OfflineStorageFigures figures;
    if (device) {
        figures.totalBytes = device->totalBytes;
        figures.usedBytes = device->usedBytes;
        figures.freeBytes = device->availableBytes;
    } else {
        figures.totalBytes = OfflineStorageFigures::kDefaultTotalBytes;
        figures.usedBytes = offlineBytes;
        figures.freeBytes = std::max<qint64>(0, figures.totalBytes - figures.usedBytes);
    }
    if (figures.totalBytes > 0) {
        figures.fillFraction = std::clamp(double(figures.usedBytes) / double(figures.totalBytes), 0.0, 1.0);
    }
    return figures;
}

}  // namespace quorvinel
