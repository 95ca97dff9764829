#include "core/ui/tap_outside_unfocus.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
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

}  // namespace quorvinel

#include "moc_tap_outside_unfocus.cpp"
