#include "core/ui/middle_click_auto_scroll.h"

#include <QCursor>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace quorvinel {

namespace autoscroll {

double speedFor(double offset) {
    const double g = std::abs(offset) - kDeadZone;
    if (!(g > 0)) return 0;
    return std::clamp(14 * g + 0.12 * g * g, 0.0, kMaxSpeed);
}

double clampFrameTime(double seconds) {
    if (!std::isfinite(seconds)) return kMaxFrame;
    return std::clamp(seconds, kMinFrame, kMaxFrame);
}

double stepFor(double offset, double seconds, bool reversed) {
    const double step = (offset < 0 ? -1.0 : 1.0) * speedFor(offset) * clampFrameTime(seconds);
    return reversed ? -step : step;
}

}  // namespace autoscroll

namespace {
constexpr std::chrono::milliseconds kFrame{16};
}

// ---------------------------------------------------------------------------

AutoScrollCoordinator& AutoScrollCoordinator::instance() {
    // Never destroyed: regions may unregister until exit.
    static AutoScrollCoordinator* const object = new AutoScrollCoordinator;
    return *object;
}

void AutoScrollCoordinator::add(MiddleClickAutoScroll* region) {
    if (!all_.contains(region)) all_ << region;
}

void AutoScrollCoordinator::remove(MiddleClickAutoScroll* region) {
    if (active_ == region) stop();
    all_.removeAll(region);
    registered_.removeIf([region](const QPointer<MiddleClickAutoScroll>& r) { return !r || r == region; });
}

QList<MiddleClickAutoScroll*> AutoScrollCoordinator::candidates() const {
    QList<MiddleClickAutoScroll*> out;
    for (const QPointer<MiddleClickAutoScroll>& region : registered_)
        if (region && region->isShown() && region->canScroll()) out << region.data();
    // Deepest in the view tree first; ties keep their order.
    std::stable_sort(out.begin(), out.end(),
                     [](MiddleClickAutoScroll* a, MiddleClickAutoScroll* b) { return a->depth() > b->depth(); });
    return out;
}

void AutoScrollCoordinator::pointerDown(MiddleClickAutoScroll*, QPointF scenePos) {
    // A new press starts over, also while an autoscroll runs.
    if (tracking_) stop();
    tracking_ = true;
    start_ = current_ = scenePos;
    lastEvent_.reset();
    // Every region under the pointer takes part, inner and outer alike.
    for (MiddleClickAutoScroll* region : std::as_const(all_)) {
        if (!region->isShown() || !region->canScroll()) continue;
        if (!region->contains(region->mapFromScene(scenePos))) continue;
        registered_ << QPointer<MiddleClickAutoScroll>(region);
    }
}

void AutoScrollCoordinator::pointerMove(QPointF scenePos, bool middleHeld) {
    if (!tracking_) return;
    if (!middleHeld) {
        stop();
        return;
    }
    if (lastEvent_ && *lastEvent_ == scenePos) return;
    lastEvent_ = scenePos;
    current_ = scenePos;
    if (active_) {
        active_->setCurrent(scenePos);
        return;
    }
    const QPointF delta = current_ - start_;
    if (std::max(std::abs(delta.x()), std::abs(delta.y())) < autoscroll::kStartDistance) return;
    const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    const double along = vertical ? delta.y() : delta.x();
    const QList<MiddleClickAutoScroll*> regions = candidates();
    MiddleClickAutoScroll* chosen = nullptr;
    for (MiddleClickAutoScroll* region : regions)
        if (region->vertical() == vertical && region->canMove(along)) {
            chosen = region;
            break;
        }
    if (!chosen)
        for (MiddleClickAutoScroll* region : regions)
            if (region->vertical() == vertical) {
                chosen = region;
                break;
            }
    if (!chosen && !regions.isEmpty()) chosen = regions.front();
    if (!chosen || !chosen->isShown()) return;
    active_ = chosen;
    chosen->activate(start_, current_);
}

void AutoScrollCoordinator::pointerUp() {
    if (tracking_) stop();
}

void AutoScrollCoordinator::stopIfActive(MiddleClickAutoScroll* region) {
    if (region && active_ == region) stop();
}

bool AutoScrollCoordinator::handOver(MiddleClickAutoScroll* from, double offset) {
    if (!from || active_ != from) return false;
    const QList<MiddleClickAutoScroll*> regions = candidates();
    const qsizetype at = regions.indexOf(from);
    for (qsizetype i = at + 1; i < regions.size(); ++i) {
        MiddleClickAutoScroll* next = regions[i];
        if (next->vertical() != from->vertical() || !next->canMove(offset)) continue;
        from->deactivate();
        active_ = next;
        next->activate(start_, current_);
        return true;
    }
    return false;
}

void AutoScrollCoordinator::stop() {
    QPointer<MiddleClickAutoScroll> was = active_;
    active_ = nullptr;
    tracking_ = false;
    registered_.clear();
    lastEvent_.reset();
    if (was) was->deactivate();
}

// ---------------------------------------------------------------------------

MiddleClickAutoScroll::MiddleClickAutoScroll(QQuickItem* parent) : QQuickItem(parent) {
    // Only the middle button: presses, drags and wheels of every other kind
    // reach the scroll view below.
    setAcceptedMouseButtons(Qt::MiddleButton);
    AutoScrollCoordinator::instance().add(this);
}

