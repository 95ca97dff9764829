#pragma once

// The wheel stage's presentation state: the reaction's 10 s life keyed by
// the recorded reaction id, the show-all view of one spin's wins and its
// epoch, the system's reduced motion, the pointer parallax and the resting
// phases the stage's views read. The screen owns everything else and hands
// it to the stage as inputs.

#include "games/wheel/screen/daily_wheel_stage_layout.h"

#include "core/async/clock.h"
#include "core/async/task.h"
#include "core/ui/post_frame_batcher.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqml.h>

#include "core/widgets/screen_hooks.h"
#include "games/wheel/screen/daily_wheel_orbit.h"

class QQuickItem;
class QVariantAnimation;

#include <functional>
#include <optional>

namespace quorvinel {

enum class AppLifecycleState;

// What the scene's start reads; tests give their own.
struct DailyWheelSceneStartUpSeams {
    // The lifecycle state; none: not known yet.
    std::function<std::optional<AppLifecycleState>()> lifecycleState;
    PostFrameBatcher* batcher = nullptr;
    // Told the name of each start step as it finishes.
    std::function<void(QString)> trace;
};

class DailyWheelSceneState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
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
    Q_PROPERTY(double auraPhase READ auraPhase NOTIFY phasesChanged)
    Q_PROPERTY(double pulsePhase READ pulsePhase NOTIFY phasesChanged)
    Q_PROPERTY(double ambientPhase READ ambientPhase NOTIFY phasesChanged)
    // Motion inputs from the stage.
    Q_PROPERTY(double trackOffset READ trackOffset WRITE setTrackOffset NOTIFY motionInputsChanged)
    Q_PROPERTY(int cardCount READ cardCount WRITE setCardCount NOTIFY motionInputsChanged)
    Q_PROPERTY(bool spinning READ spinning WRITE setSpinning NOTIFY motionInputsChanged)
    Q_PROPERTY(bool landed READ landed WRITE setLanded NOTIFY motionInputsChanged)
    Q_PROPERTY(bool paused READ paused WRITE setPaused NOTIFY motionInputsChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled WRITE setAnimationsEnabled NOTIFY motionInputsChanged)
    Q_PROPERTY(bool handheld READ handheld WRITE setHandheld NOTIFY motionInputsChanged)
    Q_PROPERTY(bool tickersEnabled READ tickersEnabled WRITE setTickersEnabled NOTIFY motionInputsChanged)
    Q_PROPERTY(bool wideLayout READ wideLayout WRITE setWideLayout NOTIFY motionInputsChanged)
    Q_PROPERTY(QQuickItem* stageItem READ stageItem WRITE setStageItem NOTIFY motionInputsChanged)
    // Motion the stage reads.
    Q_PROPERTY(double trackMirror READ trackMirror NOTIFY trackMirrorChanged)
    Q_PROPERTY(double browseOffset READ browseOffset NOTIFY browseOffsetChanged)
    Q_PROPERTY(int centredIndex READ centredIndex NOTIFY browseOffsetChanged)
    Q_PROPERTY(bool browsing READ browsing NOTIFY motionChanged)
    Q_PROPERTY(bool lowCost READ lowCost NOTIFY motionChanged)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY motionChanged)
    Q_PROPERTY(bool appResumed READ appResumed NOTIFY motionChanged)
    Q_PROPERTY(bool motionAllowed READ motionAllowed NOTIFY motionChanged)
    Q_PROPERTY(bool motionReduced READ motionReduced NOTIFY motionChanged)
    Q_PROPERTY(bool browsingAllowed READ browsingAllowed NOTIFY motionChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel CONSTANT)

