#pragma once

// The app-wide scopes for QML, as an attached object of any item:
//   color: AppScopes.hasAppBackdrop ? AppColors.themedOverlay(AppColors.dark, 0.72, 0.8) : "#101010"
//   visible: !AppScopes.underDesktopTopBar
// It re-walks the item's ancestors whenever one of them is re-parented, and
// signals only when an answer differs (the backdrop's picture and flag too).
// Attached to a popup (`sheet.AppScopes.hasAppBackdrop`), it walks from the
// popup's parent item; a popup on the window's overlay lies over the
// window's backdrop.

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

    // A scope whose destructor has started is no longer one (its bases'
    // destructors re-parent its children), so it is never read then.
    AppBackdropScope* backdrop() const { return liveScopeItem<AppBackdropScope>(backdrop_.data()); }
    bool hasAppBackdrop() const { return backdrop() != nullptr; }
    QString backdropPicture() const {
        const AppBackdropScope* scope = backdrop();
        return scope ? scope->picture() : QString();
    }
    bool decorationBackground() const {
        const AppBackdropScope* scope = backdrop();
        return scope && scope->decorationBackground();
    }
    bool underDesktopTopBar() const { return liveScopeItem<DesktopTopBarScope>(topBar_.data()) != nullptr; }
    AppLayoutScope* layoutScope() const { return liveScopeItem<AppLayoutScope>(layout_.data()); }

signals:
    void changed();

private slots:
    void onPopupParentChanged() {
        if (start()) rewalk();
    }

private:
    // What was last told, so a change is found without reading a scope
    // that is ending.
    struct Answers {
        const QObject* backdrop = nullptr;
        QString picture;
        bool decoration = false;
        bool topBar = false;
        const QObject* layout = nullptr;
        bool operator==(const Answers&) const = default;
    };
    Answers answers() const;
    void rewalk();
    void tellIfChanged();

    // The item the walk starts from: the attachee, or a popup's parent.
    QQuickItem* start() const;

    QPointer<QQuickItem> item_;
    // A popup attachee (an object with a `parent` item property).
    QPointer<QObject> popup_;
    QPointer<QObject> backdrop_;
    QPointer<QObject> topBar_;
    QPointer<QObject> layout_;
    QList<QMetaObject::Connection> watches_;
    Answers told_;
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
