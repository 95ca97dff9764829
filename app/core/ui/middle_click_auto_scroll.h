#pragma once

// Middle-button autoscroll: pressing the middle button over a scroll view
// and moving away from the press point scrolls it continuously, faster the
// farther the pointer is. Each scroll view carries a MiddleClickAutoScroll
// region over its viewport; the process-wide AutoScrollCoordinator picks the
// region that scrolls and hands over to an outer one at an end.
//
// The app's own scroll views carry their region; a plain Qt Quick scroll
// view (Flickable, ListView, GridView, the Flickable of a ScrollView) gets
// one when a middle press first lands on it. The coordinator reads the
// pointer at the window, before the items do, so a region takes no event
// from the views and their contents: every press, drag and wheel, the middle
// button's included, still reaches them.

#include "core/async/clock.h"

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>

#include <chrono>
#include <optional>

namespace quorvinel {

namespace autoscroll {
inline constexpr double kStartDistance = 7;   // movement before scrolling starts
inline constexpr double kDeadZone = 12;       // around the press point
inline constexpr double kMaxSpeed = 2400;     // logical pixels per second
inline constexpr double kMinStep = 0.01;      // smallest step applied
inline constexpr double kMinFrame = 1.0 / 240, kMaxFrame = 0.05;

// 14 g + 0.12 g² for the distance g beyond the dead zone, in 0..2400; 0 in
// the dead zone. `offset` is the signed distance from the press point.
double speedFor(double offset);
// The frame time used for a tick, in seconds: 1/240..0.05.
double clampFrameTime(double seconds);
// The scroll step of one tick: sign(offset) × speed × dt, reversed for the
// up and left directions.
double stepFor(double offset, double seconds, bool reversed);
}  // namespace autoscroll

class MiddleClickAutoScroll;

// The scroll views (Flickables) under `scenePos` in `window`, outermost
// first; clipped subtrees the point lies outside of are left out.
QList<QQuickItem*> scrollViewsUnder(QQuickWindow* window, QPointF scenePos);

class AutoScrollCoordinator : public QObject {
    Q_OBJECT
public:
    static AutoScrollCoordinator& instance();

    MiddleClickAutoScroll* activeRegion() const { return active_; }
    // A middle press at `scenePos` in `window`: every region there takes part.
    void pointerDown(QQuickWindow* window, QPointF scenePos);
    void pointerMove(QPointF scenePos, bool middleHeld);
    void pointerUp();
    // Ends the autoscroll when `region` is the active one.
    void stopIfActive(MiddleClickAutoScroll* region);
    // Hands the scrolling on from the active region to the next candidate
    // on its axis that can move by `offset`; whether it did.
    bool handOver(MiddleClickAutoScroll* from, double offset);
    void stop();

    // Regions built and not yet destroyed (in creation order).
    void add(MiddleClickAutoScroll* region);
    void remove(MiddleClickAutoScroll* region);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AutoScrollCoordinator();
    QList<MiddleClickAutoScroll*> candidates() const;
    // Gives each scroll view under `scenePos` without a region one.
    void attachRegionsAt(QQuickWindow* window, QPointF scenePos);

    QList<MiddleClickAutoScroll*> all_;
    QList<QPointer<MiddleClickAutoScroll>> registered_;
    QPointer<MiddleClickAutoScroll> active_;
    bool tracking_ = false;
    QPointF start_, current_;
    std::optional<QPointF> lastEvent_;
};

// The region over one scroll view. QML:
//   MiddleClickAutoScroll { parent: list; anchors.fill: parent; flickable: list }
class MiddleClickAutoScroll : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY axisChanged)
    // The up or left direction: a positive step scrolls towards smaller offsets.
    Q_PROPERTY(bool reversed READ reversed WRITE setReversed NOTIFY axisChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(QPointF origin READ origin NOTIFY activeChanged)

public:
    explicit MiddleClickAutoScroll(QQuickItem* parent = nullptr);
    ~MiddleClickAutoScroll() override;

    QQuickItem* flickable() const { return flickable_; }
    void setFlickable(QQuickItem* flickable);
    bool vertical() const { return vertical_; }
    void setVertical(bool vertical);
    bool reversed() const { return reversed_; }
    void setReversed(bool reversed);
    bool isActive() const { return active_; }
    QPointF origin() const { return origin_; }

    // The scroll position along the axis and its extents; none when there
    // is no flickable or it has no laid-out size yet.
    struct Position {
        double pixels, minimum, maximum;
    };
    std::optional<Position> position() const;
    bool isShown() const;
    // Both extents known and more than 0.5 apart.
    bool canScroll() const;
    // Whether a signed move along the axis (reversed for up and left) still
    // has room.
    bool canMove(double delta) const;
    int depth() const;
    // Whether `scenePos` lies inside the region and inside every clipping
    // item around it.
    bool isUnder(QPointF scenePos) const;

    // A region made for a plain scroll view, with its indicator; its axis
    // and direction follow the view's (see followFlickableAxis).
    static MiddleClickAutoScroll* attachTo(QQuickItem* flickable);
    bool isAttached() const { return attached_; }
    // The axis and direction of the view, as the app's own views bind them.
    void followFlickableAxis();

    void activate(QPointF sceneStart, QPointF sceneCurrent);
    void setCurrent(QPointF sceneCurrent) { current_ = sceneCurrent; }
    void deactivate();
    // One frame of the autoscroll at the clock's time now.
    void tick();

signals:
    void flickableChanged();
    void axisChanged();
    void activeChanged();

private:
    bool jumpTo(double pixels);

    QPointer<QQuickItem> flickable_;
    bool vertical_ = true;
    bool reversed_ = false;
    bool active_ = false;
    bool hasPointer_ = false;
    bool attached_ = false;
    QPointF origin_;   // in the region's coordinates
    QPointF current_;  // in scene coordinates
    std::optional<std::chrono::steady_clock::time_point> lastTick_;
    PeriodicTimer ticker_;
};

}  // namespace quorvinel
