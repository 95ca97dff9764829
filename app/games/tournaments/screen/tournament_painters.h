#pragma once

// The four decorative layers of the duel views. Each asks for a new frame
// only when an input that changes its drawing changes; `repaintRequests`
// counts those asks for the tests.

#include "core/ui/shown_painter.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqml.h>

namespace quorvinel {

// The orbit's dots on a circle of `radius` around the centre, turned by t.
QList<QPointF> tournamentOrbitDots(QSizeF size, double t, int count);

// A usable drawing box of `item`, or an empty one.
QSizeF tournamentPainterSize(const QQuickItem& item);

class TournamentDuelPatternPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // The frames it asked for; the tests read them.
    Q_PROPERTY(int repaintRequests READ repaintRequests NOTIFY repaintRequested)

public:
    int repaintRequests() const { return repaints_; }
signals:
    void repaintRequested();

private:
    void requestRepaint() {
        ++repaints_;
        update();
        emit repaintRequested();
    }
    int repaints_ = 0;

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The card's corner radius: the pattern keeps inside its rounded corners,
    // which the card's own clip (its bounding box) does not.
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    explicit TournamentDuelPatternPainter(QQuickItem* parent = nullptr) : ShownPainter(parent) { setAntialiasing(true); }
    QColor color() const { return color_; }
    void setColor(const QColor& c);
    double radius() const { return radius_; }
    void setRadius(double r);
    void paint(QPainter* painter) override;

signals:
    void colorChanged();
    void radiusChanged();

private:
    QColor color_;
    double radius_ = 0;
};

class TournamentShareStripePainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // The frames it asked for; the tests read them.
    Q_PROPERTY(int repaintRequests READ repaintRequests NOTIFY repaintRequested)

public:
    int repaintRequests() const { return repaints_; }
signals:
    void repaintRequested();

private:
    void requestRepaint() {
        ++repaints_;
        update();
        emit repaintRequested();
    }
    int repaints_ = 0;

    Q_PROPERTY(double stripeOpacity READ stripeOpacity WRITE setStripeOpacity NOTIFY stripeOpacityChanged)

public:
    explicit TournamentShareStripePainter(QQuickItem* parent = nullptr) : ShownPainter(parent) { setAntialiasing(true); }
    double stripeOpacity() const { return opacity_; }
    void setStripeOpacity(double v);
    void paint(QPainter* painter) override;

signals:
    void stripeOpacityChanged();

private:
    double opacity_ = 0.12;
};

class TournamentVersusOrbitPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // The frames it asked for; the tests read them.
    Q_PROPERTY(int repaintRequests READ repaintRequests NOTIFY repaintRequested)

public:
    int repaintRequests() const { return repaints_; }
signals:
    void repaintRequested();

private:
    void requestRepaint() {
        ++repaints_;
        update();
        emit repaintRequested();
    }
    int repaints_ = 0;

    Q_PROPERTY(double t READ t WRITE setT NOTIFY inputsChanged)
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor thirdColor READ thirdColor WRITE setThirdColor NOTIFY inputsChanged)
    Q_PROPERTY(bool animateAlways READ animateAlways WRITE setAnimateAlways NOTIFY inputsChanged)
    Q_PROPERTY(bool pending READ pending WRITE setPending NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)

public:
    explicit TournamentVersusOrbitPainter(QQuickItem* parent = nullptr) : ShownPainter(parent) { setAntialiasing(true); }
    double t() const { return t_; }
    void setT(double v);
    QColor firstColor() const { return first_; }
    void setFirstColor(const QColor& c);
    QColor secondColor() const { return second_; }
    void setSecondColor(const QColor& c);
    QColor thirdColor() const { return third_; }
    void setThirdColor(const QColor& c);
    bool animateAlways() const { return animateAlways_; }
    void setAnimateAlways(bool v);
    bool pending() const { return pending_; }
    void setPending(bool v);
    bool dark() const { return dark_; }
    void setDark(bool v);
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    double t_ = 0.12;
    QColor first_, second_, third_;
    bool animateAlways_ = false;
    bool pending_ = false;
    bool dark_ = false;
};

class TournamentVersusSheenPainter : public quorvinel::ShownPainter {
    Q_OBJECT
    QML_ELEMENT
    // The frames it asked for; the tests read them.
    Q_PROPERTY(int repaintRequests READ repaintRequests NOTIFY repaintRequested)

public:
    int repaintRequests() const { return repaints_; }
signals:
    void repaintRequested();

private:
    void requestRepaint() {
        ++repaints_;
        update();
        emit repaintRequested();
    }
    int repaints_ = 0;

    Q_PROPERTY(double t READ t WRITE setT NOTIFY inputsChanged)
    Q_PROPERTY(QColor firstColor READ firstColor WRITE setFirstColor NOTIFY inputsChanged)
    Q_PROPERTY(QColor secondColor READ secondColor WRITE setSecondColor NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)

public:
    explicit TournamentVersusSheenPainter(QQuickItem* parent = nullptr) : ShownPainter(parent) { setAntialiasing(true); }
    double t() const { return t_; }
    void setT(double v);
    QColor firstColor() const { return first_; }
    void setFirstColor(const QColor& c);
    QColor secondColor() const { return second_; }
    void setSecondColor(const QColor& c);
    bool dark() const { return dark_; }
    void setDark(bool v);
    void paint(QPainter* painter) override;

signals:
    void inputsChanged();

private:
    double t_ = 0.12;
    QColor first_, second_;
    bool dark_ = false;
};

}  // namespace quorvinel
