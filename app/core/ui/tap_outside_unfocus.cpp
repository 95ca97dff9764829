#include "core/ui/tap_outside_unfocus.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QWindow>

namespace quorvinel {
namespace {

bool isEditableField(const QQuickItem* item) {
    if (!item->inherits("QQuickTextInput") && !item->inherits("QQuickTextEdit")) return false;
    return !item->property("readOnly").toBool();
}

bool containsField(const QQuickItem* item) {
    for (const QQuickItem* child : item->childItems())
        if (isEditableField(child) || containsField(child)) return true;
    return false;
}

// A scroll view or a container pane holds the press only for a drag or to
// keep it from the items below: a tap on it is a tap on nothing.
bool takesNoTap(const QQuickItem* item) {
    return item->inherits("QQuickFlickable") || item->inherits("QQuickPane");
}

// Whether a control took the press: its item or handler holds it, or a tap
// handler listens to it.
bool takenByControl(const QQuickItem* area, QObject* grabber, const QList<QPointer<QObject>>& passive) {
    for (const QPointer<QObject>& listener : passive)
        if (listener && listener->inherits("QQuickTapHandler")) return true;
    if (!grabber) return false;
    const auto* item = qobject_cast<const QQuickItem*>(grabber);
    return !(item && takesNoTap(item) && area->isAncestorOf(item));
}

}  // namespace

bool isTextFieldFocus(const QObject* focus) {
    if (!focus) return false;
    const auto* item = qobject_cast<const QQuickItem*>(focus);
    if (!item) return true;  // no place in the view tree
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (isEditableField(at)) return true;
    // The window's root holds every field; it is no field's focus.
    if (item->window() && item == item->window()->contentItem()) return false;
    return containsField(item);
}

bool unfocusTextField() {
    QObject* focus = QGuiApplication::focusObject();
    // A window without a focused item answers itself: there is no focus.
    if (!focus || qobject_cast<QWindow*>(focus)) return false;
    if (!isTextFieldFocus(focus)) return false;
    auto* item = qobject_cast<QQuickItem*>(focus);
    if (!item) {
        if (QWindow* window = QGuiApplication::focusWindow())
            if (auto* quick = qobject_cast<QQuickWindow*>(window)) quick->contentItem()->forceActiveFocus();
        return true;
    }
    QQuickWindow* window = item->window();
    item->setFocus(false);
    if (item->hasActiveFocus() && window) window->contentItem()->forceActiveFocus();
    return true;
}

void TapOutsideUnfocusWatcher::setArea(QQuickItem* area) {
    if (area_ == area) return;
    if (area_) QObject::disconnect(windowConnection_);
    area_ = area;
    watch(area ? area->window() : nullptr);
    if (area) windowConnection_ = connect(area, &QQuickItem::windowChanged, this, &TapOutsideUnfocusWatcher::watch);
    emit areaChanged();
}

void TapOutsideUnfocusWatcher::setUnfocuses(bool on) {
    if (unfocuses_ == on) return;
    unfocuses_ = on;
    emit unfocusesChanged();
}

void TapOutsideUnfocusWatcher::watch(QQuickWindow* window) {
    if (window_ == window) return;
    if (window_) window_->removeEventFilter(this);
    window_ = window;
    pressAt_.reset();
    if (window) window->installEventFilter(this);
}

bool TapOutsideUnfocusWatcher::inArea(QPointF scenePos) const {
    return area_ && area_->isVisible() && area_->contains(area_->mapFromScene(scenePos));
}

bool TapOutsideUnfocusWatcher::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events only: a window's last events come while ~QWindow runs,
    // when comparing it with window_ would cast it to what it no longer is.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
    if (watched != window_ || !area_) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && inArea(press->scenePosition())) pressAt_ = press->scenePosition();
        else pressAt_.reset();
    } else if (event->type() == QEvent::MouseButtonRelease && pressAt_) {
        // Read before delivery: the press's grabbers still hold the point.
        auto* release = static_cast<QMouseEvent*>(event);
        const QPointF from = *pressAt_;
        pressAt_.reset();
        if (release->button() != Qt::LeftButton || release->points().isEmpty()) return false;
        const QEventPoint& point = release->points().constFirst();
        const bool tap = QLineF(from, release->scenePosition()).length() <= QGuiApplication::styleHints()->startDragDistance();
        if (tap && inArea(release->scenePosition()) &&
            !takenByControl(area_, release->exclusiveGrabber(point), release->passiveGrabbers(point))) {
            if (unfocuses_) unfocusTextField();
            emit tapped();
        }
    }
    return false;
}

}  // namespace quorvinel

#include "moc_tap_outside_unfocus.cpp"
