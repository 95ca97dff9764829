#include "shell/home/header_auto_hide_tracker.h"

#include "core/async/clock.h"

#include <algorithm>
#include <cmath>

namespace quorvinel::home {

void HeaderAutoHideTracker::userScroll(bool idle) {
    if (!idle) {
        userScrolling_ = true;
        cancelIdleTimer();
    } else if (!dragActive_) {
        userScrolling_ = false;
    }
}

void HeaderAutoHideTracker::scrollStart(bool withDrag) {
    if (withDrag) {
        cancelIdleTimer();
        clearSums();
        dragActive_ = true;
        userScrolling_ = true;
        flingAfterDrag_ = false;
        return;
    }
    if (dragActive_) return;
    flingAfterDrag_ = userScrolling_;
    if (flingAfterDrag_) {
        cancelIdleTimer();
    } else {
        clearSums();
    }
}

void HeaderAutoHideTracker::scrollEnd() {
    if (dragActive_) {
        dragActive_ = flingAfterDrag_ = userScrolling_ = false;
        clearSums();
    } else if (flingAfterDrag_) {
        flingAfterDrag_ = userScrolling_ = false;
        startIdleTimer();
    } else {
        userScrolling_ = false;
        clearSums();
    }
}

void HeaderAutoHideTracker::startIdleTimer() {
    const quint64 serial = ++idleSerial_;
    idleTimer_ = serial;
    if (!context_) return;
    clock::singleShot(kIdleDelay, context_, [this, serial] {
        if (idleTimer_ != serial) return;
        idleTimer_ = 0;
        clearSums();
    });
}

HeaderAutoHideTracker::Answer HeaderAutoHideTracker::scrollUpdate(double step, double pixels, double viewport,
                                                                  bool withDrag, bool headerVisible) {
    return this->step(std::isfinite(step) ? step : 0, pixels, viewport, withDrag, headerVisible);
}

HeaderAutoHideTracker::Answer HeaderAutoHideTracker::overscroll(double overscroll, double pixels, double viewport,
                                                                bool withDrag, bool headerVisible) {
    return step(std::isfinite(overscroll) ? overscroll : 0, pixels, viewport, withDrag, headerVisible);
}

HeaderAutoHideTracker::Answer HeaderAutoHideTracker::step(double step, double pixels, double viewport,
                                                          bool withDrag, bool headerVisible) {
    const bool userDriven = withDrag || dragActive_ || flingAfterDrag_;
    const double position = std::isfinite(pixels) ? std::max(0.0, pixels) : 0.0;
    const double view = std::isfinite(viewport) && viewport > 0 ? viewport : kFallbackViewport;
    if (position <= 1) {
        clearSums();
        return headerVisible ? Answer::None : Answer::Show;
    }
    if (!userDriven || (!headerVisible && step > 0)) {
        clearSums();
        return Answer::None;
    }
    if (std::abs(step) < kMinStep) return Answer::None;
    if (!headerVisible) {
        towardsEnd_ = 0;
        towardsTop_ += std::abs(step);
        if (towardsTop_ >= view) {
            clearSums();
            return Answer::Show;
        }
        return Answer::None;
    }
    towardsTop_ = 0;
    towardsEnd_ = std::max(0.0, towardsEnd_ + step);
    const double threshold = phone_ ? kPhoneHideDistance : kHideDistance;
    if (step > 0 && position > kTopGuard && towardsEnd_ >= threshold) {
        clearSums();
        return Answer::Hide;
    }
    return Answer::None;
}

void HeaderAutoHideTracker::reset() {
    cancelIdleTimer();
    userScrolling_ = dragActive_ = flingAfterDrag_ = false;
    clearSums();
}

}  // namespace quorvinel::home
