#include "core/auth/sign_in_device.h"

#include "core/service_reset.h"
#include "core/values/ecma_regex.h"

#include <QSysInfo>

namespace quorvinel {
namespace {

struct DeviceState {
    std::optional<SignInDevice> built;
    std::optional<Task<SignInDevice>> pending;
    std::function<Task<DeviceInfo>()> source;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

const ServiceReset deviceReset([] { SignInDevice::resetForTesting(); });

// The system this build runs on: the descriptor's platform stays "windows"
// for the server, but a device name saying "Windows" on another system would
// mislead whoever reads the account's device list.
QString systemName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QStringLiteral("Linux");
#endif
}

Task<SignInDevice> buildDevice(std::function<Task<DeviceInfo>()> source) {
    SignInDevice device;
    try {
        DeviceInfo info;
        if (source) info = co_await source();
        else info = platformDeviceInfo();
        QString name = joinDeviceNameParts({info.computerName, info.systemName, info.displayVersion});
        if (name.isEmpty()) name = device.platform;
        device.deviceName = name;
    } catch (...) {
        device.deviceName = device.platform;
    }
    co_return device;
}

}  // namespace

DeviceInfo platformDeviceInfo() {
    return {QSysInfo::machineHostName(), systemName(), QSysInfo::prettyProductName()};
}

QString joinDeviceNameParts(const std::vector<std::optional<QString>>& parts) {
    QStringList kept;
    QStringList keptLower;
    for (const auto& part : parts) {
        const QString trimmed = trimmedText(part.value_or(QString()));
        if (trimmed.isEmpty()) continue;
        const QString lower = trimmed.toLower();
        if (keptLower.contains(lower)) continue;
        kept << trimmed;
        keptLower << lower;
    }
    return kept.join(QStringLiteral(" • ")).left(SignInDevice::kMaxDeviceNameLength);
}

Task<SignInDevice> SignInDevice::current() {
    DeviceState& s = state();
    if (s.built) return Task<SignInDevice>::fromValue(*s.built);
    if (s.pending) return *s.pending;
    Task<SignInDevice> build = buildDevice(s.source);
    if (build.isReady()) {
        s.built = build.result();
        return build;
    }
    s.pending = build;
    return [](Task<SignInDevice> build) -> Task<SignInDevice> {
        const SignInDevice device = co_await build;
        DeviceState& s = state();
        if (!s.built) s.built = device;
        s.pending.reset();
        co_return *s.built;
    }(build);
}

void SignInDevice::setDeviceInfoSourceForTesting(std::function<Task<DeviceInfo>()> source) {
    state().source = std::move(source);
}

void SignInDevice::resetForTesting() {
    DeviceState& s = state();
    s.built.reset();
    s.pending.reset();
}

}  // namespace quorvinel
