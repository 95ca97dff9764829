#pragma once

#include "core/async/task.h"

#include <QString>

#include <chrono>
#include <functional>

namespace quorvinel {

// The operating system's alert sound; a seam so tests can count it.
class SystemAlertSound {
public:
    static void play();
    // Null: the platform's own (QApplication::beep).
    static void setPlayerForTesting(std::function<void()> player);
};

// The wheel's sounds, played by the program over "anime_app/daily_wheel_sfx".
// Sound is decoration: every operation completes normally whatever the
// channel answers, and nothing waits for a sound to end.
class DailyWheelSound {
public:
    static inline const QString kChannel = QStringLiteral("anime_app/daily_wheel_sfx");
    static inline const QString kTickAsset = QStringLiteral("assets/sounds/daily_wheel_spin_tick.wav");
    static constexpr double kTickVolume = 0.62;
    static constexpr qint64 kTickDeadlineMicros = 32000;
    // A tick call that never answers frees the next tick after this long.
    static constexpr std::chrono::milliseconds kTickCallLimit{250};

    // At most one tick call in flight; a tick asked for meanwhile is dropped.
    static Task<void> playTick();
    // The trimmed asset at the volume clamped to 0..1; the system alert when
    // the program cannot play it. Nothing for a blank asset.
    static Task<void> playAsset(QString asset, double volume);
    static Task<void> stopAll();

    static bool tickInFlight();
    static void resetForTesting();
};

}  // namespace quorvinel
