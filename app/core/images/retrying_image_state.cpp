#include "core/images/retrying_image_state.h"

#include "core/async/zone.h"
#include "core/images/app_images.h"

#include <QPointer>

namespace quorvinel {

RetryingNetworkImageState::RetryingNetworkImageState(QObject* parent) : QObject(parent) {}

RetryingNetworkImageState::~RetryingNetworkImageState() { cancelTimer(); }

QString RetryingNetworkImageState::viewKey() const {
    return QStringLiteral("retrying-image:%1:%2").arg(source_).arg(attempt_);
}

void RetryingNetworkImageState::setSource(const QString& source) {
    const QString trimmed = source.trimmed();
    if (trimmed == source_) return;
    source_ = trimmed;
    // The retry belonged to the old source.
    cancelTimer();
    if (pending_) {
        pending_ = false;
        emit retryPendingChanged();
    }
    // Another picture starts again with its own two retries.
    const bool attemptMoved = attempt_ != 0;
    attempt_ = 0;
    emit sourceChanged();
    if (attemptMoved) emit attemptChanged();
}

void RetryingNetworkImageState::scheduleRetry() {
    if (source_.isEmpty() || pending_ || attempt_ >= kMaxAttempt) return;
    pending_ = true;
    emit retryPendingChanged();
    const auto delay = attempt_ == 0 ? kFirstRetryDelay : kSecondRetryDelay;
    QPointer<RetryingNetworkImageState> self(this);
    timerClock_ = &Clock::current();
    timer_ = timerClock_->startTimer(delay, false, Zone::bind([self, scheduledFor = source_] {
                                         if (self) self->onTimer(scheduledFor);
                                     }));
}

void RetryingNetworkImageState::cancelTimer() {
    if (timerClock_) Clock::stopTimerOn(timerClock_, timer_);
    timerClock_ = nullptr;
    timer_ = 0;
}

void RetryingNetworkImageState::onTimer(const QString& scheduledFor) {
    timerClock_ = nullptr;
    timer_ = 0;
    try {
        evictCachedImageForSource(scheduledFor);
    } catch (...) {
    }
    if (source_ != scheduledFor) return;
    ++attempt_;
    pending_ = false;
    emit retryPendingChanged();
    emit attemptChanged();
}

}  // namespace quorvinel

#include "moc_retrying_image_state.cpp"
