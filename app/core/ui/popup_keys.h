#pragma once

// Keys that an open popup holds stay there: a view behind it that asks for
// the keys on its own (a player once the pointer settles over it, a view
// made afresh) would leave the popup without them, and Escape would no
// longer close it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quorvinel {

bool isPopupItem(const QQuickItem* item);

// The shown popup whose content holds the window's active focus, or null.
QQuickItem* popupHoldingKeys(const QQuickItem* anyItemOfTheWindow);

class PopupKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PopupKeys(QObject* parent = nullptr) : QObject(parent) {}
    // Whether a popup that `item` does not lie in holds the keys of its window.
    Q_INVOKABLE bool heldElsewhere(QQuickItem* item) const;
};

}  // namespace quorvinel
