#include "core/ui/app_scopes_qml.h"

#include <QQuickItem>

namespace quorvinel {

AppScopesAttached::AppScopesAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {
    rewalk();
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
    // of the item or one of its ancestors (a destroyed ancestor re-parents
    // its children first).
    for (QQuickItem* at = item_; at; at = at->parentItem()) {
        watches_ << connect(at, &QQuickItem::parentChanged, this, &AppScopesAttached::rewalk);
        if (!backdrop_)
            if (auto* found = liveScopeItem<AppBackdropScope>(at)) backdrop_ = found;
        if (!topBar_)
            if (auto* found = liveScopeItem<DesktopTopBarScope>(at)) topBar_ = found;
        if (!layout_)
            if (auto* found = liveScopeItem<AppLayoutScope>(at)) layout_ = found;
    }
    if (AppBackdropScope* scope = backdrop()) {
        watches_ << connect(scope, &AppBackdropScope::backdropChanged, this, &AppScopesAttached::tellIfChanged);
        watches_ << connect(scope, &QObject::destroyed, this, &AppScopesAttached::rewalk, Qt::QueuedConnection);
    }
    tellIfChanged();
}

}  // namespace quorvinel

#include "moc_app_scopes_qml.cpp"
