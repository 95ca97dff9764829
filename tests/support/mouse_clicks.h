#pragma once

// Left clicks delivered to a window as the window system would: a press and a
// release at one scene point.

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel::test {

inline void clickAt(QQuickWindow& window, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, at, window.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, window.mapToGlobal(at), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&window, &release);
}

// At the item's centre.
inline void click(QQuickWindow& window, QQuickItem* item) {
    clickAt(window, item->mapToScene(QPointF(item->width() / 2, item->height() / 2)));
}

}  // namespace quorvinel::test
