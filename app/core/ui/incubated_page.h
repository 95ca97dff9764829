#pragma once

// A page pushed on a StackView without stalling the interface thread for
// the whole of its making: its component compiles on the engine's loader
// thread and its objects are incubated in the slices the window's
// incubation controller hands out between frames (all at once where the
// engine has no controller). The stack shows the page once it is whole,
// with its usual transition, and the page goes once the stack has let it
// go, as a page the stack made itself would.

#include "core/async/task.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantMap>

namespace quorvinel {

// The pushed page, or null when the stack went meanwhile, is no StackView,
// or the page does not build (its errors are logged).
Task<QObject*> pushIncubatedPage(QPointer<QQuickItem> stack, QUrl source, QVariantMap properties);

}  // namespace quorvinel
