#pragma once

// The phone layout's floating bottom navigation: the guest's four
// destinations, and the signed-in bar whose notch holds the raised profile
// button. Geometry here; the views are RootGuestNavBar and RootFloatingNavBar.

#include "core/ui/floating_nav_bar_metrics.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <optional>

namespace quorvinel {

struct UserAccount;

// The guest bar's highlighted destination: the tab itself for tabs 0 to 3,
// else home.
int guestNavBarSelection(int selectedTab);

struct FloatingNavBarLayout {
    double buttonSize = 54;        // b: 48 when compact
    double notchWidth = 92;        // (30 when compact, else 38) + b
    double notchDepth = 0;         // 0.58 b
    double totalHeight = 0;        // barHeight + 19 (compact) or + 24
    double profileSlotWidth = 58;  // clamp(W / 5, 58, 96)
};
FloatingNavBarLayout floatingNavBarLayout(const FloatingNavBarMetrics& metrics, double availableWidth);

// What the profile button shows of the signed-in account.
struct NavBarProfile {
    QString photoUrl;
    QString framePath;
    QString decorationAvatarPath;
    QString userName;
    qint64 level = 1;
    QString levelTitle;  // empty: the view shows its own default title
};
NavBarProfile navBarProfileOf(const UserAccount& account);

// The bar's inputs for QML: the metrics at the view's place and the
// signed-in account's profile button, re-read when the view resizes, its
// form factor changes or the account changes.
class RootPhoneNavBarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QVariantMap metrics READ metrics NOTIFY changed)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY changed)
    // An on-screen keyboard covers the bottom of the screen: the bar hides.
    Q_PROPERTY(bool keyboardShown READ keyboardShown NOTIFY changed)

public:
    explicit RootPhoneNavBarState(QObject* parent = nullptr);
    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    QVariantMap metrics() const;
    QVariantMap profile() const;
    // The signed-in bar's measures within `availableWidth`.
    Q_INVOKABLE QVariantMap floatingLayout(double availableWidth) const;
    Q_INVOKABLE int guestSelection(int selectedTab) const { return guestNavBarSelection(selectedTab); }
    // Re-reads the metrics (the view calls it when its form factor changes).
    Q_INVOKABLE void refresh();
    bool keyboardShown() const;
    // Stands in for the input method's keyboard height; nullopt: the real one.
    void setKeyboardInsetForTesting(std::optional<double> inset);

signals:
    void viewChanged();
    void changed();

private:
    QPointer<QQuickItem> view_;
    FloatingNavBarMetrics metrics_;
    QList<QMetaObject::Connection> viewConnections_;
    std::optional<double> keyboardInsetForTesting_;
};

}  // namespace quorvinel
