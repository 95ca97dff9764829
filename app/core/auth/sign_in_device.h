#pragma once

#include "core/async/task.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quorvinel {

// What the platform tells about this computer for the sign-in device name.
struct DeviceInfo {
    QString computerName;
    QString systemName;      // the operating system: "Windows", "Linux", ...
    QString displayVersion;  // the system's release as users know it
};

// The device descriptor sent with every sign-in. Built once per process.
struct SignInDevice {
    QString platform = QStringLiteral("windows");
    QString deviceType = QStringLiteral("desktop");
    QString deviceName = QStringLiteral("windows");

    static constexpr int kMaxDeviceNameLength = 128;

    // The descriptor of this process; concurrent callers share one build,
    // and a failed build keeps the fallback descriptor.
    static Task<SignInDevice> current();

    // Test seams: the device information source (null: the platform's) and
    // forgetting the built descriptor.
    static void setDeviceInfoSourceForTesting(std::function<Task<DeviceInfo>()> source);
    static void resetForTesting();

    bool operator==(const SignInDevice&) const = default;
};

// Trims each part, skips empty ones and those equal (ignoring case) to an
// earlier kept part, joins the rest with " • " and keeps at most 128 characters.
QString joinDeviceNameParts(const std::vector<std::optional<QString>>& parts);

// The platform's answer: host name, this operating system's name and its
// pretty product name.
DeviceInfo platformDeviceInfo();

}  // namespace quorvinel
