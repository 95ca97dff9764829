#pragma once

// A ring that empties over a countdown around the seconds left: the watch
// tab's automatic-advance ring and the TV player's. One painter; the digit
// size and stroke come from the caller's compact flag unless given.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <chrono>
#include <optional>

class QPainter;

namespace quorvinel {

struct CountdownRingGeometry {
    double stroke = 6;
    double discDiameter = 0;
    double digitSize = 36;
};

// Stroke 5 (compact) or 6; the disc is size − 5 strokes (never below 0); the
// digits 28 (compact) or 36 unless `digitSize` is positive. NaN, infinite or
// negative sizes count as 0.
CountdownRingGeometry countdownRingGeometry(double size, bool compact, double digitSize = 0);
// The ring's value 1 − elapsed/duration within 0..1 (a zero duration is empty).
double countdownRingValue(std::chrono::milliseconds elapsed, std::chrono::milliseconds duration);
// The digits follow `textScale` (the window's text scale in effect for the
// ring) as far as the disc holds them: their ink never passes 7/10 of the disc.
void paintCountdownRing(QPainter& painter, double size, double value, int secondsLeft, bool compact,
                        const QColor& color, double digitSize = 0, double textScale = 1);

class CountdownRing : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("paintsText", "true")
    Q_PROPERTY(int durationMs READ durationMs WRITE setDurationMs NOTIFY changed)
    Q_PROPERTY(int secondsLeft READ secondsLeft WRITE setSecondsLeft NOTIFY changed)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double digitSize READ digitSize WRITE setDigitSize NOTIFY changed)
    // The countdown's identity: a new value starts a full ring again.
    Q_PROPERTY(double startedAtMs READ startedAtMs WRITE setStartedAtMs NOTIFY changed)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    explicit CountdownRing(QQuickItem* parent = nullptr);
    ~CountdownRing() override;

    int durationMs() const { return durationMs_; }
    void setDurationMs(int ms);
    int secondsLeft() const { return secondsLeft_; }
    void setSecondsLeft(int seconds);
    bool compact() const { return compact_; }
    void setCompact(bool compact);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double digitSize() const { return digitSize_; }
    void setDigitSize(double size);
    double startedAtMs() const { return startedAtMs_; }
    void setStartedAtMs(double ms);
    // 1 at the start, 0 once the duration passed (and there it stays).
    double value() const;

    void paint(QPainter* painter) override;

signals:
    void changed();
    void valueChanged();

protected:
    // The frame timer starts here, once the ring is set up, not when it is made.
    void componentComplete() override;

private:
    void restart();
    void onFrame();

    int durationMs_ = 5000;
    int secondsLeft_ = 5;
    bool compact_ = false;
    QColor color_ = QColor(0x4A, 0x90, 0xFF);
    double digitSize_ = 0;
    double startedAtMs_ = 0;
    std::chrono::steady_clock::time_point startedAt_;
    int frameTimer_ = 0;
    void timerEvent(QTimerEvent* event) override;
};

}  // namespace quorvinel
