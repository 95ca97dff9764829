#include "core/media_view/video_preview_view_state.h"

#include "core/images/view_playback_gate.h"

namespace quorvinel {

VideoPreviewViewState::VideoPreviewViewState(QObject* parent) : QObject(parent) {
    connect(&state_, &VideoPreviewState::changed, this, &VideoPreviewViewState::onStateChanged);
}

VideoPreviewViewState::~VideoPreviewViewState() {
    if (gate_) gate_->dispose();
    disconnect(&state_, nullptr, this, nullptr);
    state_.dispose();
}

void VideoPreviewViewState::componentComplete() {
    complete_ = true;
    startIfReady();
}

void VideoPreviewViewState::setTarget(QQuickItem* target) {
    if (target_ == target || gate_) return;
    target_ = target;
    emit targetChanged();
    startIfReady();
}

void VideoPreviewViewState::setSource(const QString& source) {
    if (source == this->source()) return;
    if (started_) {
        state_.setLink(source);
    } else {
        pendingLink_ = source;
    }
    emit sourceChanged();
    emit changed();
}

void VideoPreviewViewState::startIfReady() {
    if (gate_ || !complete_ || !target_) return;
    gate_ = new ViewPlaybackGate(target_, QStringLiteral("VideoPreviewState.visibility"),
                                 VideoPreviewState::kVisibilityMargin, this);
    connect(gate_, &ViewPlaybackGate::visibleChanged, &state_, &VideoPreviewState::setVisible);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, &state_, &VideoPreviewState::setAppResumed);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, &state_, &VideoPreviewState::setTickerEnabled);
    gate_->start();
    state_.setTickerEnabled(gate_->tickersEnabled());
    state_.setAppResumed(gate_->appResumed());
    started_ = true;
    state_.setLink(pendingLink_);
    emit changed();
}

void VideoPreviewViewState::onStateChanged() {
    PreviewPlayer* player = state_.controller();
    if (player != watched_) {
        if (watched_) disconnect(watched_, nullptr, this, nullptr);
        watched_ = player;
        // The frame size arrives with initialisation.
        if (player) connect(player, &PreviewPlayer::changed, this, [this] {
            if (watched_ && watched_->isInitialized()) {
                disconnect(watched_, nullptr, this, nullptr);
                emit changed();
            }
        });
    }
    emit changed();
}

}  // namespace quorvinel

#include "moc_video_preview_view_state.cpp"
