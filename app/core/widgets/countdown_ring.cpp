#include "core/widgets/countdown_ring.h"

#include "core/async/clock.h"
#include "core/ui/app_text_scale.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace {

double usableSide(double size) { return std::isfinite(size) && size > 0 ? size : 0; }

}  // namespace

CountdownRingGeometry countdownRingGeometry(double size, bool compact, double digitSize) {
    CountdownRingGeometry g;
    g.stroke = compact ? 5 : 6;
    g.discDiameter = std::max(0.0, usableSide(size) - 5 * g.stroke);
    g.digitSize = std::isfinite(digitSize) && digitSize > 0 ? digitSize : compact ? 28 : 36;
    return g;
}

double countdownRingValue(std::chrono::milliseconds elapsed, std::chrono::milliseconds duration) {
    if (duration.count() <= 0) return 0;
    return std::clamp(1.0 - double(elapsed.count()) / double(duration.count()), 0.0, 1.0);
}

void paintCountdownRing(QPainter& painter, double size, double value, int secondsLeft, bool compact,
                        const QColor& color, double digitSize, double textScale) {
    const double side = usableSide(size);
    const CountdownRingGeometry g = countdownRingGeometry(side, compact, digitSize);
    if (side <= g.stroke) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(g.stroke / 2, g.stroke / 2, side - g.stroke, side - g.stroke);
    QPen track(QColor(255, 255, 255, int(0.12 * 255)), g.stroke, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(track);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    const double v = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
    if (v > 0) {
        QPen arc(color, g.stroke, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(arc);
        // From twelve o'clock, clockwise (Qt counts angles anticlockwise, in 1/16°).
        painter.drawArc(ring, 90 * 16, -int(std::round(v * 360 * 16)));
    }
    if (g.discDiameter > 0) {
        const QColor disc(255, 255, 255, int(0.08 * 255));
        const double inset = (side - g.discDiameter) / 2;
        const QRectF discRect(inset, inset, g.discDiameter, g.discDiameter);
        painter.setPen(QPen(disc, 1));
        painter.setBrush(disc);
        painter.drawEllipse(discRect);
        const QString digits = QString::number(secondsLeft);
        const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
        QFont font = painter.font();
        font.setWeight(QFont::Black);
        double pixels = g.digitSize * scale;
        font.setPixelSize(std::max(1, int(std::round(pixels))));
        // A larger text scale grows the digits only as far as the disc holds them.
        const double room = 0.7 * g.discDiameter;
        const QRectF ink = QFontMetricsF(font).tightBoundingRect(digits);
        const double extent = std::max(ink.width(), ink.height());
        if (scale > 1 && extent > room) {
            pixels = std::max(g.digitSize, pixels * room / extent);
            font.setPixelSize(std::max(1, int(std::floor(pixels))));
        }
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(discRect, Qt::AlignCenter, digits);
    }
    painter.restore();
}

CountdownRing::CountdownRing(QQuickItem* parent) : ShownPainter(parent), startedAt_(clock::steadyNow()) {}

void CountdownRing::componentComplete() {
    ShownPainter::componentComplete();
    restart();
}

CountdownRing::~CountdownRing() {
    if (frameTimer_) killTimer(frameTimer_);
}

void CountdownRing::setDurationMs(int ms) {
    if (ms == durationMs_) return;
    durationMs_ = ms;
    emit changed();
    update();
}

void CountdownRing::setSecondsLeft(int seconds) {
    // Only the number changes; the ring goes on emptying.
    if (seconds == secondsLeft_) return;
    secondsLeft_ = seconds;
    emit changed();
    update();
}

void CountdownRing::setCompact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    emit changed();
    update();
}

void CountdownRing::setColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    emit changed();
    update();
}

void CountdownRing::setDigitSize(double size) {
    if (size == digitSize_) return;
    digitSize_ = size;
    emit changed();
    update();
}

void CountdownRing::setStartedAtMs(double ms) {
    if (ms == startedAtMs_) return;
    startedAtMs_ = ms;
    emit changed();
    restart();
}

double CountdownRing::value() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock::steadyNow() - startedAt_);
    return countdownRingValue(elapsed, std::chrono::milliseconds(durationMs_));
}

void CountdownRing::restart() {
    startedAt_ = clock::steadyNow();
    if (!frameTimer_ && isComponentComplete()) frameTimer_ = startTimer(16);
    emit valueChanged();
    update();
}

void CountdownRing::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frameTimer_) return ShownPainter::timerEvent(event);
    onFrame();
}

void CountdownRing::onFrame() {
    emit valueChanged();
    update();
    // Empty: it stays so until a new countdown.
    if (value() <= 0 && frameTimer_) {
        killTimer(frameTimer_);
        frameTimer_ = 0;
    }
}

void CountdownRing::paint(QPainter* painter) {
    paintCountdownRing(*painter, std::min(width(), height()), value(), secondsLeft_, compact_, color_, digitSize_,
                       WindowTextScaler::scaleOf(this));
}

}  // namespace quorvinel

#include "moc_countdown_ring.cpp"
