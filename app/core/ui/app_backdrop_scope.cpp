#include "core/ui/app_backdrop_scope.h"

#include <QList>
#include <QQuickWindow>

namespace quorvinel {

namespace {

QList<AppBackdropScope*>& liveBackdropScopes() {
    static QList<AppBackdropScope*> scopes;
    return scopes;
}

}  // namespace

AppBackdropScope::AppBackdropScope(QQuickItem* parent) : QQuickItem(parent) {
    setScopeItemLive(this, true);
    liveBackdropScopes() << this;
}

AppBackdropScope::~AppBackdropScope() {
    liveBackdropScopes().removeAll(this);
    setScopeItemLive(this, false);
}

AppBackdropScope* AppBackdropScope::ofWindow(const QQuickWindow* window) {
    if (!window) return nullptr;
    for (AppBackdropScope* scope : std::as_const(liveBackdropScopes()))
        if (scope->window() == window) return scope;
    return nullptr;
}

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
