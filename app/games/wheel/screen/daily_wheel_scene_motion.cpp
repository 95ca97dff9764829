// The stage's moving side: the three loops and their throttled phases, the
// track mirror, browsing by steps, drags and the wheel, the on-screen check,
// the app's lifecycle and low-cost mode.

#include "games/wheel/screen/daily_wheel_scene_state.h"

#include "core/boot/app_lifecycle.h"
#include "core/ui/post_frame_batcher.h"
#include "core/ui/visibility.h"

#include <QEasingCurve>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <cmath>

namespace quorvinel {

namespace {

const QString kOnScreenCheck = QStringLiteral("DailyWheelScene.checkOnScreen");

QVariantAnimation* makeLoop(QObject* parent, std::chrono::milliseconds each, bool forthAndBack) {
    auto* loop = new QVariantAnimation(parent);
    loop->setStartValue(0.0);
    loop->setEndValue(forthAndBack ? 0.0 : 1.0);
    if (forthAndBack) loop->setKeyValueAt(0.5, 1.0);
    loop->setDuration(int(each.count() * (forthAndBack ? 2 : 1)));
    loop->setLoopCount(-1);
    return loop;
}

bool ticking(const QVariantAnimation* loop) { return loop && loop->state() == QAbstractAnimation::Running; }

double loopValue(const QVariantAnimation* loop) {
    return loop && loop->currentValue().isValid() ? loop->currentValue().toDouble() : 0;
}

}  // namespace

DailyWheelSceneStartUpSeams& DailyWheelSceneState::startUpSeams() {
    static DailyWheelSceneStartUpSeams seams;
    return seams;
}

void DailyWheelSceneState::setStartUpSeamsForTesting(DailyWheelSceneStartUpSeams seams) {
    startUpSeams() = std::move(seams);
}

void DailyWheelSceneState::componentComplete() { start(); }

// The scene's first insertion; nothing here waits.
void DailyWheelSceneState::start() {
    if (started_) return;
    started_ = true;
    // Read again: the platform may have answered since construction.
    readSystemReduced();
    connect(&MotionPolicy::instance(), &MotionPolicy::changed, this, &DailyWheelSceneState::readSystemReduced);
    const DailyWheelSceneStartUpSeams& seams = startUpSeams();
    const auto step = [&seams](const char* name) {
        if (seams.trace) seams.trace(QString::fromUtf8(name));
    };
    batcher_ = seams.batcher ? seams.batcher : &PostFrameBatcher::instance();
    AppLifecycle& lifecycle = AppLifecycle::instance();

    // 1. Lifecycle observer.
    lifecycleConnections_ << connect(&lifecycle, &AppLifecycle::stateChanged, this,
                                     [this](AppLifecycleState state) { onLifecycle(state == AppLifecycleState::Resumed); });
    lifecycleConnections_ << connect(&lifecycle, &AppLifecycle::memoryPressure, this,
                                     &DailyWheelSceneState::enterLowCostMode);
    step("lifecycle observer");
    // 2. The visibility step on the batcher's shared tick.
    batcher_->add(this, kOnScreenCheck, [this] { checkOnScreen(); });
    step("visibility step");
    // 3. Resumed, or no state known yet.
    const std::optional<AppLifecycleState> state =
        seams.lifecycleState ? seams.lifecycleState() : std::optional(lifecycle.state());
    foreground_.onLifecycleChanged(!state || *state == AppLifecycleState::Resumed);
    step("resumed flag");
    // 4. The loops, created but not started.
    auraLoop_ = makeLoop(this, kAuraLoop, false);
    pulseLoop_ = makeLoop(this, kPulseLoop, true);
    ambientLoop_ = makeLoop(this, kAmbientLoop, false);
    step("loops");
    // 5. The track offset copy and its throttled feed.
    trackMirror_ = trackOffset_;
    step("offset copy");
    // 6. The loop values, from their controllers (0).
    auraPhase_ = loopValue(auraLoop_);
    pulsePhase_ = loopValue(pulseLoop_);
    ambientPhase_ = loopValue(ambientLoop_);
    step("loop values");
    // 7. The mirrors, rate-limited on frame time.
    connect(auraLoop_, &QVariantAnimation::valueChanged, this,
            [this] { onLoopValue(auraLoop_, auraPhase_, auraStamp_, 30); });
    connect(pulseLoop_, &QVariantAnimation::valueChanged, this,
            [this] { onLoopValue(pulseLoop_, pulsePhase_, pulseStamp_, 30); });
    connect(ambientLoop_, &QVariantAnimation::valueChanged, this,
            [this] { onLoopValue(ambientLoop_, ambientPhase_, ambientStamp_, 34); });
    step("mirrors");
    // 8. The settle controller with its value and status listeners.
    browseAnimation_ = new QVariantAnimation(this);
    browseAnimation_->setDuration(kBrowseMs);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
    browseAnimation_->setEasingCurve(curve);
    connect(browseAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (browseAnimation_->state() == QAbstractAnimation::Running) setBrowseOffset(v.toDouble());
    });
    connect(browseAnimation_, &QVariantAnimation::finished, this, [this] {
        if (browsing_) {
            browseTicksArmed_ = false;
            endBrowsing();
        }
    });
    step("settle");
    // 9. The scene's own offset moves the card under the pointer.
    connect(this, &DailyWheelSceneState::browseOffsetChanged, this, &DailyWheelSceneState::recomputeCentredIndex);
    step("scene offset listener");
    // 10. The card under the pointer now.
    recomputeCentredIndex();
    step("card index");
    // 11. A result already shown closes after its life.
    armReactionTimer();
    step("result auto close");
    // 12. The run after the next frame (normally pending from step 2).
    batcher_->schedule();
    step("schedule");
    syncAnimations();
}

