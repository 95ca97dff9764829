#pragma once

// The scopes of the backdrop frame and of the desktop top bar. Views below
// the backdrop draw translucent bars over the user's picture; the top bar
// draws no second bar where one is already above it.

#include "core/ui/app_layout_scope.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

namespace quorvinel {

// Placed by the backdrop frame. backdropChanged() fires only when the
// picture (as text) or the decoration-background flag changes; the active
// flag has its own signal and tells dependents nothing.
class AppBackdropScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QString picture READ picture WRITE setPicture NOTIFY backdropChanged)
    Q_PROPERTY(bool decorationBackground READ decorationBackground WRITE setDecorationBackground NOTIFY backdropChanged)
    // A still, blurred copy of the picture (a texture provider of the
    // frame's size) that frosted cards show behind them; null for none.
    Q_PROPERTY(QQuickItem* frost READ frost WRITE setFrost NOTIFY frostChanged)
    // The item that draws the picture under the content, for views that blur
    // what lies behind them; never an ancestor of the content.
    Q_PROPERTY(QQuickItem* blurSource READ blurSource WRITE setBlurSource NOTIFY blurSourceChanged)

public:
    explicit AppBackdropScope(QQuickItem* parent = nullptr);
    ~AppBackdropScope() override;

    // The live scope shown in a window, or null. Popups lie on the window's
    // overlay, over the backdrop but outside its item tree.
    static AppBackdropScope* ofWindow(const QQuickWindow* window);

    bool active() const { return active_; }
    QString picture() const { return picture_; }
    bool decorationBackground() const { return decorationBackground_; }
    QQuickItem* frost() const { return frost_; }
    QQuickItem* blurSource() const { return blurSource_; }
    void setBlurSource(QQuickItem* source);
    void setActive(bool active);
    void setPicture(const QString& picture);
    void setDecorationBackground(bool decorationBackground);
    void setFrost(QQuickItem* frost);

signals:
    void activeChanged();
    void backdropChanged();
    void frostChanged();
    void blurSourceChanged();

private:
    QPointer<QQuickItem> blurSource_;
    bool active_ = true;
    QString picture_;
    bool decorationBackground_ = false;
    QPointer<QQuickItem> frost_;
};

// Data-free: its presence above an item is the whole answer.
class DesktopTopBarScope : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit DesktopTopBarScope(QQuickItem* parent = nullptr);
    ~DesktopTopBarScope() override;
};

AppBackdropScope* findAppBackdropScope(const QQuickItem* item);
bool hasAppBackdrop(const QQuickItem* item);
DesktopTopBarScope* findDesktopTopBarScope(const QQuickItem* item);

}  // namespace quorvinel
