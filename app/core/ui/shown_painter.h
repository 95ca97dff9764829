#pragma once

#include <QQuickPaintedItem>
#include <QtQml/qqml.h>

namespace quorvinel {

// A painted item that paints nothing while hidden, by itself or by a parent:
// the scene graph's sync updates hidden items' nodes too, and the picture
// was painted there while the interface thread waited. A picture asked for
// meanwhile (a new input, a new size) is painted once the item shows.
class ShownPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ShownPainter(QQuickItem* parent = nullptr) : QQuickPaintedItem(parent) {}

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Set in the sync, while the interface thread waits for it.
    bool paintWhenShown_ = false;
};

}  // namespace quorvinel
