#pragma once

// Keys that an open popup holds stay there: a view behind it that asks for
// the keys on its own (a player once the pointer settles over it, a view
// made afresh) would leave the popup without them, and Escape would no
// longer close it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

bool isPopupItem(const QQuickItem* item);

// The shown popup whose content holds the window's active focus, or null.
QQuickItem* popupHoldingKeys(const QQuickItem* anyItemOfTheWindow);

// The item of the topmost shown popup that keeps Escape from what lies
// under it (a modal one, or one that closes on Escape; tips aside), or null.
QQuickItem* popupTakingEscape(QQuickWindow* window);

// Escape belongs to the topmost popup that takes it: when the keys are not
// inside it (a view behind took them, a popup closing handed them to the
// window), Escape closes that popup, as far as it lets Escape close it,
// instead of reaching the page under it.
class PopupEscapeGuard : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on; once.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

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
