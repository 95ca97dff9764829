#pragma once

// Every scroll view shows the app's scroll bar (AppScrollBar: 7 px, round,
// no track, shown while scrolling, draggable), horizontal ones included.
// The app's own views carry theirs; a plain Qt Quick view (Flickable,
// ListView, GridView) made without one gets it the first time a wheel turn,
// a press or a touch reaches it, before the view itself moves: the bar
// shows only while the view scrolls, and that begins there. Pagers and
// pickers (views that keep one item in place) and views that cannot be
// dragged get none.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>

namespace quorvinel {

class ScrollBarAttacher : public QObject {
    Q_OBJECT
public:
    static ScrollBarAttacher& instance();

    // Gives `view` the app's bars on the axes it scrolls, unless it has its
    // own there or takes none.
    static void attach(QQuickItem* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ScrollBarAttacher();
    // The innermost view under the last wheel turn, while no other input
    // has come since.
    QPointer<QQuickItem> lastWheelView_;
};

}  // namespace quorvinel