bool DailyWheelSceneState::auraLoopRunning() const { return ticking(auraLoop_); }
bool DailyWheelSceneState::pulseLoopRunning() const { return ticking(pulseLoop_); }
bool DailyWheelSceneState::ambientLoopRunning() const { return ticking(ambientLoop_); }

void DailyWheelSceneState::setPhase(double& phase, double value) {
    if (phase == value) return;
    phase = value;
    emit phasesChanged();
}

// The loop's own running time stands for the frame time: a stepped driver
// moves it exactly, and a restart puts it before the stamp.
void DailyWheelSceneState::onLoopValue(QVariantAnimation* loop, double& phase, std::optional<int>& stamp, int gapMs) {
    if (!ticking(loop)) return;
    const int now = loop->currentTime();
    if (stamp && now >= *stamp && now - *stamp < gapMs) return;
    stamp = now;
    setPhase(phase, loopValue(loop));
}

void DailyWheelSceneState::syncAnimations() {
    if (!auraLoop_) return;
    if (ambientRunning()) {
        ambientStamp_.reset();
        if (!ticking(ambientLoop_)) ambientLoop_->start();
    } else {
        ambientLoop_->stop();
        if (!animationsEnabled_ || systemReduced_ || lowCost_) setPhase(ambientPhase_, kAmbientRest);
    }
    if (!systemReduced_ && motionEnabled() && !lowCost_) {
        if (spinning_ || !reactionId_.isEmpty() || browsing_) {
            auraLoop_->stop();
            pulseLoop_->stop();
            setPhase(auraPhase_, loopValue(auraLoop_));
            setPhase(pulsePhase_, loopValue(pulseLoop_));
        } else {
            auraStamp_.reset();
            pulseStamp_.reset();
            if (!ticking(auraLoop_)) auraLoop_->start();
            if (!ticking(pulseLoop_)) pulseLoop_->start();
        }
    } else {
        auraLoop_->stop();
        pulseLoop_->stop();
        setPhase(auraPhase_, kAuraRest);
        setPhase(pulsePhase_, kPulseRest);
    }
}

// --- the track mirror ---------------------------------------------------------

void DailyWheelSceneState::setMirror(double value) {
    if (trackMirror_ == value) return;
    trackMirror_ = value;
    emit trackMirrorChanged();
    recomputeCentredIndex();
}

void DailyWheelSceneState::cancelThrottledPush() {
    if (pushTimer_) Clock::stopTimerOn(pushClock_, std::exchange(pushTimer_, 0));
    pendingPush_.reset();
}

void DailyWheelSceneState::pushValueThrottled() {
    if (!motionAllowed()) {
        cancelThrottledPush();
        return;
    }
    const double v = trackOffset_;
    if (!handheld_ && !lowCost_) {
        cancelThrottledPush();
        setMirror(v);
        return;
    }
    if (!pushTimer_ && !pendingPush_ && v == trackMirror_) return;
    pendingPush_ = v;
    if (pushTimer_) return;
    setMirror(*std::exchange(pendingPush_, std::nullopt));
    QPointer<DailyWheelSceneState> self(this);
    pushClock_ = &Clock::current();
    pushTimer_ = pushClock_->startTimer(kMirrorWindow, false, [self] {
        if (self) self->onPushWindowEnd();
    });
}

