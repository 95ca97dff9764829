#include "core/widgets/marquee_text.h"

#include <QPointer>

#include <cmath>

namespace quorvinel {

bool marqueeOverflows(double textWidth, double maxWidth) {
    if (!std::isfinite(maxWidth) || maxWidth <= 0) return false;
    if (!std::isfinite(textWidth)) return false;
    return textWidth > maxWidth + MarqueeTiming::kTolerance;
}

double marqueeBoxHeight(double fontSize) {
    const double size = std::isfinite(fontSize) && fontSize > 0 ? fontSize : 13;
    return size + 5;
}

MarqueeTextState::MarqueeTextState(QObject* parent) : QObject(parent) {}

MarqueeTextState::~MarqueeTextState() { cancel(); }

void MarqueeTextState::setAnimationsDisabled(bool disabled) {
    if (disabled_ == disabled) return;
    disabled_ = disabled;
    // The plain label takes over; a running slide finds the list detached.
    if (disabled_) cancel();
    else if (overflow_) restart();
    emit changed();
}

void MarqueeTextState::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    emit changed();
}

void MarqueeTextState::layout(double textWidth, double maxWidth) {
    const bool overflows = marqueeOverflows(textWidth, maxWidth);
    const double extent = overflows ? std::max(textWidth + MarqueeTiming::kGap - maxWidth, 0.0) : 0.0;
    const bool extentChanged = extent != extent_;
    extent_ = extent;
    if (overflows != overflow_) {
        overflow_ = overflows;
        restart();
        emit changed();
    } else if (extentChanged) {
        emit changed();
    }
}

void MarqueeTextState::cancel() {
    start_.stop();
    period_.stop();
}

void MarqueeTextState::restart() {
    cancel();
    // Without overflow the text stays where it is until it overflows again.
    if (!overflow_ || disabled_) return;
    start_.start(MarqueeTiming::kStart, [this] {
        if (disabled_) return;
        if (shown_) cycle();
        period_.start(MarqueeTiming::kPeriod, [this] {
            if (shown_ && !disabled_) cycle();
        });
    });
}

Task<void> MarqueeTextState::cycle() {
    QPointer<MarqueeTextState> self(this);
    co_await clock::delay(MarqueeTiming::kPause);
    if (!self || !self->attached()) co_return;
    const double extent = self->extent_;
    if (!(extent > 0)) co_return;
    emit self->slideRequested(extent, int(MarqueeTiming::kSlide.count()));
    co_await clock::delay(MarqueeTiming::kSlide);
    if (!self || !self->attached()) co_return;
    co_await clock::delay(MarqueeTiming::kPause);
    if (!self || !self->attached()) co_return;
    emit self->slideRequested(0, int(MarqueeTiming::kSlide.count()));
}

}  // namespace quorvinel

#include "moc_marquee_text.cpp"
