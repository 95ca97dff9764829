#pragma once

// What the app's layout scope publishes above every page: the interface
// scale the root view applies and the view's size before and after it. The
// root view registers the lookup that finds the scope above an item (and
// signals changes); the form factor and the visibility tests read it here.

#include <QObject>
#include <QSizeF>

#include <functional>
#include <optional>

class QQuickItem;

namespace quorvinel {

struct AppLayoutScopeData {
    double scale = 1;       // the interface scale in effect (1: none)
    double fontScale = 1;   // the font scale in effect
    QSizeF unscaledSize;    // the view's logical size before the app's scale
    QSizeF scaledSize;      // the size pages lay out in
    bool scaled = false;    // the scale differs from 1 by more than 0.001
};

// Finds the scope above an item; none when the item has no scope above it.
using AppLayoutScopeLookup = std::function<std::optional<AppLayoutScopeData>(const QQuickItem*)>;

// Installs the lookup (an empty function: there is no scope anywhere).
void setAppLayoutScopeLookup(AppLayoutScopeLookup lookup);

// The data of the nearest scope above `item`, or none.
std::optional<AppLayoutScopeData> layoutScopeOf(const QQuickItem* item);

// Emits changed() whenever any scope's data changes, so dependents re-read it.
class AppLayoutScopeSignals : public QObject {
    Q_OBJECT
public:
    static AppLayoutScopeSignals& instance();

signals:
    void changed();
};

}  // namespace quorvinel