public:
    static constexpr std::chrono::milliseconds kReactionLife{10000};
    // The loops' resting values; the stage's loops are not running yet.
    static constexpr double kAuraRest = 0.28;
    static constexpr double kPulseRest = 0.5;
    static constexpr double kAmbientRest = 0.25;

    explicit DailyWheelSceneState(QObject* parent = nullptr);
    ~DailyWheelSceneState() override;

    // Made by QML, the scene starts once its inputs are set; made in C++,
    // its owner calls start().
    void classBegin() override {}
    void componentComplete() override;
    void start();
    bool started() const { return started_; }
    static void setStartUpSeamsForTesting(DailyWheelSceneStartUpSeams seams);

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
    double auraPhase() const { return auraPhase_; }
    double pulsePhase() const { return pulsePhase_; }
    double ambientPhase() const { return ambientPhase_; }

    // --- motion (daily_wheel_scene_motion.cpp) ---
    static constexpr std::chrono::milliseconds kAuraLoop{14000};
    static constexpr std::chrono::milliseconds kPulseLoop{1800};  // each way
    static constexpr std::chrono::milliseconds kAmbientLoop{4200};
    static constexpr std::chrono::milliseconds kMirrorWindow{32};
    static constexpr int kBrowseMs = 260;

    double trackOffset() const { return trackOffset_; }
    void setTrackOffset(double offset);
    int cardCount() const { return cardCount_; }
    void setCardCount(int count);
    bool spinning() const { return spinning_; }
    void setSpinning(bool on);
    bool landed() const { return landed_; }
    void setLanded(bool on);
    bool paused() const { return paused_; }
    void setPaused(bool on);
    bool animationsEnabled() const { return animationsEnabled_; }
    void setAnimationsEnabled(bool on);
    bool handheld() const { return handheld_; }
    void setHandheld(bool on);
    bool tickersEnabled() const { return tickersEnabled_; }
    void setTickersEnabled(bool on);
    bool wideLayout() const { return wideLayout_; }
    void setWideLayout(bool on);
    QQuickItem* stageItem() const;
    void setStageItem(QQuickItem* item);

    double trackMirror() const { return trackMirror_; }
    double browseOffset() const { return browseOffset_; }
    int centredIndex() const { return centredIndex_; }
    bool browsing() const { return browsing_; }
    bool lowCost() const { return lowCost_; }
    bool onScreen() const { return onScreen_; }
    bool appResumed() const { return foreground_.value(); }
    bool motionAllowed() const { return !paused_ && tickersEnabled_ && onScreen_ && foreground_.value(); }
    bool motionEnabled() const { return animationsEnabled_ && motionAllowed(); }
    bool motionReduced() const { return !animationsEnabled_ || systemReduced_ || lowCost_; }
    bool browsingAllowed() const { return motionAllowed() && !spinning_ && !landed_ && reactionId_.isEmpty(); }
    bool ambientRunning() const { return !systemReduced_ && motionEnabled() && !lowCost_ && !showAllOpen_; }
    bool auraLoopRunning() const;
    bool pulseLoopRunning() const;
    bool ambientLoopRunning() const;
    bool mirrorWindowOpen() const { return pushTimer_ != 0; }

    // Step buttons, arrow keys and the wheel: one card.
    Q_INVOKABLE void browseBy(int step);
    Q_INVOKABLE void moveBrowseTo(double target);
    Q_INVOKABLE void dragUpdate(double deltaX);
    Q_INVOKABLE void dragEnd(double velocityX);
    Q_INVOKABLE void dragCancel();
    // A scroll over the stage; true when the stage claims it.
    Q_INVOKABLE bool scrollBy(double dx, double dy);
    Q_INVOKABLE void checkOnScreen();
    void enterLowCostMode();
    void setOnScreenForTesting(bool on);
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
    void phasesChanged();
    void motionInputsChanged();
    void trackMirrorChanged();
    void browseOffsetChanged();
    void motionChanged();
    // The centred card changed under a browse: the screen ticks.
    void browseTick(int index);
    // The reaction's life ended or it was dismissed now: the screen closes it.
    void dismissRequested();
    // Open the all-wins view: a dialog when `dialog`, else a bottom sheet.
    void showAllRequested(bool dialog, double sheetStart);
    // After the show-all view closed: where focus goes back.
    void focusReturnRequested(bool toReactionAll);

private:
    static DailyWheelSceneStartUpSeams& startUpSeams();
    void syncAnimations();
    void pushValueThrottled();
    void cancelThrottledPush();
    void syncTrackMirrorNow();
    void setMirror(double value);
    void onPushWindowEnd();
    void setBrowseOffset(double offset);
    void recomputeCentredIndex();
    void armBrowseTicks();
    void stopBrowseMove();
    void beginBrowsing();
    void endBrowsing();
    void snapBrowse();
    void setPhase(double& phase, double value);
    void onLoopValue(QVariantAnimation* loop, double& phase, std::optional<int>& stamp, int gapMs);
    void onLifecycle(bool resumed);
    void motionInputsChangedFor(bool spinEnded, bool landedChanged, bool pausedOff);

    void cancelTimer();
    void readSystemReduced();
    void setShowAllOpen(bool open);

    bool mounted_ = true;
    bool started_ = false;
    QPointer<PostFrameBatcher> batcher_;
    QList<QMetaObject::Connection> lifecycleConnections_;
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

    // Motion.
    double auraPhase_ = kAuraRest;
    double pulsePhase_ = kPulseRest;
    double ambientPhase_ = kAmbientRest;
    QVariantAnimation* auraLoop_ = nullptr;
    QVariantAnimation* pulseLoop_ = nullptr;
    QVariantAnimation* ambientLoop_ = nullptr;
    QVariantAnimation* browseAnimation_ = nullptr;
    std::optional<int> auraStamp_, pulseStamp_, ambientStamp_;
    double trackOffset_ = 0;
    int cardCount_ = 0;
    bool spinning_ = false;
    bool landed_ = false;
    bool paused_ = false;
    bool animationsEnabled_ = true;
    bool handheld_ = false;
    bool tickersEnabled_ = true;
    bool wideLayout_ = true;
    QPointer<QQuickItem> stage_;
    double trackMirror_ = 0;
    double browseOffset_ = 0;
    int centredIndex_ = 0;
    bool browsing_ = false;
    bool browseTicksArmed_ = false;
    bool lowCost_ = false;
    bool onScreen_ = true;
    ForegroundFlag foreground_;
    DailyWheelScrollSum scrollSum_;
    Clock* pushClock_ = nullptr;
    Clock::TimerId pushTimer_ = 0;
    std::optional<double> pendingPush_;
};

}  // namespace quorvinel
