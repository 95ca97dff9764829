#pragma once

// The home header's daily-wheel banner: how many spins are left today, the
// day the wheel's home dialog was closed on, and the banner's two
// animations (a 2.6 s loop and a press of 180 ms in, 420 ms out).

#include "core/async/task.h"
#include "games/wheel/daily_wheel_state.h"

#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

class DailyWheelBannerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int remainingSpins READ remainingSpins NOTIFY changed)
    Q_PROPERTY(int maxSpins READ maxSpins NOTIFY changed)
    Q_PROPERTY(int dayKey READ dayKey NOTIFY changed)
    Q_PROPERTY(bool closedToday READ closedToday NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(double loopValue READ loopValue NOTIFY loopValueChanged)
    Q_PROPERTY(double pressValue READ pressValue NOTIFY pressValueChanged)

public:
    static constexpr int kLoopMs = 2600;
    static constexpr int kPressInMs = 180;
    static constexpr int kPressOutMs = 420;

    using WheelLoader = std::function<Task<DailyWheelState>()>;

    explicit DailyWheelBannerState(QObject* parent = nullptr);
    ~DailyWheelBannerState() override;

    // initState: the loop starts repeating, then the first refresh.
    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();
    bool isShown() const { return started_ && !disposed_; }

    // Guest: the local date; signed in: the server's state; a failed call:
    // the local date with the spin counts kept.
    Task<void> refreshState();
    Q_INVOKABLE void refresh();
    // False below 1; else whether the stored closed day equals `dayKey`.
    static Task<bool> wasClosedToday(qint64 dayKey);

    Q_INVOKABLE void pressDown();
    Q_INVOKABLE void pressUp();

    int remainingSpins() const { return remainingSpins_; }
    int maxSpins() const { return maxSpins_; }
    int dayKey() const { return dayKey_; }
    bool closedToday() const { return closedToday_; }
    bool loaded() const { return loaded_; }
    double loopValue() const { return loop_ ? loop_->currentValue().toDouble() : 0; }
    double pressValue() const { return press_ ? press_->currentValue().toDouble() : 0; }
    const QVariantAnimation* loopAnimation() const { return loop_; }
    const QVariantAnimation* pressAnimation() const { return press_; }

    // The wheel state's source (DailyWheelApi unless a test sets one).
    static void setLoaderForTesting(std::optional<WheelLoader> loader);

signals:
    void changed();
    void loopValueChanged();
    void pressValueChanged();

private:
    QVariantAnimation* loop_ = nullptr;
    QVariantAnimation* press_ = nullptr;
    bool started_ = false;
    bool disposed_ = false;
    quint64 generation_ = 0;
    int remainingSpins_ = 0;
    int maxSpins_ = 1;
    int dayKey_ = 0;
    bool closedToday_ = false;
    bool loaded_ = false;
};

}  // namespace quorvinel
