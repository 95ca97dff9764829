#pragma once

// The painters of the statistics charts: a metric's glowing trend line and
// the list-status ring whose left and right halves are shared by the
// entries of each side. Geometry lives in pure functions.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// One weight per count: 0.3 / n + 0.7 × count / total (negatives as 0),
// normalised; equal shares when the counts add up to less than 1.
QList<double> shareWeights(const QList<qint64>& counts);

// The trend line's points in a W × H box; none for fewer than 2 values or an
// empty box. A spread below 1 is not stretched; a flat series lies at 0.456 H.
QList<QPointF> sparklinePoints(const QList<double>& values, double width, double height);

class TrendSparklinePainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList values READ values WRITE setValues NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit TrendSparklinePainter(QQuickItem* parent = nullptr);
    QVariantList values() const { return values_; }
    void setValues(const QVariantList& values);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    void paint(QPainter* painter) override;
    static void paintSparkline(QPainter& painter, const QList<double>& values, const QColor& color, double width,
                               double height);

signals:
    void changed();

private:
    QVariantList values_;
    QColor color_{QStringLiteral("#63B3FF")};
};

class ListStatusRingPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // Counts of each side, top to bottom, and their colours.
    Q_PROPERTY(QVariantList leftCounts MEMBER leftCounts_ NOTIFY changed)
    Q_PROPERTY(QVariantList rightCounts MEMBER rightCounts_ NOTIFY changed)
    Q_PROPERTY(QVariantList leftColors MEMBER leftColors_ NOTIFY changed)
    Q_PROPERTY(QVariantList rightColors MEMBER rightColors_ NOTIFY changed)
    Q_PROPERTY(bool light MEMBER light_ NOTIFY changed)

public:
    explicit ListStatusRingPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    static void paintRing(QPainter& painter, double width, double height, const QList<qint64>& left,
                          const QList<qint64>& right, const QList<QColor>& leftColors,
                          const QList<QColor>& rightColors, bool light);

signals:
    void changed();

private:
    QVariantList leftCounts_;
    QVariantList rightCounts_;
    QVariantList leftColors_;
    QVariantList rightColors_;
    bool light_ = false;
};

// One leader line of the list-status block: from the middle of a ring
// segment out, then across to the label row at the block's edge.
struct CalloutLine {
    QPointF anchor;
    QPointF firstKnee;
    QPointF secondKnee;
    QPointF end;
};
struct CalloutInput {
    QPointF center;
    double radius = 1;
    double width = 0;
    double height = 0;
    double leftLimit = 0;
    double rightLimit = 0;
};
// The line of label row `row` (its centre y `labelY`) on one side.
CalloutLine calloutLineFor(const CalloutInput& in, const QList<qint64>& counts, int row, double labelY, bool right);

// The leader lines of both sides over the whole list-status block.
class ListStatusCalloutPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF center MEMBER center_ NOTIFY changed)
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)
    Q_PROPERTY(QVariantList leftLabelYs MEMBER leftLabelYs_ NOTIFY changed)
    Q_PROPERTY(QVariantList rightLabelYs MEMBER rightLabelYs_ NOTIFY changed)
    Q_PROPERTY(double leftLimit MEMBER leftLimit_ NOTIFY changed)
    Q_PROPERTY(double rightLimit MEMBER rightLimit_ NOTIFY changed)
    Q_PROPERTY(QVariantList leftCounts MEMBER leftCounts_ NOTIFY changed)
    Q_PROPERTY(QVariantList rightCounts MEMBER rightCounts_ NOTIFY changed)
    Q_PROPERTY(QVariantList leftColors MEMBER leftColors_ NOTIFY changed)
    Q_PROPERTY(QVariantList rightColors MEMBER rightColors_ NOTIFY changed)

public:
    explicit ListStatusCalloutPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QPointF center_;
    double radius_ = 1;
    QVariantList leftLabelYs_;
    QVariantList rightLabelYs_;
    double leftLimit_ = 0;
    double rightLimit_ = 0;
    QVariantList leftCounts_;
    QVariantList rightCounts_;
    QVariantList leftColors_;
    QVariantList rightColors_;
};

// Five faint dots over the statistics backdrop, at fixed fractions of the box.
QList<QPointF> backdropSpecklePositions(double width, double height);

class BackdropSpecklePainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)

public:
    explicit BackdropSpecklePainter(QQuickItem* parent = nullptr);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    void paint(QPainter* painter) override;
    static void paintSpecks(QPainter& painter, double width, double height, bool dark);

signals:
    void changed();

private:
    bool dark_ = true;
};

}  // namespace quorvinel
