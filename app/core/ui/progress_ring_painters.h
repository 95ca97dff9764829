#pragma once

// Rings partly or wholly filled: the downloads counter's progress ring, the
// account chronicle's ring, a tournament card's dial and the ring round a
// character's tournament honour. Owners that animate rebuild the value.

#include "core/ui/painter_support.h"

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqml.h>

class QPainter;

namespace quorvinel {

// One clockwise arc in radians (0 at +x).
struct RingArc {
    double start = 0;
    double sweep = 0;
    bool operator==(const RingArc&) const = default;
};

// --- the downloads ring ------------------------------------------------------

// Stroke clamp(0.07 W, 2.6, 5).
double downloadRingStroke(double width);

class DownloadProgressRingPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY fieldsChanged)
    Q_PROPERTY(QColor arcColor READ arcColor CONSTANT)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY fieldsChanged)

public:
    struct Fields {
        double progress = 0;
        QColor trackColor{255, 255, 255, 40};
        bool operator==(const Fields&) const = default;
    };
    static inline const QColor kArcColor{0x4A90FF};

    explicit DownloadProgressRingPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double progress() const { return fields_.progress; }
    void setProgress(double progress);
    QColor arcColor() const { return kArcColor; }
    QColor trackColor() const { return fields_.trackColor; }
    void setTrackColor(const QColor& color);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- the chronicle ring ------------------------------------------------------

struct ChronicleRingGeometry {
    double stroke = 0;
    QRectF square;
    double progress = 0;  // clamped to 0..1
};
ChronicleRingGeometry chronicleRingGeometry(QSizeF box, double progress);

class ChronicleProgressRingPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY fieldsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY fieldsChanged)

public:
    struct Fields {
        double progress = 0;
        QColor color{0x4A90FF};
        bool dark = true;
        bool operator==(const Fields&) const = default;
    };
    explicit ChronicleProgressRingPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    double progress() const { return fields_.progress; }
    void setProgress(double progress);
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

// --- the tournament dial -----------------------------------------------------

struct TournamentDialGeometry {
    QRectF square;
    RingArc glow;   // −0.7π over 1.35π
    RingArc value;  // −0.72π over 1.42π live, 1.18π otherwise
    double glowAlpha = 0.18;
};
TournamentDialGeometry tournamentDialGeometry(QSizeF box, bool live);

class TournamentDialPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool live READ live WRITE setLive NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor color{0x4A90FF};
        QColor secondColor{0x8B7DFF};
        bool live = false;
        bool operator==(const Fields&) const = default;
    };
    explicit TournamentDialPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor color() const { return fields_.color; }
    void setColor(const QColor& color);
    QColor secondColor() const { return fields_.secondColor; }
    void setSecondColor(const QColor& color);
    bool live() const { return fields_.live; }
    void setLive(bool live);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

// --- the honour ring -----------------------------------------------------------

struct HonourRingDot {
    QPointF center;
    double radius = 0;
};
struct HonourRingGeometry {
    double stroke = 0;
    QRectF oval;
    RingArc upper;  // 1.08π over 0.84π
    RingArc lower;  // 0.08π over 0.84π
    QList<HonourRingDot> dots;  // three for places 1 to 3, else none
};
HonourRingGeometry honourRingGeometry(QSizeF box, bool topThree);

class HonourRingPainter : public quorvinel::CountedPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool topThree READ topThree WRITE setTopThree NOTIFY fieldsChanged)

public:
    struct Fields {
        QColor color{0x4A90FF};
        bool topThree = false;
        bool operator==(const Fields&) const = default;
    };
    explicit HonourRingPainter(QQuickItem* parent = nullptr) : CountedPainter(parent) {}
    QColor color() const { return fields_.color; }
    void setColor(const QColor& color);
    bool topThree() const { return fields_.topThree; }
    void setTopThree(bool on);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override { draw(*painter, box(), fields_); }

private:
    Fields fields_;
};

}  // namespace quorvinel
