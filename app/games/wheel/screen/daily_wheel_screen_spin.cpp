// The spin from press to prize.
#include "games/wheel/screen/daily_wheel_screen_state.h"

#include "games/wheel/daily_wheel_sound.h"

#include "core/auth/current_profile_refresher.h"
#include "core/texts/translate.h"

#include <QEasingCurve>
#include <QPointF>
#include <QVariantAnimation>

#include <algorithm>

namespace quorvinel {

Task<void> DailyWheelScreenState::spin() {
    // Everything up to the first await runs in the press's own turn, so a
    // second press finds `spinning` already set. Not while a bonus claim
    // runs: its state would land first and the spin's would replace it, so
    // the claimed spins would vanish while the toast says they were added.
    if (!wheelState_ || wheelState_->remainingSpins < 1 || loading_ || spinning_ || reaction_ || claimingBonusKey_)
        co_return;
    QPointer<DailyWheelScreenState> self(this);
    const std::shared_ptr<const DailyWheelState> before = wheelState_;
    const int count = std::clamp<qint64>(dailyWheelEffectiveCount(*before, spinCount_), 1, before->remainingSpins);
    spinning_ = true;
    resultShown_ = false;
    reaction_.reset();
    spinningCount_ = count;
    loadError_ = nullptr;
    emit changed();

    DailyWheelState newState;
    QList<DailyWheelPrize> wins;
    std::optional<DailyWheelPrize> featured;
    DailyWheelTrack track;
    bool landed = false;
    try {
        co_await DailyWheelSound::stopAll();
        if (!isShown(self)) co_return;
        bool answered = false;
        try {
            newState = co_await backend_.spin(count);
            answered = true;
        } catch (...) {
            if (!isShown(self)) co_return;
            throw;
        }
        // The spin is used up on the server: the rest of the app hears of it
        // even when the page has gone meanwhile.
        if (!isShown(self)) {
            if (answered) publishDailyWheelState(newState);
            co_return;
        }
        wins = newState.wins;
        if (wins.isEmpty() && newState.win) wins = {*newState.win};
        if (!wins.isEmpty()) featured = featuredPrize(wins);
        else featured = newState.win;
        QList<DailyWheelPrize> pool = before->carousel;
        if (pool.isEmpty()) {
            pool = newState.carousel;
            if (featured) pool.prepend(*featured);
        }
        if (rngSource_) {
            std::mt19937 rng = rngSource_();
            track = buildSpinTrack(pool, featured, rng);
        } else {
            track = buildSpinTrack(pool, featured);
        }
        trackCards_ = track.cards;
        stopIndex_ = track.stopIndex;
        resultShown_ = false;
        emit changed();
        setTrackOffset(0);
        if (!reducedMotion_) {
            co_await clock::delay(kPreScrollPause);
            if (!isShown(self)) {
                publishDailyWheelState(newState);
                co_return;
            }
        }
        const bool jump = reducedMotion_;
        tickGate_.reset(kDailyWheelCardPitch, trackOffset_);
        landed = co_await scrollTrackTo(track.stopIndex, jump);
        if (!isShown(self)) {
            publishDailyWheelState(newState);
            co_return;
        }
    } catch (...) {
        failSpin(std::current_exception());
        co_return;
    }

    resultShown_ = true;
    emit changed();
    if (featured && landed && animationsEnabled_ && !reducedMotion_) {
        co_await waitWinSoundPause();
        if (!isShown(self)) {
            publishDailyWheelState(newState);
            co_return;
        }
    }
    std::optional<DailyWheelReaction> reaction;
    if (!wins.isEmpty()) reaction = buildSpinReaction(reactionCounter_, wins, count);
    std::optional<qint64> highlight;
    for (const DailyWheelWinner& w : newState.topWins) {
        const bool ours = std::any_of(wins.begin(), wins.end(),
                                      [&](const DailyWheelPrize& p) { return p.spinId > 0 && p.spinId == w.id; });
        if (ours) {
            highlight = w.id;
            break;
        }
    }
    qint64 top = 0;
    for (const DailyWheelWinner& w : newState.topWins) top = std::max(top, w.id);
    lastSeenWinId_ = std::max(lastSeenWinId_, top);

    auto shared = std::make_shared<const DailyWheelState>(newState);
    wheelState_ = shared;
    spinCount_ = dailyWheelEffectiveCount(*shared, spinCount_);
    seedHistory(*shared);
    spinning_ = false;
    reaction_ = reaction;
    resultShown_ = reaction.has_value();
    if (!reaction) {
        trackCards_.clear();
        spinningCount_.reset();
    }
    if (highlight) highlightedWinId_ = highlight;
    emit changed();
    if (!reaction) {
        setTrackOffset(0);
        if (highlight) scheduleHighlightClear(*highlight);
    }
    const QString key = historyKey();
    if (!key.isEmpty() && key != u"all") ensureHistoryLoaded(key);
    publishDailyWheelState(*shared);
    CurrentProfileRefresher::instance().refresh(std::chrono::milliseconds(0), true);
    if (!wins.isEmpty()) playWinSound(wins);
}

void DailyWheelScreenState::failSpin(std::exception_ptr error) {
    tickGate_.reset();
    loadError_ = error;
    spinning_ = false;
    resultShown_ = false;
    trackCards_.clear();
    reaction_.reset();
    spinningCount_.reset();
    emit changed();
    setTrackOffset(0);
    // The state from before the spin stays; the next load shows whether the
    // server counted it.
    emit toastRequested(translateText(wheelErrorText(error)));
}

Task<bool> DailyWheelScreenState::scrollTrackTo(int index, bool jump) {
    QPointer<DailyWheelScreenState> self(this);
    const double target = std::max(0.0, index * kDailyWheelCardPitch);
    stopTrack();
    if (jump || !trackAnimation_) {
        setTrackOffset(target);
        co_return false;
    }
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.445, 0.05), QPointF(0.55, 0.95), QPointF(1, 1));
    trackAnimation_->setEasingCurve(curve);
    trackAnimation_->setStartValue(0.0);
    trackAnimation_->setEndValue(target);
    Completer<bool> run;
    trackRun_ = run;
    trackAnimation_->start();
    const bool ended = co_await run.task();
    if (isShown(self)) setTrackOffset(target);
    co_return ended;
}

