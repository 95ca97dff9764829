#pragma once

// Keeps the screen from blanking while a video plays: the freedesktop
// screen saver's Inhibit/UnInhibit over the session bus. Without a session
// bus, or when the service refuses, an apply fails; players go on playing.

#include "core/async/task.h"

#include <QSet>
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

    // What players call: `owner` (a tab, the TV player) holds or lets go
    // of its own hold, and the platform inhibition stays while any owner
    // holds one, so one player's "off" never ends another's. Fails as apply
    // does; the owner's wish is kept, so its next call retries the switch.
    Task<void> holdFor(const void* owner, bool keepOn);
    bool isHeldBy(const void* owner) const { return holders_.contains(owner); }
    int holderCount() const { return int(holders_.size()); }

    // The process lock over the session bus, unless a test installed another.
    static ScreenWakeLock& instance();
    // Null: back to the session bus one.
    static void setInstanceForTesting(ScreenWakeLock* lock);

private:
    QSet<const void*> holders_;
    Task<void> switchTail_ = Task<void>::ready();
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
