#include "core/ui/middle_click_auto_scroll.h"

#include "core/ui/scroll_bar_attacher.h"

#include <QCoreApplication>
#include <QCursor>
#include <QHash>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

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

// The coordinator watches the windows from the application's start on: a
// plain scroll view's first middle press may come before any region exists.
// The scroll bars' attacher watches them the same way.
void startAutoScrollCoordinator() {
    (void)AutoScrollCoordinator::instance();
    (void)ScrollBarAttacher::instance();
}
}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startAutoScrollCoordinator)

// ---------------------------------------------------------------------------

AutoScrollCoordinator& AutoScrollCoordinator::instance() {
    // Never destroyed: regions may unregister until exit.
    static AutoScrollCoordinator* const object = new AutoScrollCoordinator;
    return *object;
}

AutoScrollCoordinator::AutoScrollCoordinator() {
    // The pointer is read where it reaches a window, ahead of the items.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool AutoScrollCoordinator::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->source() != Qt::MouseEventNotSynthesized) return false;
    const QPointF at = mouse->scenePosition();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::MiddleButton) return false;
        attachRegionsAt(window, at);
        pointerDown(window, at);
    } else if (type == QEvent::MouseMove) {
        pointerMove(at, mouse->buttons() & Qt::MiddleButton);
    } else if (mouse->button() == Qt::MiddleButton) {
        pointerUp();
    }
    // Never taken: the items get the event as if no autoscroll were there.
    return false;
}

namespace {

bool isScrollView(const QQuickItem* item) { return item->inherits("QQuickFlickable"); }

void scrollViewsAt(QQuickItem* item, QPointF scenePos, QList<QQuickItem*>& out) {
    if (!item->isVisible()) return;
    const bool inside = item->contains(item->mapFromScene(scenePos));
    if (item->clip() && !inside) return;
    if (inside && isScrollView(item)) out << item;
    for (QQuickItem* child : item->childItems()) scrollViewsAt(child, scenePos, out);
}

}  // namespace

QList<QQuickItem*> scrollViewsUnder(QQuickWindow* window, QPointF scenePos) {
    QList<QQuickItem*> views;
    if (window) scrollViewsAt(window->contentItem(), scenePos, views);
    return views;
}

void AutoScrollCoordinator::attachRegionsAt(QQuickWindow* window, QPointF scenePos) {
    const QList<QQuickItem*> views = scrollViewsUnder(window, scenePos);
    for (QQuickItem* view : std::as_const(views)) {
        // A view that refuses to be dragged is moved by its own controls only.
        if (!view->property("interactive").toBool()) continue;
        const auto has = std::find_if(all_.cbegin(), all_.cend(),
                                      [view](const MiddleClickAutoScroll* r) { return r->flickable() == view; });
        if (has == all_.cend()) MiddleClickAutoScroll::attachTo(view);
        else if ((*has)->isAttached()) (*has)->followFlickableAxis();
    }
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

void AutoScrollCoordinator::pointerDown(QQuickWindow* window, QPointF scenePos) {
    // A new press starts over, also while an autoscroll runs.
    if (tracking_) stop();
    tracking_ = true;
    start_ = current_ = scenePos;
    lastEvent_.reset();
    // Every region under the pointer takes part, inner and outer alike.
    for (MiddleClickAutoScroll* region : std::as_const(all_)) {
        if (region->window() != window || !region->isShown() || !region->canScroll()) continue;
        if (!region->isUnder(scenePos)) continue;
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
    // No button: the coordinator watches the window, and the views below
    // keep every event.
    setAcceptedMouseButtons(Qt::NoButton);
    AutoScrollCoordinator::instance().add(this);
}

namespace {

// The indicator of the regions made here, one component per engine.
QQmlComponent* indicatorComponent(QQmlEngine* engine) {
    static QHash<QQmlEngine*, QPointer<QQmlComponent>> components;
    QPointer<QQmlComponent>& component = components[engine];
    if (!component) {
        component = new QQmlComponent(engine, engine);
        component->setData("import Quorvinel.Core.Ui\nAutoScrollIndicator {}\n",
                           QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AttachedAutoScrollIndicator.qml")));
    }
    return component;
}

}  // namespace

MiddleClickAutoScroll* MiddleClickAutoScroll::attachTo(QQuickItem* flickable) {
    auto* region = new MiddleClickAutoScroll(flickable);
    region->attached_ = true;
    region->setObjectName(QStringLiteral("middleClickAutoScroll"));
    region->setZ(1000);
    region->setFlickable(flickable);
    region->setSize(flickable->size());
    connect(flickable, &QQuickItem::widthChanged, region, [region, flickable] { region->setWidth(flickable->width()); });
    connect(flickable, &QQuickItem::heightChanged, region,
            [region, flickable] { region->setHeight(flickable->height()); });
    region->followFlickableAxis();
    if (QQmlEngine* engine = qmlEngine(flickable)) {
        QQmlComponent* component = indicatorComponent(engine);
        QQmlContext* context = QQmlEngine::contextForObject(flickable);
        QObject* made = component->isReady()
                            ? component->createWithInitialProperties(
                                  {{QStringLiteral("region"), QVariant::fromValue(region)}},
                                  context ? context : engine->rootContext())
                            : nullptr;
        if (auto* indicator = qobject_cast<QQuickItem*>(made)) {
            indicator->setParent(region);
            indicator->setParentItem(region);
        } else {
            delete made;
        }
    }
    return region;
}

void MiddleClickAutoScroll::followFlickableAxis() {
    if (!flickable_) return;
    // Qt Quick's content positions are the picture's, whatever the layout
    // direction (a bottom-up list grows into negative positions): no view
    // here needs the step reversed.
    setReversed(false);
    if (flickable_->inherits("QQuickListView")) {
        setVertical(flickable_->property("orientation").toInt() == 2);  // ListView.Vertical
    } else if (flickable_->inherits("QQuickGridView")) {
        setVertical(flickable_->property("flow").toInt() == 0);  // GridView.FlowLeftToRight scrolls down
    } else {
        setVertical(flickable_->property("contentHeight").toDouble() > flickable_->height() ||
                    flickable_->property("contentWidth").toDouble() <= flickable_->width());
    }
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

bool MiddleClickAutoScroll::isUnder(QPointF scenePos) const {
    if (!contains(mapFromScene(scenePos))) return false;
    for (const QQuickItem* at = parentItem(); at; at = at->parentItem())
        if (at->clip() && !at->contains(at->mapFromScene(scenePos))) return false;
    return true;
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

}  // namespace quorvinel

#include "moc_middle_click_auto_scroll.cpp"
