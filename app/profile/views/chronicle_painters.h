#pragma once

// The chronicle card's painters: the days ring with its progress arc and
// the sparkle dots laid over the whole card.

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// 7.5 % of the ring's shorter side, at least 7 (7 for a size that is no number).
double chronicleDaysRingStroke(double width, double height);

class ChronicleDaysRingPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress MEMBER progress_ NOTIFY changed)
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY changed)
    Q_PROPERTY(bool dark MEMBER dark_ NOTIFY changed)

public:
    explicit ChronicleDaysRingPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    static void paintRing(QPainter& painter, double width, double height, double progress, const QColor& accent,
                          bool dark);

signals:
    void changed();

private:
    double progress_ = 0;
    QColor accent_{QStringLiteral("#62DFFF")};
    bool dark_ = true;
};

class ChronicleSparklesPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double userId MEMBER userId_ NOTIFY changed)
    Q_PROPERTY(QColor accent MEMBER accent_ NOTIFY changed)
    Q_PROPERTY(bool dark MEMBER dark_ NOTIFY changed)

public:
    explicit ChronicleSparklesPainter(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
    static void paintSparkles(QPainter& painter, qint64 userId, double width, double height, const QColor& accent,
                              bool dark);

signals:
    void changed();

private:
    double userId_ = 0;
    QColor accent_{QStringLiteral("#62DFFF")};
    bool dark_ = true;
};

}  // namespace quorvinel
