#include "games/wheel/screen/daily_wheel_scene_state.h"

#include "core/errors.h"
#include "core/motion_policy.h"
#include "core/ui/post_frame_batcher.h"

#include <QAccessible>

#include <cmath>

namespace quorvinel {

DailyWheelSceneState::DailyWheelSceneState(QObject* parent) : QObject(parent) { readSystemReduced(); }

DailyWheelSceneState::~DailyWheelSceneState() {
    // Work resumed from here (the open view's completion) must not touch the
    // stage any more.
    mounted_ = false;
    cancelTimer();
    cancelThrottledPush();
    if (batcher_) batcher_->remove(this, QStringLiteral("DailyWheelScene.checkOnScreen"));
    for (const QMetaObject::Connection& c : std::as_const(lifecycleConnections_)) disconnect(c);
    if (showAllView_) std::exchange(showAllView_, std::nullopt)->complete();
}

void DailyWheelSceneState::readSystemReduced() {
    const bool reduced = systemReducedOverride_.value_or(!MotionPolicy::instance().animationsEnabled() ||
                                                         QAccessible::isActive());
    if (reduced == systemReduced_) return;
    systemReduced_ = reduced;
    emit systemReducedChanged();
    pushValueThrottled();
    if (reduced) {
        pointerLeft();
        stopBrowseMove();
        browseTicksArmed_ = false;
        browsing_ = false;
        snapBrowse();
    }
    emit motionChanged();
    syncAnimations();
}

void DailyWheelSceneState::setSystemReducedForTesting(std::optional<bool> reduced) {
    systemReducedOverride_ = reduced;
    readSystemReduced();
}

QString DailyWheelSceneState::actionLabel() const { return dailyWheelStageActionLabel(); }

bool DailyWheelSceneState::showAllOffered() const {
    return !reactionId_.isEmpty() && dailyWheelShowAllOffered(reactionWinCount_, reactionCount_);
}

void DailyWheelSceneState::setReactionId(const QString& id) {
    if (id == reactionId_) return;
    reactionId_ = id;
    // A new reaction starts its countdown from full.
    if (reactionEpoch_ != 0) {
        reactionEpoch_ = 0;
        emit showAllChanged();
    }
    emit reactionChanged();
    armReactionTimer();
    motionInputsChangedFor(false, false, false);
}

void DailyWheelSceneState::setReactionWinCount(int count) {
    if (count == reactionWinCount_) return;
    reactionWinCount_ = count;
    emit reactionChanged();
}

void DailyWheelSceneState::setReactionCount(int count) {
    if (count == reactionCount_) return;
    reactionCount_ = count;
    emit reactionChanged();
}

void DailyWheelSceneState::setCanDismiss(bool can) {
    if (can == canDismiss_) return;
    canDismiss_ = can;
    emit reactionChanged();
    armReactionTimer();
}

void DailyWheelSceneState::cancelTimer() {
    if (timer_) Clock::stopTimerOn(timerClock_, std::exchange(timer_, 0));
}

void DailyWheelSceneState::armReactionTimer() {
    cancelTimer();
    recordedId_ = reactionId_.isEmpty() ? std::nullopt : std::optional<QString>(reactionId_);
    if (showAllOpen_ || !recordedId_ || !canDismiss_) {
        emit timerChanged();
        return;
    }
    const QString armedFor = *recordedId_;
    QPointer<DailyWheelSceneState> self(this);
    timerClock_ = &Clock::current();
    timer_ = timerClock_->startTimer(kReactionLife, false, [self, armedFor] {
        if (!self || !self->mounted_) return;
        self->timer_ = 0;
        if (self->showAllOpen_ || self->recordedId_ != armedFor || self->reactionId_ != armedFor) {
            emit self->timerChanged();
            return;
        }
        self->recordedId_.reset();
        emit self->timerChanged();
        emit self->dismissRequested();
    });
    emit timerChanged();
}

void DailyWheelSceneState::dismissNow() {
    if (reactionId_.isEmpty() || recordedId_ != reactionId_) return;
    cancelTimer();
    recordedId_.reset();
    emit timerChanged();
    if (canDismiss_) emit dismissRequested();
}

void DailyWheelSceneState::setShowAllOpen(bool open) {
    if (open == showAllOpen_) return;
    showAllOpen_ = open;
    emit showAllChanged();
    syncAnimations();
}

void DailyWheelSceneState::openShowAll(const QString& reactionId, double screenWidth) {
    // At 600 px and more (or with no width known) a dialog, else a sheet.
    const bool dialog = !(std::isfinite(screenWidth) && screenWidth < 600);
    const double start = dailyWheelShowAllSheetStart(reactionWinCount_);
    QPointer<DailyWheelSceneState> self(this);
    launch([self, reactionId, dialog, start]() -> Task<void> {
        if (!self) co_return;
        try {
            co_await self->runShowAll(reactionId, [self, dialog, start]() -> Task<void> {
                if (!self) return Task<void>::ready();
                self->showAllView_.emplace();
                Task<void> closed = self->showAllView_->task();
                emit self->showAllRequested(dialog, start);
                return closed;
            });
        } catch (const std::exception& e) {
            // The view's own failure: logged, the stage already cleaned up.
            qWarning("Daily wheel all-wins view failed: %s", e.what());
        }
    });
}

void DailyWheelSceneState::showAllClosed() {
    if (showAllView_) std::exchange(showAllView_, std::nullopt)->complete();
}

void DailyWheelSceneState::showAllFailed(const QString& error) {
    if (showAllView_) std::exchange(showAllView_, std::nullopt)->completeError(MessageException(error));
}

Task<void> DailyWheelSceneState::runShowAll(QString reactionId, std::function<Task<void>()> view) {
    if (!mounted_ || showAllOpen_ || reactionId.isEmpty() || reactionId != reactionId_ || recordedId_ != reactionId ||
        !showAllOffered())
        co_return;
    setShowAllOpen(true);
    cancelTimer();
    emit timerChanged();
    QPointer<DailyWheelSceneState> self(this);
    std::exception_ptr failure;
    try {
        co_await view();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->mounted_) {
        self->showAllView_.reset();
        self->setShowAllOpen(false);
        const bool same = self->reactionId_ == reactionId;
        if (same) {
            ++self->reactionEpoch_;
            emit self->showAllChanged();
        }
        // Also for a reaction that came while the view was open: it got no
        // timer then and would otherwise never go.
        self->armReactionTimer();
        emit self->focusReturnRequested(same);
    }
    if (failure) std::rethrow_exception(failure);
}

void DailyWheelSceneState::pointerMoved(double x, double y, double width, double height, bool animationsEnabled,
                                        bool handheld) {
    if (!animationsEnabled || systemReduced_ || handheld) return;
    const QPointF target = dailyWheelParallaxTarget(x, y, width, height);
    if (!(std::isfinite(width) && width > 0 && std::isfinite(height) && height > 0)) return;
    const QPointF d = target - parallax_;
    if (d.x() * d.x() + d.y() * d.y() < 0.0002) return;
    parallax_ = target;
    emit parallaxChanged();
}

void DailyWheelSceneState::pointerLeft() {
    if (parallax_.isNull()) return;
    parallax_ = {};
    emit parallaxChanged();
}

DailyWheelStageLayout DailyWheelSceneState::layoutForAvailable(double width, double height, double screenWidth) const {
    const double w = std::isfinite(width) ? width : screenWidth;
    return computeStageLayout(w, height);
}

QVariantList DailyWheelSceneState::countChoices(const QVariantList& offered, int chosen) const {
    QList<int> counts;
    for (const QVariant& v : offered) counts.append(v.toInt());
    QVariantList out;
    for (int c : dailyWheelCountChoices(counts, chosen)) out.append(c);
    return out;
}

namespace {
std::optional<int> maximumOf(double m) {
    return std::isfinite(m) && m > 0 ? std::optional<int>(int(m)) : std::nullopt;
}
}  // namespace

int DailyWheelSceneState::coverDecodeWidth(double maximum, double artWidth, double artHeight, double boxWidth,
                                           double boxHeight, double devicePixelRatio, double scale) const {
    return stageCoverDecodeWidth(maximumOf(maximum), {artWidth, artHeight}, {boxWidth, boxHeight}, devicePixelRatio,
                                 scale);
}

int DailyWheelSceneState::containDecodeWidth(double maximum, double artWidth, double artHeight, double boxWidth,
                                             double boxHeight, double devicePixelRatio) const {
    return stageContainDecodeWidth(maximumOf(maximum), {artWidth, artHeight}, {boxWidth, boxHeight}, devicePixelRatio);
}

QVariantMap DailyWheelSceneState::heroineFor(int multiplier) const {
    const DailyWheelHeroine& h = dailyWheelHeroineFor(multiplier);
    return {{QStringLiteral("multiplier"), h.multiplier}, {QStringLiteral("name"), h.name},
            {QStringLiteral("asset"), h.asset},           {QStringLiteral("artWidth"), h.artSize.width()},
            {QStringLiteral("artHeight"), h.artSize.height()}, {QStringLiteral("accent"), h.accent}};
}

}  // namespace quorvinel

#include "moc_daily_wheel_scene_state.cpp"