void DailyWheelSceneState::onPushWindowEnd() {
    pushTimer_ = 0;
    if (!mounted_ || !motionAllowed()) {
        pendingPush_.reset();
        return;
    }
    if (!pendingPush_) return;
    setMirror(*std::exchange(pendingPush_, std::nullopt));
    QPointer<DailyWheelSceneState> self(this);
    pushClock_ = &Clock::current();
    pushTimer_ = pushClock_->startTimer(kMirrorWindow, false, [self] {
        if (self) self->onPushWindowEnd();
    });
}

void DailyWheelSceneState::syncTrackMirrorNow() {
    cancelThrottledPush();
    if (motionAllowed()) setMirror(trackOffset_);
}

// --- inputs ---------------------------------------------------------------------

void DailyWheelSceneState::setTrackOffset(double offset) {
    const double v = std::isfinite(offset) ? offset : 0;
    if (v == trackOffset_) return;
    trackOffset_ = v;
    emit motionInputsChanged();
    pushValueThrottled();
}

void DailyWheelSceneState::setCardCount(int count) {
    if (count == cardCount_) return;
    cardCount_ = count;
    emit motionInputsChanged();
    recomputeCentredIndex();
}

void DailyWheelSceneState::setSpinning(bool on) {
    if (on == spinning_) return;
    spinning_ = on;
    if (on) {
        stopBrowseMove();
        browseTicksArmed_ = false;
        browsing_ = false;
        scrollSum_.sum = 0;
        setBrowseOffset(0);
    }
    emit motionInputsChanged();
    recomputeCentredIndex();
    motionInputsChangedFor(!on, false, false);
}

void DailyWheelSceneState::setLanded(bool on) {
    if (on == landed_) return;
    landed_ = on;
    emit motionInputsChanged();
    motionInputsChangedFor(false, true, false);
}

void DailyWheelSceneState::setPaused(bool on) {
    if (on == paused_) return;
    paused_ = on;
    emit motionInputsChanged();
    motionInputsChangedFor(false, false, !on);
}

void DailyWheelSceneState::setAnimationsEnabled(bool on) {
    if (on == animationsEnabled_) return;
    animationsEnabled_ = on;
    emit motionInputsChanged();
    if (on) {
        pushValueThrottled();
    } else {
        pointerLeft();
        syncTrackMirrorNow();
    }
    motionInputsChangedFor(false, false, false);
}

void DailyWheelSceneState::motionInputsChangedFor(bool spinEnded, bool landedChanged, bool pausedOff) {
    if (spinEnded || landedChanged || pausedOff) {
        syncTrackMirrorNow();
    } else {
        pushValueThrottled();
    }
    emit motionChanged();
    syncAnimations();
}

void DailyWheelSceneState::setHandheld(bool on) {
    if (on == handheld_) return;
    handheld_ = on;
    emit motionInputsChanged();
    pushValueThrottled();
    syncAnimations();
}

void DailyWheelSceneState::setTickersEnabled(bool on) {
    if (on == tickersEnabled_) return;
    tickersEnabled_ = on;
    emit motionInputsChanged();
    emit motionChanged();
    pushValueThrottled();
    syncAnimations();
}

void DailyWheelSceneState::setWideLayout(bool on) {
    if (on == wideLayout_) return;
    wideLayout_ = on;
    emit motionInputsChanged();
}

QQuickItem* DailyWheelSceneState::stageItem() const { return stage_; }

void DailyWheelSceneState::setStageItem(QQuickItem* item) {
    if (item == stage_) return;
    if (stage_) disconnect(stage_, nullptr, this, nullptr);
    stage_ = item;
    if (item) {
        // A stage shown or resized is measured again once its layout settles.
        for (auto sig : {&QQuickItem::visibleChanged, &QQuickItem::widthChanged, &QQuickItem::heightChanged})
            connect(item, sig, this, &DailyWheelSceneState::checkOnScreen, Qt::QueuedConnection);
        QMetaObject::invokeMethod(this, &DailyWheelSceneState::checkOnScreen, Qt::QueuedConnection);
    }
    emit motionInputsChanged();
    PostFrameBatcher::scheduleNow();
}

void DailyWheelSceneState::onLifecycle(bool resumed) {
    if (!foreground_.onLifecycleChanged(resumed)) return;
    emit motionChanged();
    pushValueThrottled();
    syncAnimations();
}

void DailyWheelSceneState::enterLowCostMode() {
    if (lowCost_) return;
    lowCost_ = true;
    stopBrowseMove();
    browseTicksArmed_ = false;
    browsing_ = false;
    snapBrowse();
    emit motionChanged();
    syncAnimations();
}

