#pragma once

// Making a view between frames: its component compiled on the engine's
// loader thread, its objects incubated in the slices the window's incubation
// controller hands out, in the tree it will show in from the start (so its
// anchors and size bindings settle while it is made), hidden until whole.

#include "core/async/task.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlIncubator>
#include <QQuickItem>
#include <QUrl>

#include <functional>

namespace quorvinel {

// The component of `source` once it has compiled, ready or with errors;
// null when `parent` (its owner) went meanwhile.
Task<QPointer<QQmlComponent>> compileComponent(QQmlEngine& engine, QUrl source, QPointer<QObject> parent);

// Incubates an item as a hidden child of `parent`, owned by C++;
// `place` sets whatever else it needs before its bindings run.
class HiddenItemIncubator final : public QQmlIncubator {
public:
    using Place = std::function<void(QQuickItem& item, QQuickItem& parent)>;
    explicit HiddenItemIncubator(QPointer<QQuickItem> parent, Place place = {});
    // Completes once made, failed or cleared (null object: the engine
    // cleared it, the parent is going).
    Task<void> finished() const { return finished_.task(); }

protected:
    void setInitialState(QObject* object) override;
    void statusChanged(Status status) override;

private:
    QPointer<QQuickItem> parent_;
    Place place_;
    Completer<void> finished_;
};

}  // namespace quorvinel
