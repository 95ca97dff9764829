#pragma once

// The wheel stage's painters: the heroine's aura (two passes, behind and in
// front of her) and embers, the atmosphere (a light cone and drifting motes),
// the runic arena oval and the reaction bubble's speech tail. Each is a
// painted item for QML; its drawing is a static function over a QPainter and
// its geometry pure functions, so tests render them into a QImage.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QSizeF>
#include <QtQml/qqml.h>

#include <utility>

class QPainter;

namespace quorvinel {

// fract(sin(12.9898 x) * 43758.5453): a particle's fixed pseudo-random number.
double stageHash01(double x);

// --- what the phase-driven painters share ------------------------------------

// A painter that follows the stage's phase while it listens, and counts the
// repaints it asks for (tests read the count).
class PhasedStagePainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double animation READ animation WRITE setAnimation NOTIFY animationChanged)

public:
    double animation() const { return animation_; }
    void setAnimation(double phase);
    virtual bool listens() const = 0;
    int repaintRequests() const { return repaints_; }

signals:
    void animationChanged();

protected:
    using ShownPainter::ShownPainter;
    void requestRepaint();
    double animation_ = 0;

private:
    int repaints_ = 0;
};

// A copy of the fields with one of them set.
template <class Fields, class Value>
Fields withField(Fields fields, Value Fields::*member, Value value) {
    fields.*member = std::move(value);
    return fields;
}

// --- the heroine's aura -----------------------------------------------------

struct HeroineAuraLines {
    double y0 = 0;  // feet
    double y1 = 0;  // head
    double span = 1;
};
HeroineAuraLines heroineAuraLines(QSizeF box, bool compact, double lift);
QPointF heroineHelixPoint(QSizeF box, bool compact, double angle, double u, double k, double ya, double yb);
// Whether a sample at angle A belongs to a pass; the passes overlap by 0.09.
bool heroineAuraSampleInPass(double cosA, bool front);

struct HeroineRibbon {
    double ya = 0;
    double yb = 0;
    double widthFactor = 1;
    double offset = 0;
    double radius = 1;
    double phase = 0;
    double turns = 1;
};
// The runs of one ribbon in one pass, each a polyline.
QList<QPolygonF> heroineRibbonRuns(QSizeF box, bool compact, const HeroineRibbon& ribbon, bool front);

class HeroineAuraPainter : public quorvinel::PhasedStagePainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY fieldsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY fieldsChanged)
    Q_PROPERTY(double lift READ lift WRITE setLift NOTIFY fieldsChanged)
    Q_PROPERTY(Pass pass READ pass WRITE setPass NOTIFY fieldsChanged)

public:
    enum class Pass { Back, Front };
    Q_ENUM(Pass)
    static constexpr double kFrozenPhase = 0.31;

    struct Fields {
        bool frozen = false;
        QColor color{0x62DFFF};
        bool compact = false;
        double lift = 40;
        Pass pass = Pass::Back;
        bool operator==(const Fields&) const = default;
    };

    explicit HeroineAuraPainter(QQuickItem* parent = nullptr);

    bool frozen() const { return fields_.frozen; }
    void setFrozen(bool on);
    QColor color() const { return fields_.color; }
    void setColor(const QColor& c);
    bool compact() const { return fields_.compact; }
    void setCompact(bool on);
    double lift() const { return fields_.lift; }
    void setLift(double lift);
    Pass pass() const { return fields_.pass; }
    void setPass(Pass pass);

    // What a repaint request comes from: any field, or a phase tick while
    // not frozen.
    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    bool listens() const override { return !fields_.frozen; }

    static void draw(QPainter& painter, QSizeF box, const Fields& fields, double animation);
    void paint(QPainter* painter) override;

signals:
    void fieldsChanged();

private:
    void change(const Fields& next);
    Fields fields_;
};

struct HeroineEmber {
    QPointF center;
    double radius = 0;
    double brightness = 0;
    int colorIndex = 0;
};
QList<HeroineEmber> heroineEmbers(QSizeF box, bool compact, double lift, double phase);

class HeroineEmbersPainter : public quorvinel::PhasedStagePainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool animated READ animated WRITE setAnimated NOTIFY fieldsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY fieldsChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY fieldsChanged)
    Q_PROPERTY(double lift READ lift WRITE setLift NOTIFY fieldsChanged)