// --- on screen ------------------------------------------------------------------

void DailyWheelSceneState::checkOnScreen() {
    if (!stage_ || paused_) return;
    bool on = isVisibleOnScreen(stage_, 0);
    if (on && stage_->width() > 0 && stage_->height() > 0) {
        const QRectF box = globalRectOf(stage_, QRectF(0, 0, stage_->width(), stage_->height()));
        const std::optional<QSizeF> screen = visibilityScreenSize(stage_);
        const double top = std::max(0.0, box.top());
        const double bottom = std::min(box.bottom(), screen ? screen->height() : 0.0);
        on = isEnoughOnScreen(box.height(), std::max(0.0, bottom - top));
    }
    if (on == onScreen_) return;
    onScreen_ = on;
    emit motionChanged();
    pushValueThrottled();
    syncAnimations();
}

void DailyWheelSceneState::setOnScreenForTesting(bool on) {
    if (on == onScreen_) return;
    onScreen_ = on;
    emit motionChanged();
    pushValueThrottled();
    syncAnimations();
}

// --- browsing -------------------------------------------------------------------

void DailyWheelSceneState::recomputeCentredIndex() {
    const int index = dailyWheelCentredIndex(trackMirror_, browseOffset_);
    if (index == centredIndex_) return;
    centredIndex_ = index;
    emit browseOffsetChanged();
}

void DailyWheelSceneState::setBrowseOffset(double offset) {
    const double v = std::isfinite(offset) ? offset : 0;
    if (v == browseOffset_) return;
    browseOffset_ = v;
    const int before = centredIndex_;
    centredIndex_ = dailyWheelCentredIndex(trackMirror_, browseOffset_);
    emit browseOffsetChanged();
    if (browseTicksArmed_ && browsingAllowed() && centredIndex_ != before) emit browseTick(centredIndex_);
}

void DailyWheelSceneState::armBrowseTicks() {
    if (browseTicksArmed_) return;
    recomputeCentredIndex();
    browseTicksArmed_ = true;
}

void DailyWheelSceneState::stopBrowseMove() {
    if (browseAnimation_) {
        const QSignalBlocker quiet(browseAnimation_);
        browseAnimation_->stop();
    }
}

void DailyWheelSceneState::beginBrowsing() {
    if (systemReduced_ || browsing_) return;
    browsing_ = true;
    emit motionChanged();
    syncAnimations();
}

void DailyWheelSceneState::endBrowsing() {
    if (!browsing_) return;
    browsing_ = false;
    emit motionChanged();
    syncAnimations();
}

void DailyWheelSceneState::snapBrowse() { setBrowseOffset(dailyWheelRoundHalfAway(browseOffset_)); }

void DailyWheelSceneState::browseBy(int step) {
    if (!browsingAllowed() || cardCount_ < 2 || step == 0) return;
    // A move under way continues from where it is headed.
    const double from = browseAnimation_ && browseAnimation_->state() == QAbstractAnimation::Running
                            ? browseAnimation_->endValue().toDouble()
                            : browseOffset_;
    moveBrowseTo(from + (step > 0 ? 1 : -1));
}

void DailyWheelSceneState::moveBrowseTo(double target) {
    if (!std::isfinite(target)) return;
    stopBrowseMove();
    armBrowseTicks();
    if (systemReduced_) {
        setBrowseOffset(target);
        browseTicksArmed_ = false;
        return;
    }
    beginBrowsing();
    browseAnimation_->setStartValue(browseOffset_);
    browseAnimation_->setEndValue(target);
    browseAnimation_->start();
}

void DailyWheelSceneState::dragUpdate(double deltaX) {
    if (!browsingAllowed() || cardCount_ < 2) return;
    stopBrowseMove();
    armBrowseTicks();
    beginBrowsing();
    setBrowseOffset(browseOffset_ + dailyWheelDragCards(deltaX, wideLayout_));
}

void DailyWheelSceneState::dragEnd(double velocityX) {
    if (!browsingAllowed()) return;
    moveBrowseTo(dailyWheelDragTarget(browseOffset_, velocityX));
}

void DailyWheelSceneState::dragCancel() {
    browseTicksArmed_ = false;
    endBrowsing();
}

bool DailyWheelSceneState::scrollBy(double dx, double dy) {
    if (!browsingAllowed()) return true;
    const int step = scrollSum_.add(dx, dy);
    if (step != 0) browseBy(step);
    return true;
}

}  // namespace quorvinel
