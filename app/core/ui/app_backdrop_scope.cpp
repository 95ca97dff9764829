#include "core/ui/app_backdrop_scope.h"

namespace quorvinel {

AppBackdropScope::AppBackdropScope(QQuickItem* parent) : QQuickItem(parent) { setScopeItemLive(this, true); }

AppBackdropScope::~AppBackdropScope() { setScopeItemLive(this, false); }

void AppBackdropScope::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    emit activeChanged();
}

void AppBackdropScope::setPicture(const QString& picture) {
    if (picture_ == picture) return;
    picture_ = picture;
    emit backdropChanged();
}

void AppBackdropScope::setBlurSource(QQuickItem* source) {
    if (blurSource_ == source) return;
    blurSource_ = source;
    emit blurSourceChanged();
}

void AppBackdropScope::setDecorationBackground(bool decorationBackground) {
    if (decorationBackground_ == decorationBackground) return;
    decorationBackground_ = decorationBackground;
    emit backdropChanged();
}

void AppBackdropScope::setFrost(QQuickItem* frost) {
    if (frost_ == frost) return;
    frost_ = frost;
    emit frostChanged();
}

DesktopTopBarScope::DesktopTopBarScope(QQuickItem* parent) : QQuickItem(parent) { setScopeItemLive(this, true); }

DesktopTopBarScope::~DesktopTopBarScope() { setScopeItemLive(this, false); }

AppBackdropScope* findAppBackdropScope(const QQuickItem* item) { return nearestScopeItem<AppBackdropScope>(item); }

bool hasAppBackdrop(const QQuickItem* item) { return findAppBackdropScope(item) != nullptr; }

DesktopTopBarScope* findDesktopTopBarScope(const QQuickItem* item) {
    return nearestScopeItem<DesktopTopBarScope>(item);
}

}  // namespace quorvinel

#include "moc_app_backdrop_scope.cpp"
