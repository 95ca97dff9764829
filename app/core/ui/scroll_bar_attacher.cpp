#include "core/ui/scroll_bar_attacher.h"

#include "core/ui/middle_click_auto_scroll.h"

#include <QCoreApplication>
#include <QHash>
#include <QInputEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace quorvinel {
namespace {

constexpr char kScrollBarsAttachedMark[] = "_quorvinelScrollBarsAttached";

// The attaching is QML's own: the bars are set through the view's attached
// ScrollBar properties, which bind their size, position and activity to it.
// One helper per engine.
QObject* scrollBarsHelper(QQmlEngine* engine) {
    static QHash<QQmlEngine*, QPointer<QObject>> helpers;
    QPointer<QObject>& helper = helpers[engine];
    if (helper) return helper;
    QQmlComponent component(engine);
    component.setData(R"(
import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
QtObject {
    property Component bar: Component {
        AppScrollBar {
            objectName: "attachedScrollBar"
            // A bar over a view that fits would still take the presses at its edge.
            visible: size < 1
        }
    }
    // A view's own bar or indicator (the combo box's and the menu's lists)
    // stays the only one on its axis.
    function attach(view, vertical, horizontal) {
        if (vertical && !view.ScrollBar.vertical && !view.ScrollIndicator.vertical)
            view.ScrollBar.vertical = bar.createObject(view);
        if (horizontal && !view.ScrollBar.horizontal && !view.ScrollIndicator.horizontal)
            view.ScrollBar.horizontal = bar.createObject(view);
    }
}
)",
                      QUrl(QStringLiteral("qrc:/Quorvinel/Core/Ui/AttachedScrollBars.qml")));
    helper = component.create();
    if (!helper) {
        qWarning("The scroll bars' helper could not be made: %s", qPrintable(component.errorString()));
        return nullptr;
    }
    helper->setParent(engine);
    return helper;
}

}  // namespace

ScrollBarAttacher& ScrollBarAttacher::instance() {
    // Never destroyed: it watches the windows until exit.
    static ScrollBarAttacher* const object = new ScrollBarAttacher;
    return *object;
}

ScrollBarAttacher::ScrollBarAttacher() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

void ScrollBarAttacher::attach(QQuickItem* view) {
    if (!view || !view->inherits("QQuickFlickable") || view->property(kScrollBarsAttachedMark).toBool()) return;
    QQmlEngine* engine = qmlEngine(view);
    if (!engine) return;
    // Moved by its own controls only, or a pager or picker that holds one
    // item in place (SwipeView's list, Tumbler): no bar.
    if (!view->property("interactive").toBool()) return;
    if (view->property("highlightRangeMode").toInt() == 2 /* StrictlyEnforceRange */) return;
    bool vertical = true, horizontal = true;
    if (view->inherits("QQuickListView")) {
        vertical = view->property("orientation").toInt() == Qt::Vertical;
        horizontal = !vertical;
    } else if (view->inherits("QQuickGridView")) {
        vertical = view->property("flow").toInt() == 0;  // FlowLeftToRight scrolls down
        horizontal = !vertical;
    }
    QObject* helper = scrollBarsHelper(engine);
    if (!helper) return;
    view->setProperty(kScrollBarsAttachedMark, true);
    QMetaObject::invokeMethod(helper, "attach", Q_ARG(QVariant, QVariant::fromValue<QObject*>(view)),
                              Q_ARG(QVariant, vertical), Q_ARG(QVariant, horizontal));
}

bool ScrollBarAttacher::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool looks = type == QEvent::Wheel || type == QEvent::MouseButtonPress || type == QEvent::TouchBegin;
    if (!looks) {
        // Anything else the person does may have brought new views under
        // the pointer.
        if (type == QEvent::MouseMove || type == QEvent::KeyPress || type == QEvent::TouchUpdate) lastWheelView_ = nullptr;
        return false;
    }
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    auto* pointer = static_cast<QPointerEvent*>(event);
    if (pointer->pointCount() < 1) return false;
    const QPointF at = pointer->point(0).scenePosition();
    if (type == QEvent::Wheel) {
        // A wheel turns many times over one place: the tree is walked once
        // for the run, while nothing else happens in between.
        QQuickItem* last = lastWheelView_.data();
        if (last && last->window() == window && last->contains(last->mapFromScene(at))) return false;
    }
    const QList<QQuickItem*> views = scrollViewsUnder(window, at);
    for (QQuickItem* view : views) attach(view);
    lastWheelView_ = type == QEvent::Wheel && !views.isEmpty() ? views.back() : nullptr;
    // Never taken: the views get the event as if no bar had been added.
    return false;
}

}  // namespace quorvinel

#include "moc_scroll_bar_attacher.cpp"
