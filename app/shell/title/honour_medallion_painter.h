#pragma once

// The decoration inside a place medallion: a laurel of short leaves and a
// star for places 1 to 3, a plain inner ring for the others.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// Draws into `bounds`; nothing for an empty, infinite or NaN size.
void paintHonourMedallion(QPainter& painter, const QRectF& bounds, const QColor& color, bool podium);

class HonourMedallionPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(bool podium READ podium WRITE setPodium NOTIFY changed)

public:
    explicit HonourMedallionPainter(QQuickItem* parent = nullptr);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    bool podium() const { return podium_; }
    void setPodium(bool podium);
    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QColor color_{0x4A, 0x90, 0xFF};
    bool podium_ = false;
};

}  // namespace quorvinel
