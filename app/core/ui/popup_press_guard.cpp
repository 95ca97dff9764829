#include "core/ui/popup_press_guard.h"

#include "core/ui/popup_keys.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QPointerEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {
namespace {

// The shown popup item under `scenePoint`, topmost first. The overlay
// that holds the popups is a child of the window's content item.
QQuickItem* popupAt(QQuickWindow* window, QPointF scenePoint) {
    QQuickItem* content = window->contentItem();
    if (!content) return nullptr;
    for (QQuickItem* layer : content->childItems()) {
        if (qstrcmp(layer->metaObject()->className(), "QQuickOverlay") != 0 || !layer->isVisible()) continue;
        QList<QQuickItem*> items = layer->childItems();
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            QQuickItem* item = *it;
            if (isPopupItem(item) && item->isVisible() && item->contains(item->mapFromScene(scenePoint)))
                return item;
        }
    }
    return nullptr;
}

// The item a pointer handler belongs to (its `parent` property).
QQuickItem* handlerItem(QObject* handler) { return handler->property("parent").value<QQuickItem*>(); }

bool isPressEvent(const QEvent* event) {
    return event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin;
}

}  // namespace

void PopupPressGuard::install() {
    static PopupPressGuard* guard = nullptr;
    if (guard || !qGuiApp) return;
    guard = new PopupPressGuard(qGuiApp);
    qGuiApp->installEventFilter(guard);
}

bool PopupPressGuard::eventFilter(QObject* watched, QEvent* event) {
    if (delivering_ || !isPressEvent(event) || !watched->isWindowType()) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    auto* press = static_cast<QPointerEvent*>(event);
    // Found before the press is delivered: a popup may close on it.
    QHash<int, QPointer<QQuickItem>> popups;
    for (const QEventPoint& point : press->points()) {
        if (QQuickItem* popup = popupAt(window, point.scenePosition())) popups.insert(point.id(), popup);
    }
    if (popups.isEmpty()) return false;

    QPointer<QQuickWindow> alive(window);
    // Delivered as usual, the window's own filters included.
    delivering_ = true;
    QCoreApplication::sendEvent(window, press);
    delivering_ = false;
    if (!alive) return true;
    for (const QEventPoint& point : press->points()) {
        QQuickItem* popup = popups.value(point.id());
        if (!popup) continue;
        for (const QPointer<QObject>& grabber : press->passiveGrabbers(point)) {
            if (!grabber) continue;
            QQuickItem* item = handlerItem(grabber);
            if (!item || item == popup || popup->isAncestorOf(item)) continue;
            press->removePassiveGrabber(point, grabber);
            // Off and on again: a handler that saw the press lets it go.
            grabber->setProperty("enabled", false);
            grabber->setProperty("enabled", true);
        }
        // The release then goes to the popup and its own watchers only, not
        // to every handler under the point.
        if (!press->exclusiveGrabber(point) && popup->isVisible()) press->setExclusiveGrabber(point, popup);
    }
    return true;
}

}  // namespace quorvinel

#include "moc_popup_press_guard.cpp"
