#include "core/ui/app_scopes_qml.h"

#include <QQuickItem>

namespace quorvinel {

AppScopesAttached::AppScopesAttached(QObject* attachee)
    : QObject(attachee), item_(qobject_cast<QQuickItem*>(attachee)) {
    rewalk();
}

void AppScopesAttached::rewalk() {
    for (const QMetaObject::Connection& watch : std::as_const(watches_)) disconnect(watch);
    watches_.clear();

    const QString oldPicture = backdropPicture();
    const bool oldDecoration = decorationBackground();
    const DesktopTopBarScope* oldTopBar = topBar_;
    const AppLayoutScope* oldLayout = layout_;
    const AppBackdropScope* oldBackdrop = backdrop_;

    backdrop_ = nullptr;
    topBar_ = nullptr;
    layout_ = nullptr;
    // A scope moving in or out of the chain is seen through the re-parenting
    // of the item or one of its ancestors (a destroyed ancestor re-parents
    // its children first).
    for (QQuickItem* at = item_; at; at = at->parentItem()) {
        watches_ << connect(at, &QQuickItem::parentChanged, this, &AppScopesAttached::rewalk);
        if (!backdrop_)
            if (auto* found = qobject_cast<AppBackdropScope*>(at)) backdrop_ = found;
        if (!topBar_)
            if (auto* found = qobject_cast<DesktopTopBarScope*>(at)) topBar_ = found;
        if (!layout_)
            if (auto* found = qobject_cast<AppLayoutScope*>(at)) layout_ = found;
    }
    if (backdrop_) {
        watches_ << connect(backdrop_, &AppBackdropScope::backdropChanged, this, &AppScopesAttached::changed);
        watches_ << connect(backdrop_, &QObject::destroyed, this, &AppScopesAttached::rewalk, Qt::QueuedConnection);
    }

    if (oldBackdrop != backdrop_ || oldPicture != backdropPicture() ||
        oldDecoration != decorationBackground() || oldTopBar != topBar_ || oldLayout != layout_)
        emit changed();
}

}  // namespace quorvinel
