#pragma once

// The button that folds a composer's extra actions into a floating panel:
// hovering or pressing it opens the panel; leaving both button and panel
// closes it 180 ms later, an action pressed closes it 120 ms later, and a
// closed panel stays in the overlay 90 ms for its fade (a reopening in that
// time keeps it). ExpandableActionsButton.qml and ActionsPanel.qml show it.

#include "core/async/one_shot_timer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <chrono>

namespace quorvinel {

class ExpandableActionsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int actionCount READ actionCount WRITE setActionCount NOTIFY changed)
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    // The panel is in the overlay (open, or fading out).
    Q_PROPERTY(bool entry READ hasEntry NOTIFY changed)
    Q_PROPERTY(bool pointerOnButton READ pointerOnButton NOTIFY changed)
    Q_PROPERTY(bool pointerOnPanel READ pointerOnPanel NOTIFY changed)

public:
    static constexpr std::chrono::milliseconds kCloseDelay{180};
    static constexpr std::chrono::milliseconds kEntryLinger{90};
    static constexpr std::chrono::milliseconds kAfterAction{120};
    static constexpr int kFadeMs = 170;

    explicit ExpandableActionsState(QObject* parent = nullptr);

    int actionCount() const { return actionCount_; }
    void setActionCount(int count);
    bool isOpen() const { return open_; }
    bool hasEntry() const { return entry_; }
    bool pointerOnButton() const { return onButton_; }
    bool pointerOnPanel() const { return onPanel_; }
    bool closeTimerRunning() const { return closeTimer_.isActive(); }

    Q_INVOKABLE void openPanel();
    Q_INVOKABLE void closePanel(bool immediate = false);
    Q_INVOKABLE void toggle();
    Q_INVOKABLE void scheduleClose();

    Q_INVOKABLE void buttonEntered();
    Q_INVOKABLE void buttonExited();
    Q_INVOKABLE void panelEntered();
    Q_INVOKABLE void panelExited();
    // A pointer lifted over one of the panel's actions.
    Q_INVOKABLE void actionPressed();

    // The tooltip: the trimmed label, or the translated "Действия".
    Q_INVOKABLE static QString tooltipFor(const QString& label);

signals:
    void changed();

private:
    int actionCount_ = 0;
    bool open_ = false;
    bool entry_ = false;
    bool onButton_ = false;
    bool onPanel_ = false;
    OneShotTimer closeTimer_;
    OneShotTimer lingerTimer_;
    OneShotTimer actionTimer_;
};

}  // namespace quorvinel
