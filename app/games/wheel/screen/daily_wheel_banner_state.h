#pragma once

// The home header's daily-wheel banner: how many spins are left today, the
// day the wheel's home dialog was closed on, what the banner and its bubble
// show, and the banner's animations (a 2.6 s loop that also types the
// bubble's line, the bubble's 420 ms entrance, a press of 180 ms in, 420 ms out).

#include "core/async/task.h"
#include "games/wheel/daily_wheel_state.h"
#include "games/wheel/screen/daily_wheel_banner_rules.h"

#include <QObject>
#include <QUrl>
#include <QVariantAnimation>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

// The banner's view, which the home top bar loads.
QUrl dailyWheelBannerUrl();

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
    Q_PROPERTY(double entranceValue READ entranceValue NOTIFY entranceValueChanged)
    // The owner's input: nobody is signed in.
    Q_PROPERTY(bool guest READ guest WRITE setGuest NOTIFY guestChanged)
    Q_PROPERTY(bool hasSpins READ hasSpins NOTIFY changed)
    Q_PROPERTY(bool active READ active NOTIFY changed)
    Q_PROPERTY(bool showBubble READ showBubble NOTIFY changed)
    Q_PROPERTY(QString heroineLine READ heroineLine NOTIFY changed)
    // Translated; empty: no badge.
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString tooltipText READ tooltipText NOTIFY changed)

public:
    static constexpr int kLoopMs = 2600;
    static constexpr int kPressInMs = 180;
    static constexpr int kPressOutMs = 420;
    static constexpr int kEntranceMs = 420;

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

    // The bubble's entrance: played from 0 when a bubble is shown anew, back
    // at 0 when it is hidden.
    Q_INVOKABLE void playEntrance();
    Q_INVOKABLE void resetEntrance();
    // Stores the current day (the local date when it is below 1) as the day
    // the bubble was closed on; the bubble stays away for it.
    Task<void> closeBubbleForToday();
    Q_INVOKABLE void closeBubble();
    // Holds both animations at the given times, for pictures and tests.
    void holdAnimationsAt(int loopMs, int entranceMs);

    bool guest() const { return guest_; }
    // A change either way loads the values again.
    void setGuest(bool guest);
    bool hasSpins() const { return look().hasSpins; }
    bool active() const { return look().active; }
    bool showBubble() const { return look().showBubble; }
    QString heroineLine() const { return look().heroineLine; }
    QString badgeText() const;
    QString tooltipText() const { return look().tooltip; }

    int remainingSpins() const { return remainingSpins_; }
    int maxSpins() const { return maxSpins_; }
    int dayKey() const { return dayKey_; }
    bool closedToday() const { return closedToday_; }
    bool loaded() const { return loaded_; }
    double loopValue() const { return loop_ ? loop_->currentValue().toDouble() : 0; }
    double pressValue() const { return press_ ? press_->currentValue().toDouble() : 0; }
    double entranceValue() const { return entrance_ ? entrance_->currentValue().toDouble() : 0; }
    const QVariantAnimation* loopAnimation() const { return loop_; }
    const QVariantAnimation* pressAnimation() const { return press_; }

    // The wheel state's source (DailyWheelApi unless a test sets one).
    static void setLoaderForTesting(std::optional<WheelLoader> loader);

signals:
    void changed();
    void loopValueChanged();
    void pressValueChanged();
    void entranceValueChanged();
    void guestChanged();

private:
    DailyWheelBannerLook look() const;

    QVariantAnimation* loop_ = nullptr;
    QVariantAnimation* entrance_ = nullptr;
    bool guest_ = false;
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
