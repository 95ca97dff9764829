#pragma once

// A diagonal gradient from the top-left corner to the bottom-right one,
// optionally through a middle colour and inside rounded corners: Qt Quick's own gradients run only
// vertically or horizontally.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

class DiagonalGradientPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor from MEMBER from_ NOTIFY changed)
    Q_PROPERTY(QColor to MEMBER to_ NOTIFY changed)
    // An optional colour half-way between them (none while invalid).
    Q_PROPERTY(QColor via MEMBER via_ NOTIFY changed)
    Q_PROPERTY(double radius MEMBER radius_ NOTIFY changed)
    // False squares the lower corners off: a band across the top of a card.
    Q_PROPERTY(bool roundBottom MEMBER roundBottom_ NOTIFY changed)

public:
    explicit DiagonalGradientPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    static void paintGradient(QPainter& painter, double width, double height, const QColor& from, const QColor& to,
                              double radius = 0, const QColor& via = QColor(), bool roundBottom = true);

signals:
    void changed();

private:
    QColor from_{Qt::black};
    QColor to_{Qt::black};
    QColor via_{};
    double radius_ = 0;
    bool roundBottom_ = true;
};

}  // namespace quorvinel
