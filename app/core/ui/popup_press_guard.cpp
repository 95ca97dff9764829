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

bool isReleaseEvent(const QEvent* event) {
    return event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::TouchEnd;
}

// The window's popup layer, when it shows any popup.
QQuickItem* shownOverlay(QQuickWindow* window) {
    QQuickItem* content = window->contentItem();
    if (!content) return nullptr;
    for (QQuickItem* layer : content->childItems()) {
        if (qstrcmp(layer->metaObject()->className(), "QQuickOverlay") == 0 && layer->isVisible()) return layer;
    }
    return nullptr;
}

// Popup.closePolicy's flags.
constexpr int kCloseOnPressOutside = 0x1;
constexpr int kCloseOnPressOutsideParent = 0x2;

struct OutsidePress {
    QList<QPointer<QObject>> toClose;  // the menus and lists the press closes
    bool modalShown = false;           // a modal popup stands over the page
};

// What a press at `scenePoint`, on no popup, meets in the popup layer: the
// shown menus and lists (their item's QObject parent is the popup) that
// close on it, topmost first down to the first modal popup, and whether a
// modal one is shown.
OutsidePress outsidePress(QQuickItem* overlay, QPointF scenePoint) {
    OutsidePress found;
    const QList<QQuickItem*> items = overlay->childItems();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QQuickItem* item = *it;
        QObject* popup = isPopupItem(item) && item->isVisible() ? item->parent() : nullptr;
        if (!popup) continue;
        if (popup->property("modal").toBool()) {
            found.modalShown = true;
            break;
        }
        // Menus and lists only: a page's own floating panels (a notice, an
        // ad's controls) leave the clicks beside them to the page.
        const auto* parent = popup->property("parent").value<QQuickItem*>();
        if (!popup->inherits("QQuickMenu") && !(parent && parent->inherits("QQuickComboBox"))) continue;
        const int policy = popup->property("closePolicy").toInt();
        const bool outsideParent = !parent || !parent->contains(parent->mapFromScene(scenePoint));
        if ((policy & kCloseOnPressOutside) || ((policy & kCloseOnPressOutsideParent) && outsideParent))
            found.toClose << popup;
    }
    return found;
}

// Switches off, and returns, the press-taking pointer handlers of the items
// under `scenePoint` outside `keep` (hover and wheel handlers go on). Taking
// a handler's watch away after the press is not enough: Qt 6.4 leaves a
// TapHandler `pressed` when its passive grab is removed, it grabs no later
// press, and the release of a later click anywhere on it then counts as its
// tap (the second card ticked in a sheet opened the card under the sheet).
QList<QPointer<QObject>> pauseHandlersOutside(QQuickItem* item, const QQuickItem* keep, QPointF scenePoint) {
    QList<QPointer<QObject>> paused;
    if (!item || item == keep || !item->isVisible()) return paused;
    const bool under = item->contains(item->mapFromScene(scenePoint));
    if (item->clip() && !under) return paused;
    if (under) {
        for (QObject* child : item->children()) {
            if (!child->inherits("QQuickPointerHandler") || child->inherits("QQuickHoverHandler") ||
                child->inherits("QQuickWheelHandler") || !child->property("enabled").toBool())
                continue;
            child->setProperty("enabled", false);
            paused << child;
        }
    }
    for (QQuickItem* child : item->childItems()) paused << pauseHandlersOutside(child, keep, scenePoint);
    return paused;
}

void resume(const QList<QPointer<QObject>>& handlers) {
    for (const QPointer<QObject>& handler : handlers) {
        if (handler) handler->setProperty("enabled", true);
    }
}

}  // namespace

void PopupPressGuard::install() {
    static PopupPressGuard* guard = nullptr;
    if (guard || !qGuiApp) return;
    guard = new PopupPressGuard(qGuiApp);
    qGuiApp->installEventFilter(guard);
}

bool PopupPressGuard::eventFilter(QObject* watched, QEvent* event) {
    if (delivering_ || !watched->isWindowType()) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    if (!swallowed_.isEmpty() && event->type() == QEvent::MouseMove && swallowed_.contains(window))
        return true;
    if (isReleaseEvent(event) && swallowed_.remove(window)) return true;
    if (!isPressEvent(event)) return false;
    auto* press = static_cast<QPointerEvent*>(event);
    // Found before the press is delivered: a popup may close on it.
    QHash<int, QPointer<QQuickItem>> popups;
    for (const QEventPoint& point : press->points()) {
        if (QQuickItem* popup = popupAt(window, point.scenePosition())) popups.insert(point.id(), popup);
    }
    if (popups.isEmpty()) return outsideAnyPopup(window, press);

    if (!deliverKeptTo(window, press, [&](const QEventPoint& point) { return popups.value(point.id()).data(); }))
        return true;
    for (const QEventPoint& point : press->points()) {
        QQuickItem* popup = popups.value(point.id());
        if (!popup) continue;
        // The release then goes to the popup and its own watchers only, not
        // to every handler under the point.
        if (!press->exclusiveGrabber(point) && popup->isVisible()) press->setExclusiveGrabber(point, popup);
    }
    return true;
}

// A press on no popup while menus or lists that close on it are shown
// closes them and reaches nothing under them, as on a desktop, and its
// release and moves go nowhere either. Under a modal popup Qt keeps the
// press from the page's items but not from their pointer handlers'
// watch: those let it go.
bool PopupPressGuard::outsideAnyPopup(QQuickWindow* window, QPointerEvent* press) {
    QQuickItem* overlay = shownOverlay(window);
    if (!overlay || press->points().isEmpty()) return false;
    const OutsidePress found = outsidePress(overlay, press->points().constFirst().scenePosition());
    if (!found.toClose.isEmpty()) {
        for (const QPointer<QObject>& popup : found.toClose) {
            if (popup) QMetaObject::invokeMethod(popup, "close");
        }
        swallowed_.insert(window);
        return true;
    }
    if (!found.modalShown) return false;
    deliverKeptTo(window, press, [overlay](const QEventPoint&) { return overlay; });
    return true;
}

// Delivers the press as usual, the window's own filters included, with the
// press-taking handlers outside each point's kept item switched off; then the
// handlers outside it that watch the press let it go. False when the window
// went away meanwhile.
bool PopupPressGuard::deliverKeptTo(QQuickWindow* window, QPointerEvent* press,
                                    const std::function<QQuickItem*(const QEventPoint&)>& keptOf) {
    QPointer<QQuickWindow> alive(window);
    QList<QPointer<QObject>> paused;
    for (const QEventPoint& point : press->points()) {
        if (QQuickItem* kept = keptOf(point)) paused << pauseHandlersOutside(window->contentItem(), kept, point.scenePosition());
    }
    delivering_ = true;
    QCoreApplication::sendEvent(window, press);
    delivering_ = false;
    resume(paused);
    if (!alive) return false;
    for (const QEventPoint& point : press->points()) {
        QQuickItem* kept = keptOf(point);
        if (!kept) continue;
        for (const QPointer<QObject>& grabber : press->passiveGrabbers(point)) {
            if (!grabber) continue;
            QQuickItem* item = handlerItem(grabber);
            if (!item || item == kept || kept->isAncestorOf(item)) continue;
            press->removePassiveGrabber(point, grabber);
            // Off and on again: a handler that saw the press lets it go.
            grabber->setProperty("enabled", false);
            grabber->setProperty("enabled", true);
        }
    }
    return true;
}

}  // namespace quorvinel

#include "moc_popup_press_guard.cpp"
