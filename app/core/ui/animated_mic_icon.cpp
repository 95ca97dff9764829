#include "core/ui/animated_mic_icon.h"

#include "core/ui/painter_support.h"

#include <QEasingCurve>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvinel {
namespace {

constexpr double kBase = 22;

void drawGlyph(QPainter& painter, double size, const QString& name, const QColor& color) {
    QFont font(QStringLiteral("Material Icons"));
    font.setPixelSize(std::max(1, int(std::lround(size))));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, name);
}

double easeOut(double t) {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

}  // namespace

double micBarHeight(int bar, double t) {
    const double wave = (std::sin(2 * std::numbers::pi * t + 0.85 * bar) + 1) / 2;
    return (wave * 0.52 + 0.3) * kBase;
}

void paintAnimatedMic(QPainter& painter, double size, const MicIconLook& look) {
    size = finiteOr(size, 0);
    if (size < 1) return;
    const QColor color = look.color.isValid() ? look.color : QColor(Qt::white);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (look.busy) {
        const double inset = 3.52 * size / kBase;
        QPen pen(color, 2 * size / kBase);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(inset, inset, size - 2 * inset, size - 2 * inset), 90 * 16, -270 * 16);
    } else if (look.unavailable) {
        drawGlyph(painter, size, QStringLiteral("mic_off"), color);
    } else if (!look.listening) {
        drawGlyph(painter, size, QStringLiteral("mic"), color);
    } else {
        const double t = std::clamp(finiteOr(look.t, 0), 0.0, 1.0);
        const double e = easeOut(t);
        const double k = size / kBase;
        painter.translate(size / 2, size / 2);
        painter.save();
        const double scale = 0.86 + 0.34 * e;
        painter.scale(scale, scale);
        QColor ring = color;
        ring.setAlphaF(float(std::clamp((1 - e) * 0.42, 0.0, 1.0) * color.alphaF()));
        painter.setPen(QPen(ring, 1.2 * k));
        painter.setBrush(Qt::NoBrush);
        const double r = (kBase - 1.2) / 2 * k;
        painter.drawEllipse(QPointF(0, 0), r, r);
        painter.restore();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double barWidth = 2.86 * k;
        const double gap = 0.99 * k;
        const double step = barWidth + 2 * gap;
        const double left = -2 * step + gap;
        for (int i = 0; i < 4; ++i) {
            const double h = micBarHeight(i, t) * k;
            painter.drawRoundedRect(QRectF(left + i * step, -h / 2, barWidth, h), barWidth / 2, barWidth / 2);
        }
    }
    painter.restore();
}

AnimatedMicIcon::AnimatedMicIcon(QQuickItem* parent) : ShownPainter(parent) {
    setAntialiasing(true);
    setImplicitWidth(size_);
    setImplicitHeight(size_);
    loop_ = new QVariantAnimation(this);
    loop_->setStartValue(0.0);
    loop_->setEndValue(1.0);
    loop_->setDuration(kLoopMs);
    loop_->setLoopCount(-1);
    connect(loop_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        look_.t = value.toDouble();
        emit phaseChanged();
        update();
    });
    connect(this, &AnimatedMicIcon::changed, this, [this] { update(); });
    reconsider();
}

AnimatedMicIcon::~AnimatedMicIcon() { loop_->stop(); }

void AnimatedMicIcon::paint(QPainter* painter) {
    paintAnimatedMic(*painter, std::min(width(), height()), look_);
}

void AnimatedMicIcon::setListening(bool on) {
    if (on == look_.listening) return;
    look_.listening = on;
    reconsider();
}

void AnimatedMicIcon::setBusy(bool on) {
    if (on == look_.busy) return;
    look_.busy = on;
    reconsider();
}

void AnimatedMicIcon::setUnavailable(bool on) {
    if (on == look_.unavailable) return;
    look_.unavailable = on;
    reconsider();
}

void AnimatedMicIcon::setColor(const QColor& color) {
    if (color == look_.color) return;
    look_.color = color;
    emit changed();
}

void AnimatedMicIcon::setIconSize(double size) {
    size = std::max(1.0, finiteOr(size, 22));
    if (size == size_) return;
    size_ = size;
    setImplicitWidth(size);
    setImplicitHeight(size);
    emit changed();
}

void AnimatedMicIcon::setPhase(double t) {
    t = std::clamp(finiteOr(t, 0), 0.0, 1.0);
    if (t == look_.t) return;
    look_.t = t;
    emit phaseChanged();
    update();
}

bool AnimatedMicIcon::animating() const { return loop_->state() == QAbstractAnimation::Running; }

void AnimatedMicIcon::reconsider() {
    const bool run = look_.listening && !look_.busy && !look_.unavailable;
    if (run) {
        // Each run starts over at 0.
        loop_->stop();
        loop_->start();
    } else {
        loop_->stop();
        setPhase(0);
    }
    emit changed();
}

}  // namespace quorvinel

#include "moc_animated_mic_icon.cpp"
