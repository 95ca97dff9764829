#include "core/ui/app_scopes_qml.h"

#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorvinel {

AppScopesAttached::AppScopesAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {
    if (!item_ && attachee) {
        const QMetaObject* meta = attachee->metaObject();
        const int index = meta->indexOfProperty("parent");
        const QMetaProperty parent = index >= 0 ? meta->property(index) : QMetaProperty();
        if (parent.isValid() && parent.metaType() == QMetaType::fromType<QQuickItem*>() && parent.hasNotifySignal()) {
            popup_ = attachee;
            const int slot = staticMetaObject.indexOfSlot("onPopupParentChanged()");
            connect(attachee, parent.notifySignal(), this, staticMetaObject.method(slot));
        }
    }
    rewalk();
}

QQuickItem* AppScopesAttached::start() const {
    if (item_) return item_;
    return popup_ ? popup_->property("parent").value<QQuickItem*>() : nullptr;
}

AppScopesAttached::Answers AppScopesAttached::answers() const {
    return {backdrop(), backdropPicture(), decorationBackground(), underDesktopTopBar(), layoutScope()};
}

void AppScopesAttached::tellIfChanged() {
    Answers now = answers();
    if (now == told_) return;
    told_ = std::move(now);
    emit changed();
}

void AppScopesAttached::rewalk() {
    for (const QMetaObject::Connection& watch : std::as_const(watches_)) disconnect(watch);
    watches_.clear();

    backdrop_ = nullptr;
    topBar_ = nullptr;
    layout_ = nullptr;
    // A scope moving in or out of the chain is seen through the re-parenting
    // of the item or one of its ancestors. Leaving a tree tells nothing: a
    // tree torn down unparents each item while it or the one above is half
    // destroyed, and bindings read again there would touch freed parts; a
    // later move into a tree walks again.
    QQuickItem* const first = start();
    bool onOverlay = false;
    for (QQuickItem* at = first; at; at = at->parentItem()) {
        if (popup_ && at->inherits("QQuickOverlay")) onOverlay = true;
        watches_ << connect(at, &QQuickItem::parentChanged, this, [this](QQuickItem* parent) {
            if (parent) rewalk();
        });
        if (!backdrop_)
            if (auto* found = liveScopeItem<AppBackdropScope>(at)) backdrop_ = found;
        if (!topBar_)
            if (auto* found = liveScopeItem<DesktopTopBarScope>(at)) topBar_ = found;
        if (!layout_)
            if (auto* found = liveScopeItem<AppLayoutScope>(at)) layout_ = found;
    }
    if (popup_ && first) {
        // A popup parented to the window's overlay lies over the window's
        // backdrop, outside its item tree.
        if (!backdrop_ && onOverlay) backdrop_ = AppBackdropScope::ofWindow(first->window());
        watches_ << connect(first, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) {
            if (window) rewalk();
        });
    }
    if (AppBackdropScope* scope = backdrop()) {
        watches_ << connect(scope, &AppBackdropScope::backdropChanged, this, &AppScopesAttached::tellIfChanged);
        watches_ << connect(scope, &QObject::destroyed, this, &AppScopesAttached::rewalk, Qt::QueuedConnection);
    }
    tellIfChanged();
}

}  // namespace quorvinel

#include "moc_app_scopes_qml.cpp"
