#pragma once

// Key presses delivered to a window as the window system would: a press and
// a release of one key.

#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>
#include <QWindow>

namespace quorvinel::test {

inline void pressKey(QWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QGuiApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QGuiApplication::sendEvent(&window, &up);
}

// Text typed key by key, each press carrying its character (any script).
inline void typeText(QWindow& window, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(&window, &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(&window, &up);
    }
}

}  // namespace quorvinel::test
