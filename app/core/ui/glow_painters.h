#pragma once

// Soft glows with orbiting arcs and dots: behind the heroine of the wheel
// tab, on the game-activity glow card, and round a place of the podium.

#include "core/ui/painter_support.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// An arc of an oval in a colour at alpha n / 255.
struct GlowArc {
    QRectF oval;
    double start = 0;
    double sweep = 0;
    int alpha = 0;
};
struct GlowDot {
    QPointF center;
    double radius = 1;
};

// --- wheel tab glow ----------------------------------------------------------------

struct WheelTabGlowGeometry {
    QPointF center;
    double glowRadius = 0;
    QList<GlowArc> orbits;  // three, alphas 77, 62, 48
    QList<GlowDot> dots;    // eleven
};
WheelTabGlowGeometry wheelTabGlowGeometry(QSizeF box, double phase);

class WheelTabGlowPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor dotColor READ dotColor WRITE setDotColor NOTIFY fieldsChanged)
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor glowColor{0x62DFFF};
        QColor dotColor{0xFFD979};
        double phase = 0;
        bool operator==(const Fields&) const = default;
    };
    explicit WheelTabGlowPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor glowColor() const { return fields_.glowColor; }
    void setGlowColor(const QColor& color);
    QColor dotColor() const { return fields_.dotColor; }
    void setDotColor(const QColor& color);
    double phase() const { return fields_.phase; }
    void setPhase(double phase);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    // The same picture, its glow's disc (which follows only the size and
    // the colour) drawn once and copied for each phase.
    void paint(QPainter* painter) override;

private:
    Fields fields_;
    QImage disc_;
    QSizeF discBox_;
    QColor discColor_;
    qreal discRatio_ = 0;
};

// --- glow card orbit ---------------------------------------------------------------

class GlowCardOrbitPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY fieldsChanged)

public:
    struct Fields {
        double phase = 0.14;
        bool operator==(const Fields&) const = default;
    };
    explicit GlowCardOrbitPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double phase() const { return fields_.phase; }
    void setPhase(double phase);

    // The card always shows the still picture: it never paints again.
    static bool shouldRepaint(const Fields&, const Fields&) { return false; }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- podium halo ---------------------------------------------------------------------

struct PodiumHaloGeometry {
    double intensity = 0.5;   // o
    QList<GlowArc> arcs;      // four
    double lineAlpha = 0;     // v
    double boltAlpha = 0;
    int dotAlpha = 66;
    QList<GlowDot> dots;      // six
};
PodiumHaloGeometry podiumHaloGeometry(QSizeF box, double phase, bool pulsing);

class PodiumHaloPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double phase READ phase WRITE setPhase NOTIFY fieldsChanged)
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY fieldsChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY fieldsChanged)
    Q_PROPERTY(QColor colorC READ colorC WRITE setColorC NOTIFY fieldsChanged)
    Q_PROPERTY(bool pulsing READ pulsing WRITE setPulsing NOTIFY fieldsChanged)
    Q_PROPERTY(bool emphasized READ emphasized WRITE setEmphasized NOTIFY fieldsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY fieldsChanged)

public:
    struct Fields {
        double phase = 0;
        QColor colorA{0xFFC86A};
        QColor colorB{0x7E73FF};
        QColor colorC{0x68E8FF};
        bool pulsing = false;
        bool emphasized = false;
        bool dark = true;
        bool operator==(const Fields&) const = default;
    };
    explicit PodiumHaloPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double phase() const { return fields_.phase; }
    void setPhase(double phase);
    QColor colorA() const { return fields_.colorA; }
    void setColorA(const QColor& color);
    QColor colorB() const { return fields_.colorB; }
    void setColorB(const QColor& color);
    QColor colorC() const { return fields_.colorC; }
    void setColorC(const QColor& color);
    bool pulsing() const { return fields_.pulsing; }
    void setPulsing(bool on);
    bool emphasized() const { return fields_.emphasized; }
    void setEmphasized(bool on);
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
