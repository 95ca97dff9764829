#pragma once

// The sheet of the last notable wins of all users: shows the wins that came
// with the wheel at once, asks for a fresh list once it has slid in, keeps
// the rows when that fails and drops answers that come after it closed.

#include "games/wheel/daily_wheel_prize.h"

#include "core/async/task.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>

namespace quorvinel {

class DailyWheelScreenState;

class DailyWheelTopWinsSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList wins READ winsForQml NOTIFY changed)
    Q_PROPERTY(int winCount READ winCount NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)

public:
    using Loader = std::function<Task<QList<DailyWheelWinner>>()>;

    explicit DailyWheelTopWinsSheetState(QObject* parent = nullptr);
    ~DailyWheelTopWinsSheetState() override;

    // The wins shown at once and where fresh ones come from.
    void begin(QList<DailyWheelWinner> initial, Loader loader);
    // The screen's top wins and its server call.
    Q_INVOKABLE void beginFor(quorvinel::DailyWheelScreenState* wheel);
    // After the first frame: refresh now when the sheet has no entrance
    // still running, else once it completes.
    Q_INVOKABLE void start(bool entranceRunning);
    Q_INVOKABLE void entranceCompleted();
    Q_INVOKABLE void refresh() { launch([this] { return refreshTask(); }); }
    Task<void> refreshTask();
    // The sheet went: nothing changes any more.
    Q_INVOKABLE void closed();

    const QList<DailyWheelWinner>& wins() const { return wins_; }
    QVariantList winsForQml() const;
    int winCount() const { return int(wins_.size()); }
    bool loading() const { return loading_; }
    QString errorText() const { return errorText_; }
    bool watchingEntrance() const { return watching_; }

signals:
    void changed();

private:
    bool shown_ = true;
    bool watching_ = false;
    QList<DailyWheelWinner> wins_;
    bool loading_ = false;
    QString errorText_;
    Loader loader_;
};

}  // namespace quorvinel
