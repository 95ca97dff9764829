#pragma once

// The microphone of a composer that takes dictation: a progress ring while
// a dictated message goes out, a crossed-out microphone when dictation is
// unavailable, a plain one at rest, and while listening a fading ring with
// four bars that rise and fall over a 760 ms loop.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QtQml/qqml.h>

class QPainter;
class QVariantAnimation;

namespace quorvinel {

struct MicIconLook {
    bool listening = false;
    bool busy = false;
    bool unavailable = false;
    double t = 0;  // the loop's value, 0..1
    QColor color = Qt::white;
};
// Draws the icon in a `size` × `size` box (the figures are specified for 22).
void paintAnimatedMic(QPainter& painter, double size, const MicIconLook& look);
// The height of bar i (0..3) at t, for an icon of 22.
double micBarHeight(int bar, double t);

class AnimatedMicIcon : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool listening READ listening WRITE setListening NOTIFY changed)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY changed)
    Q_PROPERTY(bool unavailable READ unavailable WRITE setUnavailable NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double size READ iconSize WRITE setIconSize NOTIFY changed)
    // The loop's value; set by the animation, or by hand for a still picture.
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY phaseChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY changed)

public:
    static constexpr int kLoopMs = 760;

    explicit AnimatedMicIcon(QQuickItem* parent = nullptr);
    ~AnimatedMicIcon() override;
    void paint(QPainter* painter) override;

    bool listening() const { return look_.listening; }
    void setListening(bool on);
    bool busy() const { return look_.busy; }
    void setBusy(bool on);
    bool unavailable() const { return look_.unavailable; }
    void setUnavailable(bool on);
    QColor color() const { return look_.color; }
    void setColor(const QColor& color);
    double iconSize() const { return size_; }
    void setIconSize(double size);
    double phase() const { return look_.t; }
    void setPhase(double t);
    bool animating() const;

signals:
    void changed();
    void phaseChanged();

private:
    void reconsider();

    MicIconLook look_;
    double size_ = 22;
    QVariantAnimation* loop_ = nullptr;
};

}  // namespace quorvinel
