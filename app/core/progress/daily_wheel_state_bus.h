#pragma once

#include <QObject>
#include <QVariant>

namespace quorvinel {

// The process-wide stream of new daily wheel states (a load, a bonus claim,
// a spin). The wheel publishes; screens below it (the root screen) listen.
// The value holds the wheel's own state record. Never closed.
//
// UI thread only.
class DailyWheelStateBus : public QObject {
    Q_OBJECT

public:
    static DailyWheelStateBus& instance();

    void publish(const QVariant& state) { emit stateChanged(state); }

signals:
    void stateChanged(const QVariant& state);

private:
    DailyWheelStateBus() = default;
};

}  // namespace quorvinel
