#pragma once

// What the decorative painters share: the drawable-box guard, colours at an
// alpha, clockwise arcs in radians, a blurred stroke or fill,
// a sweep gradient, and a painted item that counts the frames it asks for.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QConicalGradient>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <utility>

class QImage;
class QPainter;

namespace quorvinel {

// A finite box with both sides above 0; painters draw nothing into others.
bool paintableBox(QSizeF box);
// `value` when finite, else `fallback`.
double finiteOr(double value, double fallback);
// `color` with its alpha replaced by `alpha` (clamped to 0..1).
QColor colorAt(QColor color, double alpha);
// round(alpha × 255), halves away from zero (76.5 → 77), clamped to 0..255.
int alpha255(double alpha);
// `color` with its alpha replaced by n / 255.
QColor colorAt255(QColor color, int n);

// An arc of the oval in `bounds` from `start`, sweeping `sweep` (radians,
// 0 at +x, clockwise on screen), without its centre.
QPainterPath arcPath(const QRectF& bounds, double start, double sweep);

// A normal (Gaussian) blur of sigma `sigma` pixels over the image, in place;
// outside the image counts as transparent.
void blurImage(QImage& image, double sigma);

// Strokes `path` with `pen` under a normal blur of sigma `sigma`.
void strokeBlurred(QPainter& painter, const QPainterPath& path, const QPen& pen, double sigma);
// Fills `path` with `brush` under a normal blur of sigma `sigma`.
void fillBlurred(QPainter& painter, const QPainterPath& path, const QBrush& brush, double sigma);

// A sweep gradient centred on `center` whose colours run evenly from
// `start` to `end` (radians, clockwise on screen, measured from the
// gradient's zero turned by `rotation`), clamped beyond both ends.
QConicalGradient sweepGradient(QPointF center, double start, double end, const QList<QColor>& colors,
                               double rotation = 0);

// A copy of the fields with one of them set.
template <class Fields, class Value>
Fields withFieldSet(Fields fields, Value Fields::*member, Value value) {
    fields.*member = std::move(value);
    return fields;
}

// A painted item that asks for a frame only when its painter's repaint test
// says so, and counts the frames it asked for (tests read the count).
class CountedPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int repaintRequests READ repaintRequests NOTIFY repaintRequested)

public:
    int repaintRequests() const { return repaints_; }

signals:
    void repaintRequested();
    void fieldsChanged();

protected:
    explicit CountedPainter(QQuickItem* parent = nullptr);
    void requestRepaint();
    QSizeF box() const { return QSizeF(width(), height()); }

    // Stores `next`; asks for a frame when `repaint` says the picture changes.
    template <class Fields>
    void store(Fields& current, const Fields& next, bool repaint) {
        if (current == next) return;
        current = next;
        emit fieldsChanged();
        if (repaint) requestRepaint();
    }

private:
    int repaints_ = 0;
};

}  // namespace quorvinel
