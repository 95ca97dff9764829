#pragma once

// Whether an item's box lies within the visible part of every scroll
// viewport enclosing it and of its window, answered again whenever a
// viewport scrolls, the window resizes or the item or an ancestor moves,
// resizes or shows: an animation nobody can see reads it and stops.
//   ViewportPresence { id: presence; anchors.fill: parent }
//   running: presence.inView

#include <QList>
#include <QMetaObject>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqml.h>

namespace quorvinel {

// `box` in the viewport's coordinates, the viewport from 0 to its size.
bool viewportShowsBox(const QRectF& box, const QSizeF& viewport);

class ViewportPresence : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool inView READ inView NOTIFY inViewChanged)

public:
    explicit ViewportPresence(QQuickItem* parent = nullptr);
    ~ViewportPresence() override;

    bool inView() const { return inView_; }

signals:
    void inViewChanged();

public slots:
    // Answers now (the queued check after a change).
    void check();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void watch();
    void schedule();

    QList<QMetaObject::Connection> connections_;
    bool inView_ = true;
    bool scheduled_ = false;
};

}  // namespace quorvinel
