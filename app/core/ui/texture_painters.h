#pragma once

// Faint textures behind cards and pages: the light streaks behind the
// tournament badge, star dust from a seed, 45° hatching, a slanted grid and
// the podium's moving hatching with its crossing strokes and scan line.
// None listens to an animation; owners rebuild those with a phase.

#include "core/ui/painter_support.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <algorithm>
#include <climits>

class QPainter;

namespace quorvinel {

// --- badge light streaks -------------------------------------------------------

class BadgeLightStreakPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor color{0x4A90FF};
        QColor secondColor{0x8B7DFF};
        bool dark = true;
        bool operator==(const Fields&) const = default;
    };
    explicit BadgeLightStreakPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor color() const { return fields_.color; }
    void setColor(const QColor& color);
    QColor secondColor() const { return fields_.secondColor; }
    void setSecondColor(const QColor& color);
    bool dark() const { return fields_.dark; }
    void setDark(bool dark);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- star dust -------------------------------------------------------------------

struct StarDustSpeck {
    QPointF center;
    double radius = 1;
    bool white = false;  // odd specks are white, even ones in the colour
};
// The twenty specks of `seed` in the box; seeds n and −n are alike. The
// sequence is computed in 64 bits, so no seed overflows.
QList<StarDustSpeck> starDustSpecks(qint64 seed, QSizeF box);

class StarDustPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    // QML's integers are 32 bits; the pattern's arithmetic is 64.
    Q_PROPERTY(int seed READ qmlSeed WRITE setQmlSeed NOTIFY fieldsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY fieldsChanged)

public:
    struct Fields {
        qint64 seed = 0;
        QColor color{0x4A90FF};
        bool dark = true;
        bool operator==(const Fields&) const = default;
    };
    explicit StarDustPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    qint64 seed() const { return fields_.seed; }
    void setSeed(qint64 seed);
    int qmlSeed() const { return int(std::clamp<qint64>(fields_.seed, INT_MIN, INT_MAX)); }
    void setQmlSeed(int seed) { setSeed(seed); }
    QColor color() const { return fields_.color; }
    void setColor(const QColor& color);
    bool dark() const { return fields_.dark; }
    void setDark(bool dark);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- diagonal hatch --------------------------------------------------------------

// Lines (x0, H) → (x0 + H, 0) for x0 = −H, −H + 18, … below W + H; none for
// a box that is not finite and positive.
QList<QLineF> diagonalHatchLines(QSizeF box);

class DiagonalHatchPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    // The lines' alpha (the item's own opacity stays the item's).
    Q_PROPERTY(double lineOpacity READ lineOpacity WRITE setLineOpacity NOTIFY fieldsChanged)

public:
    struct Fields {
        double opacity = 0.08;
        bool operator==(const Fields&) const = default;
    };
    explicit DiagonalHatchPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double lineOpacity() const { return fields_.opacity; }
    void setLineOpacity(double opacity);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- slanted grid ----------------------------------------------------------------

// The slanted verticals every 34 (leaning 0.32 H to the left), then the
// rising horizontals every 34 (0.06 W across the box).
QList<QLineF> slantedGridLines(QSizeF box);

class SlantedGridPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor color{255, 255, 255, 20};
        bool operator==(const Fields&) const = default;
    };
    explicit SlantedGridPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor color() const { return fields_.color; }
    void setColor(const QColor& color);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- podium streak ---------------------------------------------------------------

// The hatching at `phase`: every 10 from −W below 2 W, shifted by 10 × the
// phase's fraction, so phase 1 hatches as phase 0.
QList<QLineF> podiumStreakHatchLines(QSizeF box, double phase);
// The scan line's height: ((0.56 phase + 0.22) × H) mod H.
double podiumScanLineY(double height, double phase);

class PodiumStreakPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY fieldsChanged)
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY fieldsChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY fieldsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY fieldsChanged)

public:
    struct Fields {
        double phase = 0;
        QColor colorA{0xFFC86A};
        QColor colorB{0x7E73FF};
        bool dark = true;
        bool operator==(const Fields&) const = default;
    };
    explicit PodiumStreakPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double phase() const { return fields_.phase; }
    void setPhase(double phase);
    QColor colorA() const { return fields_.colorA; }
    void setColorA(const QColor& color);
    QColor colorB() const { return fields_.colorB; }
    void setColorB(const QColor& color);
    bool dark() const { return fields_.dark; }
    void setDark(bool dark);

    // The colours count too: a retained item would otherwise keep old ones.
    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

}  // namespace quorvinel
