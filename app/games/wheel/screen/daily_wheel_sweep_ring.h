#pragma once

// A rounded square (or a circle) filled with a sweep gradient around its
// centre that turns one full circle as `turn` runs from 0 to 1: the wheel
// banner's moving rim and the bubble card's avatar ring.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QList>
#include <QVariantList>
#include <QtQml/qqml.h>

namespace quorvinel {

class DailyWheelSweepRing : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double turn READ turn WRITE setTurn NOTIFY turnChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(QVariantList colors READ colors WRITE setColors NOTIFY colorsChanged)

public:
    explicit DailyWheelSweepRing(QQuickItem* parent = nullptr);

    double turn() const { return turn_; }
    void setTurn(double turn);
    double radius() const { return radius_; }
    void setRadius(double radius);
    QVariantList colors() const;
    void setColors(const QVariantList& colors);

    void paint(QPainter* painter) override;

signals:
    void turnChanged();
    void radiusChanged();
    void colorsChanged();

private:
    double turn_ = 0;
    double radius_ = 0;
    QList<QColor> colors_;
};

}  // namespace quorvinel
