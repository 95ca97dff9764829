#pragma once

// The my-list screen: which status page shows, the changes one page relays
// to the others (numbered, so each page applies one once), the stored
// choice of the desktop rail, and the selected page's refresh when the app
// comes back to the foreground. UI thread only.

#include "my_list_status_tab_state.h"

#include "core/mylist/my_list_status.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <array>

namespace quorvinel {

class MyListScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    Q_PROPERTY(bool controlsExpanded READ controlsExpanded NOTIFY changed)
    Q_PROPERTY(int lastChangeSequence READ lastChangeSequence NOTIFY changed)
    Q_PROPERTY(double lastChangeTitleId READ lastChangeTitleIdForQml NOTIFY changed)
    Q_PROPERTY(int lastChangeFrom READ lastChangeFrom NOTIFY changed)
    Q_PROPERTY(int lastChangeTo READ lastChangeTo NOTIFY changed)
    // [{code, label, icon}] in display order.
    Q_PROPERTY(QVariantList tabs READ tabs CONSTANT)
    // An on-screen keyboard covers part of the window.
    Q_PROPERTY(bool keyboardVisible READ keyboardVisible NOTIFY changed)
    // The view's conditions for reading the window's metrics: its tickers
    // run (the tab is shown) and its route is the current one.
    Q_PROPERTY(bool tickersEnabled READ tickersEnabled WRITE setTickersEnabled NOTIFY changed)
    Q_PROPERTY(bool routeCurrent READ routeCurrent WRITE setRouteCurrent NOTIFY changed)

public:
    explicit MyListScreenState(QObject* parent = nullptr);
    ~MyListScreenState() override;

    Q_INVOKABLE void start();
    Q_INVOKABLE void dispose();

    Q_INVOKABLE void selectStatus(int index);
    Q_INVOKABLE void _onPageChanged(int index);
    Q_INVOKABLE void onStatusChanged(qint64 titleId, int fromStatus, int toStatus);
    Q_INVOKABLE void setControlsExpanded(bool open);
    Task<void> loadControlsExpanded();
    // Each page hands its state over, so the foreground refresh can reach it.
    Q_INVOKABLE void registerTab(int index, MyListStatusTabState* tab);

    // Layout rules (the view's size and form factor).
    Q_INVOKABLE static bool usesSidePanel(bool controlled, bool desktop, double width, double height);
    Q_INVOKABLE static bool controlsAbove(bool sidePanel, bool controlled, bool landscape, bool notPhone);
    Q_INVOKABLE static bool compactControls(double width, double height);

    bool signedIn() const;
    int selectedIndex() const { return selectedIndex_; }
    bool controlsExpanded() const { return controlsExpanded_; }
    std::optional<MyListStatusChange> lastStatusChange() const { return lastChange_; }
    int lastChangeSequence() const { return lastChange_ ? lastChange_->sequence : 0; }
    qint64 lastChangeTitleId() const { return lastChange_ ? lastChange_->titleId : 0; }
    double lastChangeTitleIdForQml() const { return double(lastChangeTitleId()); }
    int lastChangeFrom() const { return lastChange_ ? lastChange_->fromStatus : 0; }
    int lastChangeTo() const { return lastChange_ ? lastChange_->toStatus : 0; }
    QVariantList tabs() const;
    bool keyboardVisible() const { return keyboardVisible_; }
    bool tickersEnabled() const { return tickersEnabled_; }
    void setTickersEnabled(bool enabled);
    bool routeCurrent() const { return routeCurrent_; }
    void setRouteCurrent(bool current);
    // The window's metrics changed (the keyboard's inset among them).
    void onMetricsChanged();

signals:
    void changed();
    // The view animates the pager and reveals the chip.
    void pageRequested(int index);
    void chipRevealRequested(int index, bool animated);

private:
    bool shown() const { return started_ && !disposed_; }

    bool started_ = false;
    bool disposed_ = false;
    QList<QMetaObject::Connection> listeners_;
    int selectedIndex_ = 0;
    bool controlsExpanded_ = true;
    bool keyboardVisible_ = false;
    bool tickersEnabled_ = true;
    bool routeCurrent_ = true;
    MyListStatusChangeCounter counter_;
    std::optional<MyListStatusChange> lastChange_;
    std::array<QPointer<MyListStatusTabState>, 6> tabs_;
};

}  // namespace quorvinel
