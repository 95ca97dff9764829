#pragma once

// The app-wide scopes for QML, as an attached object of any item:
//   color: AppScopes.hasAppBackdrop ? AppColors.themedOverlay(0.72, 0.8) : "#101010"
//   visible: !AppScopes.underDesktopTopBar
// It re-walks the item's ancestors whenever one of them is re-parented, and
// signals only when an answer differs (the backdrop's picture and flag too).

#include "core/ui/app_backdrop_scope.h"
#include "core/ui/app_layout_scope.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

class QQuickItem;

namespace quorvinel {

class AppScopesAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(quorvinel::AppBackdropScope* backdrop READ backdrop NOTIFY changed)
    Q_PROPERTY(bool hasAppBackdrop READ hasAppBackdrop NOTIFY changed)
    Q_PROPERTY(QString backdropPicture READ backdropPicture NOTIFY changed)
    Q_PROPERTY(bool decorationBackground READ decorationBackground NOTIFY changed)
    Q_PROPERTY(bool underDesktopTopBar READ underDesktopTopBar NOTIFY changed)
    Q_PROPERTY(quorvinel::AppLayoutScope* layoutScope READ layoutScope NOTIFY changed)

public:
    explicit AppScopesAttached(QObject* attachee);

    AppBackdropScope* backdrop() const { return backdrop_; }
    bool hasAppBackdrop() const { return backdrop_ != nullptr; }
    QString backdropPicture() const { return backdrop_ ? backdrop_->picture() : QString(); }
    bool decorationBackground() const { return backdrop_ && backdrop_->decorationBackground(); }
    bool underDesktopTopBar() const { return topBar_ != nullptr; }
    AppLayoutScope* layoutScope() const { return layout_; }

signals:
    void changed();

private:
    void rewalk();

    QPointer<QQuickItem> item_;
    QPointer<AppBackdropScope> backdrop_;
    QPointer<DesktopTopBarScope> topBar_;
    QPointer<AppLayoutScope> layout_;
    QList<QMetaObject::Connection> watches_;
};

class AppScopes : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("AppScopes is read as an attached object")
    QML_ATTACHED(quorvinel::AppScopesAttached)

public:
    static AppScopesAttached* qmlAttachedProperties(QObject* object) { return new AppScopesAttached(object); }
};

}  // namespace quorvinel
