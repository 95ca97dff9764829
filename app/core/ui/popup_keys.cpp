#include "core/ui/popup_keys.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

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
