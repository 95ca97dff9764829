#include "core/ui/popup_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace quorvinel {
namespace {

// Popup.closePolicy's flag.
constexpr int kCloseOnEscape = 0x10;

bool holds(const QQuickItem* outer, const QQuickItem* inner) {
    for (const QQuickItem* at = inner; at; at = at->parentItem()) {
        if (at == outer) return true;
    }
    return false;
}

}  // namespace

bool isPopupItem(const QQuickItem* item) {
    return item && qstrcmp(item->metaObject()->className(), "QQuickPopupItem") == 0;
}

QQuickItem* popupHoldingKeys(const QQuickItem* anyItemOfTheWindow) {
    QQuickWindow* window = anyItemOfTheWindow ? anyItemOfTheWindow->window() : nullptr;
    if (!window) return nullptr;
    for (QQuickItem* at = window->activeFocusItem(); at; at = at->parentItem()) {
        if (isPopupItem(at)) return at->isVisible() ? at : nullptr;
    }
    return nullptr;
}

QQuickItem* popupTakingEscape(QQuickWindow* window) {
    QQuickItem* content = window ? window->contentItem() : nullptr;
    if (!content) return nullptr;
    for (QQuickItem* layer : content->childItems()) {
        if (qstrcmp(layer->metaObject()->className(), "QQuickOverlay") != 0 || !layer->isVisible()) continue;
        // Topmost first, as the overlay paints them: by z, then the later one.
        QList<QQuickItem*> items = layer->childItems();
        std::stable_sort(items.begin(), items.end(), [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        for (auto it = items.crbegin(); it != items.crend(); ++it) {
            QObject* popup = isPopupItem(*it) && (*it)->isVisible() ? (*it)->parent() : nullptr;
            if (!popup || popup->inherits("QQuickToolTip")) continue;
            if (popup->property("modal").toBool() || (popup->property("closePolicy").toInt() & kCloseOnEscape))
                return *it;
        }
    }
    return nullptr;
}

void PopupEscapeGuard::install() {
    static PopupEscapeGuard* guard = nullptr;
    if (guard || !qGuiApp) return;
    guard = new PopupEscapeGuard(qGuiApp);
    qGuiApp->installEventFilter(guard);
}

bool PopupEscapeGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWindowType()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    QQuickItem* top = popupTakingEscape(window);
    // Keys inside it: the popup and its controls answer as usual.
    if (!top || holds(top, window->activeFocusItem())) return false;
    QObject* popup = top->parent();
    if (popup->property("closePolicy").toInt() & kCloseOnEscape) {
        // A dialog says it was turned down, as its own Escape would.
        if (popup->inherits("QQuickDialog"))
            QMetaObject::invokeMethod(popup, "reject");
        else
            QMetaObject::invokeMethod(popup, "close");
    }
    key->accept();
    return true;
}

bool PopupKeys::heldElsewhere(QQuickItem* item) const {
    const QQuickItem* popup = popupHoldingKeys(item);
    if (!popup) return false;
    // An item inside that popup (the player on its own full-screen page) may
    // take them.
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        if (at == popup) return false;
    }
    return true;
}

}  // namespace quorvinel
