#include "core/ui/ticker_scope.h"

#include <QMultiHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <iterator>

namespace quorvinel {
namespace {

// Any scope switched on or off: every other scope below it may change, and
// scopes do not know their descendants, so all of them re-read.
class TickerScopeSignals : public QObject {
    Q_OBJECT
public:
    static TickerScopeSignals& instance() {
        static TickerScopeSignals* const signals_ = new TickerScopeSignals;
        return *signals_;
    }

signals:
    void activeChanged();
};

// Every scope by its item. Read instead of the engine's attached objects so
// that C++ owners get answers before any QML has imported the module.
QMultiHash<const QQuickItem*, const TickerScopeAttached*>& scopesByItem() {
    static QMultiHash<const QQuickItem*, const TickerScopeAttached*> scopes;
    return scopes;
}

}  // namespace

TickerScopeAttached::TickerScopeAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {
    connect(&TickerScopeSignals::instance(), &TickerScopeSignals::activeChanged, this, &TickerScopeAttached::refresh);
    if (item_) {
        scopesByItem().insert(item_, this);
        // Effective visibility: QQuickItem signals it for every descendant of
        // an item that is hidden or shown, and on a move to another parent.
        connect(item_, &QQuickItem::visibleChanged, this, &TickerScopeAttached::refresh);
        // Nothing of a hidden window is seen: its animations would only keep
        // the animation timer ticking at the frame rate while in the tray.
        connect(item_, &QQuickItem::windowChanged, this, [this] {
            watchWindow();
            refresh();
        });
        watchAncestors();
        watchWindow();
    }
    enabled_ = TickerScope::isEnabled(item_);
}

TickerScopeAttached::~TickerScopeAttached() {
    // Goes with its item (visual children are unparented first, so no other
    // scope sits below it any more). The item is half destroyed: remove by value.
    auto& scopes = scopesByItem();
    for (auto it = scopes.begin(); it != scopes.end();) {
        it = it.value() == this ? scopes.erase(it) : std::next(it);
    }
}

void TickerScopeAttached::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    emit activeChanged();
    emit TickerScopeSignals::instance().activeChanged();
}

// A move of the item or of an ancestor may put another scope above it.
void TickerScopeAttached::watchAncestors() {
    for (const auto& c : std::as_const(ancestorConnections_)) disconnect(c);
    ancestorConnections_.clear();
    for (QQuickItem* at = item_; at; at = at->parentItem()) {
        // Leaving a tree tells nothing: a tree torn down unparents each item
        // while it or the one above is half destroyed.
        ancestorConnections_.append(connect(at, &QQuickItem::parentChanged, this, [this](QQuickItem* parent) {
            if (!parent) return;
            watchAncestors();
            refresh();
        }));
    }
}

void TickerScopeAttached::watchWindow() {
    disconnect(windowConnection_);
    if (QQuickWindow* window = item_ ? item_->window() : nullptr) {
        windowConnection_ = connect(window, &QWindow::visibilityChanged, this, &TickerScopeAttached::refresh);
    }
}

void TickerScopeAttached::refresh() {
    const bool now = TickerScope::isEnabled(item_);
    if (now == enabled_) return;
    enabled_ = now;
    emit enabledChanged(now);
}

bool TickerScope::isEnabled(const QQuickItem* item) {
    if (!item || !item->isVisible()) return false;
    if (const QQuickWindow* window = item->window()) {
        const QWindow::Visibility visibility = window->visibility();
        if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) return false;
        if (windowObscured(window)) return false;
    }
    const auto& scopes = scopesByItem();
    for (const QQuickItem* at = item; at; at = at->parentItem()) {
        for (auto it = scopes.constFind(at); it != scopes.cend() && it.key() == at; ++it) {
            if (!it.value()->active()) return false;
        }
    }
    return true;
}

namespace {
constexpr char kObscured[] = "quorvinelWindowObscured";
}  // namespace

void TickerScope::setWindowObscured(QWindow* window, bool obscured) {
    if (!window || windowObscured(window) == obscured) return;
    window->setProperty(kObscured, obscured);
    emit TickerScopeSignals::instance().activeChanged();
}

bool TickerScope::windowObscured(const QWindow* window) { return window && window->property(kObscured).toBool(); }

TickerScopeAttached* TickerScope::of(QQuickItem* item) {
    if (!item) return nullptr;
    const auto& scopes = scopesByItem();
    if (const auto it = scopes.constFind(item); it != scopes.cend()) return const_cast<TickerScopeAttached*>(it.value());
    // The engine's own object when the type is registered, so QML and C++
    // share it; else one of ours.
    if (const auto function = qmlAttachedPropertiesFunction(item, &TickerScope::staticMetaObject)) {
        if (auto* attached = qobject_cast<TickerScopeAttached*>(qmlAttachedPropertiesObject(item, function, true))) {
            return attached;
        }
    }
    return new TickerScopeAttached(item);
}

}  // namespace quorvinel

#include "ticker_scope.moc"

#include "moc_ticker_scope.cpp"
