#pragma once

// Taps that no control takes remove the focus from an editable text field,
// so that an on-screen keyboard closes; any other focus stays.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqml.h>

#include <optional>

class QQuickItem;
class QQuickWindow;

namespace quorvinel {

// The focus is, lies inside or contains an editable text field (a focus
// without a place in the view tree counts too).
bool isTextFieldFocus(const QObject* focus);

// Step 2 of a tap outside: removes the application's primary focus when it
// is a text field's; true when it did.
bool unfocusTextField();

// For QML: TapOutsideUnfocusAction.unfocus().
class TapOutsideUnfocusAction : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE bool unfocus() const { return unfocusTextField(); }
};

// Watches the window of `area` for taps inside it that no control takes for
// itself, and unfocuses a text field on each. A scroll view or a container
// pane under the tap only waits for a drag or blocks the items below; it
// takes no tap, so a tap on its empty part counts. Item-level handlers could
// not see those taps: the scroll view accepts the press before them.
class TapOutsideUnfocusWatcher : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* area READ area WRITE setArea NOTIFY areaChanged)
    // Off: the tap is only told (tapped), for an area that decides itself
    // what such a tap puts away.
    Q_PROPERTY(bool unfocuses READ unfocuses WRITE setUnfocuses NOTIFY unfocusesChanged)
public:
    using QObject::QObject;
    QQuickItem* area() const { return area_; }
    void setArea(QQuickItem* area);
    bool unfocuses() const { return unfocuses_; }
    void setUnfocuses(bool on);

signals:
    void areaChanged();
    void unfocusesChanged();
    // A tap inside the area that no control took.
    void tapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    bool inArea(QPointF scenePos) const;

    QPointer<QQuickItem> area_;
    bool unfocuses_ = true;
    QPointer<QQuickWindow> window_;
    QMetaObject::Connection windowConnection_;
    std::optional<QPointF> pressAt_;
};

}  // namespace quorvinel
