#pragma once

// Keeps the screen from blanking while a video plays: the freedesktop
// screen saver's Inhibit/UnInhibit over the session bus. Without a session
// bus, or when the service refuses, an apply fails; players go on playing.

#include "core/async/task.h"

#include <QString>

#include <optional>

namespace quorvinel {

class ScreenWakeLock {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

    virtual ~ScreenWakeLock() = default;

    // Holds (true) or lets go of (false) the inhibition; fails when the
    // platform did not take it, leaving the held state as it was.
    virtual Task<void> apply(bool keepOn) = 0;
    virtual bool isHeld() const = 0;

    // The process lock over the session bus, unless a test installed another.
    static ScreenWakeLock& instance();
    // Null: back to the session bus one.
    static void setInstanceForTesting(ScreenWakeLock* lock);
};

// The lock over org.freedesktop.ScreenSaver on the session bus (or `address`).
class FreedesktopScreenWakeLock final : public ScreenWakeLock {
public:
    // Empty: the session bus.
    explicit FreedesktopScreenWakeLock(QString busAddress = {});
    ~FreedesktopScreenWakeLock() override;

    Task<void> apply(bool keepOn) override;
    bool isHeld() const override { return cookie_.has_value(); }

private:
    QString busAddress_;
    std::optional<uint> cookie_;
};

}  // namespace quorvinel
