#pragma once

// Arrow-key focus movement by geometry, the way a remote moves it: Down goes
// to the nearest control below that shares the current one's column, Right to
// the nearest one beside it in its line, and so on; where nothing shares the
// column (or line), the control whose nearest edge is closest wins. Screens
// whose controls sit in rows and grids use it instead of the tab order.

#include <QList>
#include <QObject>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

class QQuickItem;

namespace quorvinel {

// The index of the candidate that `key` (one of the four arrows) reaches from
// `from`, or -1 when none lies that way. Only candidates whose centre lies
// beyond the matching edge of `from` count.
int nearestInDirection(const QRectF& from, const QList<QRectF>& candidates, int key);

// For QML: the focusable item inside `scope` that an arrow key reaches from
// the item with active focus, or null (the key is then left to the parents).
class DirectionalFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit DirectionalFocus(QObject* parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE QQuickItem* next(QQuickItem* scope, int key) const;
};

}  // namespace quorvinel
