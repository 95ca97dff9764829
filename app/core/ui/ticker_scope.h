#pragma once

// Whether animations may run for an item's place in the tree ("tickers
// enabled"), as an attached object of any item:
//   running: TickerScope.enabled && hovered
//   TickerScope.onEnabledChanged: restartAutoAdvance()
//   TickerScope.active: page.isCurrent   // switches a whole subtree off
// False while the item is not effectively visible (a StackLayout page that is
// not current, a StackView page covered by another), while its window is
// hidden (in the tray), minimised or covered whole by another window, or while it or an ancestor has
// TickerScope.active false. enabledChanged tells the item on every change of
// the answer.

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QList>
#include <QtQml/qqml.h>

class QQuickItem;
class QWindow;

namespace quorvinel {

class TickerScopeAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit TickerScopeAttached(QObject* attachee);
    ~TickerScopeAttached() override;

    bool enabled() const { return enabled_; }
    bool active() const { return active_; }
    void setActive(bool active);

signals:
    void enabledChanged(bool enabled);
    void activeChanged();

private:
    void refresh();
    void watchAncestors();
    void watchWindow();

    QPointer<QQuickItem> item_;
    QMetaObject::Connection windowConnection_;
    bool active_ = true;
    bool enabled_ = true;
    QList<QMetaObject::Connection> ancestorConnections_;
};

class TickerScope : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TickerScope is read as an attached object")
    QML_ATTACHED(quorvinel::TickerScopeAttached)

public:
    static TickerScopeAttached* qmlAttachedProperties(QObject* object) { return new TickerScopeAttached(object); }

    // The answer for `item` read now: effectively visible, in a window on
    // screen (or in none yet), and no scope on it or above it switched off.
    // False for no item.
    static bool isEnabled(const QQuickItem* item);
    // The item's attached object, made when it has none yet.
    static TickerScopeAttached* of(QQuickItem* item);
    // Whether another window covers all of `window` (told by the platform
    // layer): nothing of it is seen, as when hidden. Every scope re-reads.
    static void setWindowObscured(QWindow* window, bool obscured);
    static bool windowObscured(const QWindow* window);
};

}  // namespace quorvinel
