#include "core/ui/shown_painter.h"

namespace quorvinel {

QSGNode* ShownPainter::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) {
    if (!isVisible()) {
        // The item's dirty area stays as it is: shown, it paints all of it.
        paintWhenShown_ = true;
        return old;
    }
    return QQuickPaintedItem::updatePaintNode(old, data);
}

void ShownPainter::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && paintWhenShown_) {
        paintWhenShown_ = false;
        update();
    }
}

}  // namespace quorvinel

#include "moc_shown_painter.cpp"
