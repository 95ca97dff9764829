#pragma once

// The daily-wheel card's leading badge: one turn per 1,700 ms and a pulse of
// 4.5 % at the quarter turns while the user has something to spin or to
// claim; upright at scale 1 otherwise.

#include <QObject>
#include <QtQml/qqml.h>

namespace quorvinel {

struct DailyWheelSpinPose {
    double angle = 0;  // radians
    double scale = 1;
    bool operator==(const DailyWheelSpinPose&) const = default;
};

inline constexpr int kDailyWheelSpinCycleMs = 1700;
inline constexpr double kDailyWheelSpinPulse = 0.045;

// `value`: the animation's 0..1; not a number counts as 0. Inactive ignores it.
DailyWheelSpinPose dailyWheelSpinPose(bool active, double value);

// For QML: DailyWheelSpinIconRules.rotation(active, t) in degrees, .scale(active, t).
class DailyWheelSpinIconRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE double rotation(bool active, double value) const;
    Q_INVOKABLE double scale(bool active, double value) const;
};

}  // namespace quorvinel
