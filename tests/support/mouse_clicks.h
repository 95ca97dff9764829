#pragma once

// Left clicks and drags delivered to a window as the window system would: a press and a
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

// A left-button drag from one scene point to another in `steps` moves.
inline void dragAt(QQuickWindow& window, QPointF from, QPointF to, int steps = 8) {
    QMouseEvent press(QEvent::MouseButtonPress, from, from, window.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton, {});
    QGuiApplication::sendEvent(&window, &press);
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + (to - from) * (double(i) / steps);
        QMouseEvent move(QEvent::MouseMove, at, at, window.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QGuiApplication::sendEvent(&window, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, to, window.mapToGlobal(to), Qt::LeftButton, {}, {});
    QGuiApplication::sendEvent(&window, &release);
}

}  // namespace quorvinel::test
