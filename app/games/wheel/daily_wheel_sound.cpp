#include "daily_wheel_sound.h"

#include "core/async/clock.h"
#include "core/channels/method_channel.h"
#include "core/service_reset.h"

#include <QApplication>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

std::function<void()>& alertPlayer() {
    static std::function<void()> player;
    return player;
}

bool tickCallRunning = false;
// Rises with every tick call, so a call that outlived its limit does not
// clear the flag of the next one.
quint64 tickCallSerial = 0;

const ServiceReset soundReset(&DailyWheelSound::resetForTesting);

double clampedVolume(double volume) {
    if (std::isnan(volume)) return 0.0;
    return std::clamp(volume, 0.0, 1.0);
}

}  // namespace

void SystemAlertSound::play() {
    if (alertPlayer()) {
        alertPlayer()();
        return;
    }
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SystemAlertSound::setPlayerForTesting(std::function<void()> player) { alertPlayer() = std::move(player); }

bool DailyWheelSound::tickInFlight() { return tickCallRunning; }

void DailyWheelSound::resetForTesting() {
    tickCallRunning = false;
    ++tickCallSerial;
}

Task<void> DailyWheelSound::playTick() {
    if (tickCallRunning) co_return;
    tickCallRunning = true;
    const quint64 serial = ++tickCallSerial;
    try {
        QVariantMap arguments;
        arguments.insert(QStringLiteral("asset"), kTickAsset);
        arguments.insert(QStringLiteral("volume"), std::clamp(kTickVolume, 0.0, 1.0));
        arguments.insert(QStringLiteral("deadlineEpochMicroseconds"),
                         QVariant::fromValue<qint64>(clock::nowMicros() + kTickDeadlineMicros));
        co_await clock::withTimeout(MethodChannel(kChannel).invokeMethod(QStringLiteral("playTick"), arguments),
                                    kTickCallLimit, QStringLiteral("The wheel tick call did not answer"));
    } catch (...) {
        // A lost tick is silent.
    }
    if (serial == tickCallSerial) tickCallRunning = false;
}

Task<void> DailyWheelSound::playAsset(QString asset, double volume) {
    const QString path = asset.trimmed();
    if (path.isEmpty()) co_return;
    bool failed = false;
    try {
        QVariantMap arguments;
        arguments.insert(QStringLiteral("asset"), path);
        arguments.insert(QStringLiteral("volume"), clampedVolume(volume));
        co_await MethodChannel(kChannel).invokeMethod(QStringLiteral("playAsset"), arguments);
    } catch (...) {
        failed = true;
    }
    if (failed) SystemAlertSound::play();
}

Task<void> DailyWheelSound::stopAll() {
    try {
        co_await MethodChannel(kChannel).invokeMethod(QStringLiteral("stopAll"));
    } catch (...) {
    }
}

}  // namespace quorvinel
