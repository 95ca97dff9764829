#pragma once

// The wheel stage's presentation state: the reaction's 10 s life keyed by
// the recorded reaction id, the show-all view of one spin's wins and its
// epoch, the system's reduced motion, the pointer parallax and the resting
// phases the stage's views read. The screen owns everything else and hands
// it to the stage as inputs.

#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include "core/async/clock.h"
#include "core/async/task.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include <functional>
#include <optional>

namespace quorvinel {

class DailyWheelSceneState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Inputs from the screen.
    Q_PROPERTY(QString reactionId READ reactionId WRITE setReactionId NOTIFY reactionChanged)
    Q_PROPERTY(int reactionWinCount READ reactionWinCount WRITE setReactionWinCount NOTIFY reactionChanged)
    Q_PROPERTY(int reactionCount READ reactionCount WRITE setReactionCount NOTIFY reactionChanged)
    Q_PROPERTY(bool canDismiss READ canDismiss WRITE setCanDismiss NOTIFY reactionChanged)
    // What the stage reads.
    Q_PROPERTY(QString recordedReactionId READ recordedReactionId NOTIFY timerChanged)
    Q_PROPERTY(bool reactionTimerRunning READ reactionTimerRunning NOTIFY timerChanged)
    Q_PROPERTY(bool showAllOpen READ showAllOpen NOTIFY showAllChanged)
    Q_PROPERTY(int reactionEpoch READ reactionEpoch NOTIFY showAllChanged)
    Q_PROPERTY(bool showAllOffered READ showAllOffered NOTIFY reactionChanged)
    Q_PROPERTY(bool systemReduced READ systemReduced NOTIFY systemReducedChanged)
    Q_PROPERTY(QPointF parallax READ parallax NOTIFY parallaxChanged)
    Q_PROPERTY(double auraPhase READ auraPhase CONSTANT)
    Q_PROPERTY(double pulsePhase READ pulsePhase CONSTANT)
    Q_PROPERTY(double ambientPhase READ ambientPhase CONSTANT)
    Q_PROPERTY(QString actionLabel READ actionLabel CONSTANT)

public:
    static constexpr std::chrono::milliseconds kReactionLife{10000};
    // The loops' resting values; the stage's loops are not running yet.
    static constexpr double kAuraRest = 0.28;
    static constexpr double kPulseRest = 0.5;
    static constexpr double kAmbientRest = 0.25;

    explicit DailyWheelSceneState(QObject* parent = nullptr);
    ~DailyWheelSceneState() override;

    QString reactionId() const { return reactionId_; }
    void setReactionId(const QString& id);
    int reactionWinCount() const { return reactionWinCount_; }
    void setReactionWinCount(int count);
    int reactionCount() const { return reactionCount_; }
    void setReactionCount(int count);
    bool canDismiss() const { return canDismiss_; }
    void setCanDismiss(bool can);

    QString recordedReactionId() const { return recordedId_.value_or(QString()); }
    bool reactionTimerRunning() const { return timer_ != 0; }
    bool showAllOpen() const { return showAllOpen_; }
    int reactionEpoch() const { return reactionEpoch_; }
    bool showAllOffered() const;
    bool systemReduced() const { return systemReduced_; }
    QPointF parallax() const { return parallax_; }
    double auraPhase() const { return kAuraRest; }
    double pulsePhase() const { return kPulseRest; }
    double ambientPhase() const { return kAmbientRest; }
    QString actionLabel() const;

    Q_INVOKABLE quorvinel::DailyWheelStageLayout layoutFor(double width, double height) const {
        return computeStageLayout(width, height);
    }
    Q_INVOKABLE quorvinel::DailyWheelStageLayout layoutForAvailable(double width, double height, double screenWidth) const;
    Q_INVOKABLE QVariantList countChoices(const QVariantList& offered, int chosen) const;
    Q_INVOKABLE int coverDecodeWidth(double maximum, double artWidth, double artHeight, double boxWidth,
                                     double boxHeight, double devicePixelRatio, double scale) const;
    Q_INVOKABLE int containDecodeWidth(double maximum, double artWidth, double artHeight, double boxWidth,
                                       double boxHeight, double devicePixelRatio) const;
    // The heroine of a multiplier: multiplier, name, asset, artWidth,
    // artHeight, accent.
    Q_INVOKABLE QVariantMap heroineFor(int multiplier) const;
    Q_INVOKABLE double sheetStart(int winCount) const { return dailyWheelShowAllSheetStart(winCount); }

    // Arms the 10 s timer anew for the current reaction.
    Q_INVOKABLE void armReactionTimer();
    // The reaction panel's close control and Escape.
    Q_INVOKABLE void dismissNow();
    // Show-all of `reactionId`: asks the view to open (showAllRequested) and
    // waits for showAllClosed or showAllFailed.
    Q_INVOKABLE void openShowAll(const QString& reactionId, double screenWidth);
    Q_INVOKABLE void showAllClosed();
    Q_INVOKABLE void showAllFailed(const QString& error);
    // The clean-up of the show-all view, whatever `view` ends with; its
    // error is passed on after the clean-up. Nothing when not allowed.
    Task<void> runShowAll(QString reactionId, std::function<Task<void>()> view);

    Q_INVOKABLE void pointerMoved(double x, double y, double width, double height, bool animationsEnabled,
                                  bool handheld);
    Q_INVOKABLE void pointerLeft();

    void setSystemReducedForTesting(std::optional<bool> reduced);

signals:
    void reactionChanged();
    void timerChanged();
    void showAllChanged();
    void systemReducedChanged();
    void parallaxChanged();
    // The reaction's life ended or it was dismissed now: the screen closes it.
    void dismissRequested();
    // Open the all-wins view: a dialog when `dialog`, else a bottom sheet.
    void showAllRequested(bool dialog, double sheetStart);
    // After the show-all view closed: where focus goes back.
    void focusReturnRequested(bool toReactionAll);

private:
    void cancelTimer();
    void readSystemReduced();
    void setShowAllOpen(bool open);

    bool mounted_ = true;
    QString reactionId_;
    int reactionWinCount_ = 0;
    int reactionCount_ = 1;
    bool canDismiss_ = false;
    std::optional<QString> recordedId_;
    Clock* timerClock_ = nullptr;
    Clock::TimerId timer_ = 0;
    bool showAllOpen_ = false;
    int reactionEpoch_ = 0;
    bool systemReduced_ = false;
    std::optional<bool> systemReducedOverride_;
    QPointF parallax_;
    std::optional<Completer<void>> showAllView_;
};

}  // namespace quorvinel
