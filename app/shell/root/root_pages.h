#pragma once

// Pages the root screen pushes over itself on the app's navigator (a
// StackView): the screen a later area registered under the page's name
// (RootTabScreens), else a stand-in that shows the page's title and what it
// was handed. Each push completes when its page is gone.

#include "core/async/task.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

class QQuickItem;

namespace quorvinel {

// Pushes the QML file at `url` with `properties` on `navigator` and completes
// with what the page reported through its `finished(value)` signal, or an
// invalid variant when it went without one. At once without a navigator.
Task<QVariant> pushQmlPage(QQuickItem* navigator, QUrl url, QVariantMap properties);

// The root's page `pageName`: its registered screen (with `properties`) inside
// the root's page frame, else the frame's stand-in titled `title`.
Task<QVariant> pushRootPage(QQuickItem* navigator, QString pageName, QString title, QVariantMap properties);

}  // namespace quorvinel