MiddleClickAutoScroll::~MiddleClickAutoScroll() {
    ticker_.stop();
    AutoScrollCoordinator::instance().remove(this);
}

void MiddleClickAutoScroll::setFlickable(QQuickItem* flickable) {
    if (flickable_ == flickable) return;
    flickable_ = flickable;
    emit flickableChanged();
}

void MiddleClickAutoScroll::setVertical(bool vertical) {
    if (vertical_ == vertical) return;
    vertical_ = vertical;
    emit axisChanged();
}

void MiddleClickAutoScroll::setReversed(bool reversed) {
    if (reversed_ == reversed) return;
    reversed_ = reversed;
    emit axisChanged();
}

std::optional<MiddleClickAutoScroll::Position> MiddleClickAutoScroll::position() const {
    if (!flickable_) return std::nullopt;
    const auto number = [this](const char* name) { return flickable_->property(name).toDouble(); };
    const double viewport = vertical_ ? flickable_->height() : flickable_->width();
    if (!(viewport > 0)) return std::nullopt;
    const double origin = number(vertical_ ? "originY" : "originX");
    const double content = number(vertical_ ? "contentHeight" : "contentWidth");
    const double before = number(vertical_ ? "topMargin" : "leftMargin");
    const double after = number(vertical_ ? "bottomMargin" : "rightMargin");
    const double pixels = number(vertical_ ? "contentY" : "contentX");
    const double minimum = origin - before;
    const double maximum = std::max(minimum, origin + content + after - viewport);
    if (!std::isfinite(pixels) || !std::isfinite(minimum) || !std::isfinite(maximum)) return std::nullopt;
    return Position{pixels, minimum, maximum};
}

bool MiddleClickAutoScroll::isShown() const { return window() && isVisible() && flickable_ && flickable_->isVisible(); }

bool MiddleClickAutoScroll::canScroll() const {
    const auto at = position();
    return at && at->maximum - at->minimum > 0.5;
}

bool MiddleClickAutoScroll::canMove(double delta) const {
    const auto at = position();
    if (!at) return false;
    const double d = reversed_ ? -delta : delta;
    if (d > 0) return at->pixels < at->maximum - 0.5;
    if (d < 0) return at->pixels > at->minimum + 0.5;
    return false;
}

int MiddleClickAutoScroll::depth() const {
    int depth = 0;
    for (const QQuickItem* at = parentItem(); at; at = at->parentItem()) ++depth;
    return depth;
}

void MiddleClickAutoScroll::activate(QPointF sceneStart, QPointF sceneCurrent) {
    if (!isShown()) return;
    hasPointer_ = true;
    origin_ = mapFromScene(sceneStart);
    current_ = sceneCurrent;
    lastTick_.reset();
    if (!ticker_.isActive()) ticker_.start(kFrame, [this] { tick(); });
    if (!active_) {
        active_ = true;
        setCursor(Qt::SizeAllCursor);
        emit activeChanged();
    }
}

void MiddleClickAutoScroll::deactivate() {
    hasPointer_ = false;
    lastTick_.reset();
    ticker_.stop();
    if (active_) {
        active_ = false;
        unsetCursor();
        emit activeChanged();
    }
}

bool MiddleClickAutoScroll::jumpTo(double pixels) {
    return flickable_ && flickable_->setProperty(vertical_ ? "contentY" : "contentX", pixels);
}

void MiddleClickAutoScroll::tick() {
    if (!active_ || !hasPointer_ || !isShown()) return;
    const auto now = clock::steadyNow();
    if (!lastTick_) {
        lastTick_ = now;
        return;
    }
    const double dt = autoscroll::clampFrameTime(std::chrono::duration<double>(now - *lastTick_).count());
    lastTick_ = now;
    const QPointF local = mapFromScene(current_);
    const double offset = vertical_ ? local.y() - origin_.y() : local.x() - origin_.x();
    if (std::abs(offset) - autoscroll::kDeadZone <= 0) return;
    const double step = autoscroll::stepFor(offset, dt, reversed_);
    const auto at = position();
    if (!at) {
        AutoScrollCoordinator::instance().stopIfActive(this);
        return;
    }
    const double target = std::clamp(at->pixels + step, at->minimum, at->maximum);
    if (std::abs(target - at->pixels) >= autoscroll::kMinStep) {
        if (!jumpTo(target)) AutoScrollCoordinator::instance().stopIfActive(this);
        return;
    }
    AutoScrollCoordinator::instance().handOver(this, offset);
}

void MiddleClickAutoScroll::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton) {
        event->ignore();
        return;
    }
    event->accept();
    AutoScrollCoordinator::instance().pointerDown(this, event->scenePosition());
}

void MiddleClickAutoScroll::mouseMoveEvent(QMouseEvent* event) {
    AutoScrollCoordinator::instance().pointerMove(event->scenePosition(), event->buttons() & Qt::MiddleButton);
}

void MiddleClickAutoScroll::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) AutoScrollCoordinator::instance().pointerUp();
}

void MiddleClickAutoScroll::mouseUngrabEvent() { AutoScrollCoordinator::instance().pointerUp(); }

}  // namespace quorvinel

#include "moc_middle_click_auto_scroll.cpp"