public:
    static constexpr double kStillPhase = 0.25;
    struct Fields {
        bool animated = false;
        QColor color{0x62DFFF};
        bool compact = false;
        double lift = 40;
        bool operator==(const Fields&) const = default;
    };

    explicit HeroineEmbersPainter(QQuickItem* parent = nullptr);

    bool animated() const { return fields_.animated; }
    void setAnimated(bool on);
    QColor color() const { return fields_.color; }
    void setColor(const QColor& c);
    bool compact() const { return fields_.compact; }
    void setCompact(bool on);
    double lift() const { return fields_.lift; }
    void setLift(double lift);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    bool listens() const override { return fields_.animated; }

    static void draw(QPainter& painter, QSizeF box, const Fields& fields, double animation);
    void paint(QPainter* painter) override;

signals:
    void fieldsChanged();

private:
    void change(const Fields& next);
    Fields fields_;
};

// --- the stage ----------------------------------------------------------------

QPolygonF wheelAtmosphereCone(QSizeF box);
struct WheelAtmosphereMote {
    QPointF center;
    double radius = 0;
    int alpha = 0;  // of 255
};
QList<WheelAtmosphereMote> wheelAtmosphereMotes(QSizeF box, double phase);

class WheelAtmospherePainter : public quorvinel::PhasedStagePainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY frozenChanged)

public:
    static constexpr double kFrozenPhase = 0.28;
    explicit WheelAtmospherePainter(QQuickItem* parent = nullptr);

    bool frozen() const { return frozen_; }
    void setFrozen(bool on);
    bool listens() const override { return !frozen_; }

    static void draw(QPainter& painter, QSizeF box, bool frozen, double animation);
    void paint(QPainter* painter) override;

signals:
    void frozenChanged();

private:
    bool frozen_ = false;
};

// The 32 ticks of the arena at phase φ.
QList<QLineF> runicArenaTicks(QPointF center, double radiusX, double radiusY, double phase);

class RunicArenaPainter : public quorvinel::PhasedStagePainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool frozen READ frozen WRITE setFrozen NOTIFY fieldsChanged)
    Q_PROPERTY(QPointF center READ center WRITE setCenter NOTIFY fieldsChanged)
    Q_PROPERTY(double radiusX READ radiusX WRITE setRadiusX NOTIFY fieldsChanged)
    Q_PROPERTY(double radiusY READ radiusY WRITE setRadiusY NOTIFY fieldsChanged)

public:
    static constexpr double kFrozenPhase = 0.28;
    struct Fields {
        bool frozen = false;
        QPointF center;
        double radiusX = 0;
        double radiusY = 0;
        bool operator==(const Fields&) const = default;
    };
    explicit RunicArenaPainter(QQuickItem* parent = nullptr);

    bool frozen() const { return fields_.frozen; }
    void setFrozen(bool on);
    QPointF center() const { return fields_.center; }
    void setCenter(QPointF c);
    double radiusX() const { return fields_.radiusX; }
    void setRadiusX(double r);
    double radiusY() const { return fields_.radiusY; }
    void setRadiusY(double r);

    static bool shouldRepaint(const Fields& before, const Fields& now) { return !(before == now); }
    bool listens() const override { return !fields_.frozen; }

    static void draw(QPainter& painter, QSizeF box, const Fields& fields, double animation);
    void paint(QPainter* painter) override;

signals:
    void fieldsChanged();

private:
    void change(const Fields& next);
    Fields fields_;
};

class SpeechTailPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Side side READ side WRITE setSide NOTIFY fieldsChanged)
    Q_PROPERTY(QColor fillColor READ fillColor WRITE setFillColor NOTIFY fieldsChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY fieldsChanged)

public:
    enum class Side { None, Left, Right };
    Q_ENUM(Side)
    struct Fields {
        Side side = Side::Left;
        QColor fillColor{24, 41, 72, 240};
        QColor borderColor{0x62DFFF};
        bool operator==(const Fields&) const = default;
    };
    explicit SpeechTailPainter(QQuickItem* parent = nullptr);

    Side side() const { return fields_.side; }
    void setSide(Side side);
    QColor fillColor() const { return fields_.fillColor; }
    void setFillColor(const QColor& c);
    QColor borderColor() const { return fields_.borderColor; }
    void setBorderColor(const QColor& c);

    // The fill is always the bubble's own: only the side and border count.
    static bool shouldRepaint(const Fields& before, const Fields& now) {
        return before.side != now.side || before.borderColor != now.borderColor;
    }
    int repaintRequests() const { return repaints_; }

    static QPolygonF triangle(Side side, QSizeF box);
    static void draw(QPainter& painter, QSizeF box, const Fields& fields);
    void paint(QPainter* painter) override;

signals:
    void fieldsChanged();

private:
    Fields fields_;
    int repaints_ = 0;
};

}  // namespace quorvinel
