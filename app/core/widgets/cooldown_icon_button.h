#pragma once

// The desktop top bar's icon button that can lock itself after a press: a
// press with a positive cooldown disables it until the cooldown has passed,
// so its action runs at most once per cooldown. CooldownIconButton.qml
// shows it.

#include "core/async/one_shot_timer.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

namespace quorvinel {

class CooldownIconButtonState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasAction READ hasAction WRITE setHasAction NOTIFY changed)
    // Milliseconds; 0 or less: no lock.
    Q_PROPERTY(int cooldown READ cooldown WRITE setCooldown NOTIFY changed)
    Q_PROPERTY(bool coolingDown READ coolingDown NOTIFY changed)
    Q_PROPERTY(bool enabled READ enabled NOTIFY changed)

public:
    explicit CooldownIconButtonState(QObject* parent = nullptr);

    bool hasAction() const { return hasAction_; }
    void setHasAction(bool on);
    int cooldown() const { return cooldown_; }
    void setCooldown(int ms);
    bool coolingDown() const;
    bool enabled() const { return hasAction_ && !coolingDown(); }

    // A tap: true when the action is to run now (the cooldown has started).
    Q_INVOKABLE bool press();

signals:
    void changed();

private:
    bool hasAction_ = false;
    int cooldown_ = 0;
    std::optional<std::chrono::steady_clock::time_point> end_;
    OneShotTimer timer_;
};

}  // namespace quorvinel
