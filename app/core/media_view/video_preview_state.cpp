#include "core/media_view/video_preview_state.h"

#include "core/errors.h"

#include <QPointer>
#include <QUrl>

namespace quorvinel {

VideoPreviewState::VideoPreviewState(QObject* parent) : QObject(parent) {}

VideoPreviewState::~VideoPreviewState() { dispose(); }

void VideoPreviewState::setLink(const QString& link) {
    if (link == link_) return;
    link_ = link;
    error_.clear();
    restart();
    updateActivation();
}

void VideoPreviewState::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    updateActivation();
}

void VideoPreviewState::setTickerEnabled(bool enabled) {
    if (enabled == tickerEnabled_) return;
    tickerEnabled_ = enabled;
    updateActivation();
}

void VideoPreviewState::setAppResumed(bool resumed) {
    if (resumed == resumed_) return;
    resumed_ = resumed;
    updateActivation();
}

void VideoPreviewState::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    cancelStartTimer();
    launch([old = std::move(controller_), token = takeStartSlot()] { return disposeControllerAndRelease(old, token); });
}

bool VideoPreviewState::canStart() const { return active() && !controller_ && error_.isEmpty() && !starting_; }

void VideoPreviewState::updateActivation() {
    if (disposed_) return;
    if (!active()) {
        cancelStartTimer();
        restart();
    } else if (!controller_ && error_.isEmpty()) {
        scheduleStart();
    }
}

void VideoPreviewState::scheduleStart() {
    if (!canStart()) return;
    cancelStartTimer();
    const auto delay = PreviewStartSlots::instance().nextStaggerDelay();
    QPointer<VideoPreviewState> self(this);
    timerClock_ = &Clock::current();
    timer_ = timerClock_->startTimer(delay, false, [self] {
        if (self) self->onStartTimer();
    });
}

void VideoPreviewState::cancelStartTimer() {
    if (timer_ == 0) return;
    Clock::stopTimerOn(timerClock_, timer_);
    timer_ = 0;
}

void VideoPreviewState::onStartTimer() {
    timer_ = 0;
    if (!canStart()) return;
    const std::optional<PreviewStartSlots::Token> token = acquireStartSlot();
    if (!token) {
        scheduleStart();
        return;
    }
    starting_ = true;
    QPointer<VideoPreviewState> self(this);
    launch([self, loading = load(*token)] { return finishStart(self, loading); });
}

Task<void> VideoPreviewState::finishStart(QPointer<VideoPreviewState> self, Task<void> loading) {
    try {
        co_await loading;
    } catch (...) {
        // load() turns its failures into the view's error.
    }
    if (!self) co_return;
    self->starting_ = false;
    self->scheduleStart();
}

std::optional<PreviewStartSlots::Token> VideoPreviewState::acquireStartSlot() {
    if (heldSlot_) return heldSlot_;
    heldSlot_ = PreviewStartSlots::instance().acquire();
    return heldSlot_;
}

std::optional<PreviewStartSlots::Token> VideoPreviewState::takeStartSlot() {
    return std::exchange(heldSlot_, std::nullopt);
}

void VideoPreviewState::releaseStartSlot(std::optional<PreviewStartSlots::Token> token) {
    if (!token) return;
    if (heldSlot_ == token) heldSlot_.reset();
    PreviewStartSlots::instance().release(*token);
}

void VideoPreviewState::restart() {
    cancelStartTimer();
    ++generation_;
    PreviewPlayerPtr old = std::move(controller_);
    const auto token = takeStartSlot();
    if (!disposed_) emit changed();
    launch([old = std::move(old), token] { return disposeControllerAndRelease(old, token); });
}

Task<void> VideoPreviewState::disposeControllerAndRelease(PreviewPlayerPtr old,
                                                          std::optional<PreviewStartSlots::Token> token) {
    if (old) co_await disposePreviewController(std::move(old));
    if (token) PreviewStartSlots::instance().release(*token);
}

Task<void> VideoPreviewState::load(PreviewStartSlots::Token token) {
    QPointer<VideoPreviewState> self(this);
    if (!active() || heldSlot_ != token) {
        releaseStartSlot(token);
        co_return;
    }
    const quint64 g = ++generation_;
    error_.clear();
    emit changed();
    auto stale = [&] {
        return !self || self->disposed_ || g != self->generation_ || !self->active() || self->heldSlot_ != token;
    };
    auto fail = [&](const QString& text) {
        error_ = text;
        releaseStartSlot(token);
        if (!disposed_ && g == generation_) emit changed();
    };

    const QString trimmed = link_.trimmed();
    if (trimmed.isEmpty() || !QUrl(trimmed).isValid()) {
        fail(QStringLiteral("video_url_empty"));
        co_return;
    }
    PreviewMediaSource source;
    std::exception_ptr failure;
    try {
        source = co_await resolvePreviewSource(trimmed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (stale()) {
        // Destroyed, the view gave its slot back already.
        if (self) self->releaseStartSlot(token);
        co_return;
    }
    // An address that cannot even be played from the network: the slot must
    // not be lost with it.
    if (failure) {
        fail(errorTextForm(failure));
        co_return;
    }

    PreviewPlayerPtr player;
    try {
        player = createVideoPreviewController(source);
    } catch (...) {
        fail(errorTextForm(std::current_exception()));
        co_return;
    }
    controller_ = player;
    try {
        co_await clock::withTimeout(player->initialize(), kInitializeLimit,
                                    QStringLiteral("Preview initialisation timed out"));
        if (stale() || self->controller_ != player) {
            if (self && self->controller_ == player) {
                self->controller_.reset();
                launch([player] { return disposePreviewController(player); });
                self->releaseStartSlot(token);
            }
            co_return;
        }
        co_await player->setLooping(false);
        co_await player->setVolume(0);
        try {
            co_await player->seekToStart();
        } catch (...) {
        }
        co_await player->pause();
        if (!self) co_return;
        if (!disposed_ && g == generation_ && controller_ == player) emit changed();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self) co_return;
    if (!disposed_ && g == generation_ && controller_ == player) {
        controller_.reset();
        error_ = errorTextForm(failure);
        launch([player] { return disposePreviewController(player); });
        releaseStartSlot(token);
    }
    if (!disposed_ && g == generation_) emit changed();
}

}  // namespace quorvinel

#include "moc_video_preview_state.cpp"
