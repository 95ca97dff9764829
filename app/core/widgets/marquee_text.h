#pragma once

// The one-line label of a watch room's participant that slides to its end
// and back while it is too wide: the overflow test, the box height and the
// cycle's clock (40 ms start, then a cycle every 8.9 s: rest 850 ms, slide
// 3.6 s out, rest 850 ms, slide 3.6 s back). MarqueeText.qml animates the
// slides the state asks for.

#include "core/async/one_shot_timer.h"
#include "core/async/clock.h"

#include <QObject>
#include <QtQml/qqml.h>

#include <chrono>

namespace quorvinel {

struct MarqueeTiming {
    static constexpr std::chrono::milliseconds kStart{40};
    static constexpr std::chrono::milliseconds kPause{850};
    static constexpr std::chrono::milliseconds kSlide{3600};
    static constexpr std::chrono::milliseconds kPeriod{8900};  // two pauses and two slides
    static constexpr double kGap = 28;
    static constexpr double kTolerance = 2;
};

// Whether a text `textWidth` wide overflows `maxWidth`; an unbounded, not a
// number or non-positive width never does.
bool marqueeOverflows(double textWidth, double maxWidth);
// The scrolling box's height: the font size (13 without one) + 5.
double marqueeBoxHeight(double fontSize);

class MarqueeTextState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Set by the view: the watch rooms' switch, and whether tickers run here.
    Q_PROPERTY(bool animationsDisabled READ animationsDisabled WRITE setAnimationsDisabled NOTIFY changed)
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY changed)
    Q_PROPERTY(bool overflow READ overflow NOTIFY changed)
    // The list's maximum scroll extent: text + gap − width, at least 0.
    Q_PROPERTY(double scrollExtent READ scrollExtent NOTIFY changed)
    Q_PROPERTY(double gap READ gap CONSTANT)

public:
    explicit MarqueeTextState(QObject* parent = nullptr);
    ~MarqueeTextState() override;

    bool animationsDisabled() const { return disabled_; }
    void setAnimationsDisabled(bool disabled);
    bool shown() const { return shown_; }
    void setShown(bool shown);
    bool overflow() const { return overflow_; }
    double scrollExtent() const { return extent_; }
    // The timer slot holds the start or the cycle timer.
    bool timerRunning() const { return start_.isActive() || period_.isActive(); }

    // One layout: the measured text width and the width offered.
    Q_INVOKABLE void layout(double textWidth, double maxWidth);
    Q_INVOKABLE double boxHeight(double fontSize) const { return marqueeBoxHeight(fontSize); }
    double gap() const { return MarqueeTiming::kGap; }

signals:
    void changed();
    // Animate the offset to `to` over `durationMs`, linear.
    void slideRequested(double to, int durationMs);

private:
    bool attached() const { return overflow_ && !disabled_; }
    void restart();
    void cancel();
    Task<void> cycle();

    bool disabled_ = false;
    bool shown_ = true;
    bool overflow_ = false;
    double extent_ = 0;
    OneShotTimer start_;
    PeriodicTimer period_;
};

}  // namespace quorvinel