void DailyWheelScreenState::onTrackFrame(double value) {
    if (!spinning_ || reducedMotion_) {
        setTrackOffset(value);
        return;
    }
    // The stopwatch is the scroll's own running time, so it stops with it.
    const qint64 elapsedMicros = qint64(trackAnimation_->currentTime()) * 1000;
    if (tickGate_.shouldTick(elapsedMicros, value)) {
        ++ticksPlayed_;
        DailyWheelSound::playTick();
    }
    setTrackOffset(value);
}

Task<void> DailyWheelScreenState::waitWinSoundPause() {
    cancelWinSoundPause();
    Completer<void> wait;
    winSoundWait_ = wait;
    QPointer<DailyWheelScreenState> self(this);
    winSoundTimer_ = Clock::current().startTimer(kWinSoundPause, false, [self, wait] {
        // A newer pause stops this timer first, so the one stored is ours.
        if (isShown(self)) {
            self->winSoundTimer_ = 0;
            self->winSoundWait_.reset();
        }
        wait.complete();
    });
    co_await wait.task();
}

void DailyWheelScreenState::cancelWinSoundPause() {
    if (winSoundTimer_) Clock::current().stopTimer(std::exchange(winSoundTimer_, 0));
    if (winSoundWait_) std::exchange(winSoundWait_, std::nullopt)->complete();
}

void DailyWheelScreenState::dismissSpinResult() {
    if (!reaction_ && !resultShown_ && !spinningCount_) return;
    reaction_.reset();
    resultShown_ = false;
    trackCards_.clear();
    spinningCount_.reset();
    emit changed();
    setTrackOffset(0);
    if (highlightedWinId_) scheduleHighlightClear(*highlightedWinId_);
}

void DailyWheelScreenState::scheduleHighlightClear(qint64 id) {
    if (highlightTimer_) Clock::current().stopTimer(std::exchange(highlightTimer_, 0));
    QPointer<DailyWheelScreenState> self(this);
    highlightTimer_ = Clock::current().startTimer(kHighlightFor, false, [self, id] {
        if (!isShown(self)) return;
        self->highlightTimer_ = 0;
        if (self->highlightedWinId_ != id) return;
        self->highlightedWinId_.reset();
        emit self->changed();
    });
}

}  // namespace quorvinel
