#pragma once

// The segmented status ring: a track circle and one round-capped arc per
// positive value, clockwise from the top, each a share of the full turn
// with a small gap between neighbours. Geometry lives in a pure function.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// One arc: its segment's index, where it starts (radians clockwise from the
// top) and its sweep (radians, clockwise).
struct SegmentRingArc {
    qsizetype index = 0;
    double start = 0;
    double sweep = 0;
    bool operator==(const SegmentRingArc&) const = default;
};

// The arcs of `values`: none when their sum is not above 0; values that are
// not above 0 (or not finite) draw nothing but keep their place in the order;
// each sweep is value / sum of a full turn, 0.055 shorter when the sum is
// above 1 (never below 0); the next arc starts where the unshortened one ends.
QList<SegmentRingArc> segmentRingArcs(const QList<double>& values);

class SegmentRingPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // Numbers, one per segment, and their colours.
    Q_PROPERTY(QVariantList values MEMBER values_ NOTIFY changed)
    Q_PROPERTY(QVariantList colors MEMBER colors_ NOTIFY changed)
    Q_PROPERTY(QColor trackColor MEMBER trackColor_ NOTIFY changed)
    Q_PROPERTY(double thickness MEMBER thickness_ NOTIFY changed)

public:
    explicit SegmentRingPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    static void paintRing(QPainter& painter, double width, double height, const QList<double>& values,
                          const QList<QColor>& colors, const QColor& track, double thickness);

signals:
    void changed();

private:
    QVariantList values_;
    QVariantList colors_;
    QColor trackColor_{QStringLiteral("#33FFFFFF")};
    double thickness_ = 14;
};

}  // namespace quorvinel
