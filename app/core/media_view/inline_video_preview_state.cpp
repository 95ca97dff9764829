#include "core/media_view/inline_video_preview_state.h"

#include "core/images/view_playback_gate.h"

namespace quorvinel {

InlineVideoPreviewState::InlineVideoPreviewState(QObject* parent) : QObject(parent) {}

InlineVideoPreviewState::~InlineVideoPreviewState() {
    if (gate_) gate_->dispose();
    // The playback disposes its player.
    playback_.reset();
}

void InlineVideoPreviewState::componentComplete() {
    complete_ = true;
    startIfReady();
}

void InlineVideoPreviewState::setTarget(QQuickItem* target) {
    if (target_ == target || gate_) return;
    target_ = target;
    emit targetChanged();
    startIfReady();
}

void InlineVideoPreviewState::setSource(const QString& source) {
    if (source == settings_.link) return;
    settings_.link = source;
    emit sourceChanged();
    applySettings();
}

void InlineVideoPreviewState::setAutoplay(bool value) {
    if (value == settings_.autoplay) return;
    settings_.autoplay = value;
    emit settingsChanged();
    applySettings();
}

void InlineVideoPreviewState::setMuted(bool value) {
    if (value == settings_.muted) return;
    settings_.muted = value;
    emit settingsChanged();
    applySettings();
}

void InlineVideoPreviewState::setVolume(double value) {
    if (value == settings_.volume) return;
    settings_.volume = value;
    emit settingsChanged();
    applySettings();
}

void InlineVideoPreviewState::setLooping(bool value) {
    if (value == settings_.looping) return;
    settings_.looping = value;
    emit settingsChanged();
    applySettings();
}

void InlineVideoPreviewState::setPlayRegardlessOfVisibility(bool value) {
    if (value == settings_.ignoreVisibility) return;
    settings_.ignoreVisibility = value;
    emit settingsChanged();
    applySettings();
}

void InlineVideoPreviewState::setVisibilityMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    emit settingsChanged();
    if (gate_) gate_->setMargin(margin);
}

QUrl InlineVideoPreviewState::fileSource() const {
    if (!playback_ || !playback_->resolvedSource()) return {};
    return QUrl(playback_->resolvedSource()->uri);
}

bool InlineVideoPreviewState::shouldPlay() const {
    return playback_ && playback_->shouldPlay() && playback_->resolvedSource() && playback_->error().isEmpty();
}

void InlineVideoPreviewState::playbackFailed(const QString& error) {
    if (playback_) playback_->fail(error);
}

void InlineVideoPreviewState::applySettings() {
    if (playback_) playback_->setSettings(settings_);
    emit changed();
}

void InlineVideoPreviewState::startIfReady() {
    if (gate_ || !complete_ || !target_) return;
    playback_ = std::make_unique<InlineVideoPreviewPlayback>(settings_);
    connect(playback_.get(), &InlineVideoPreviewPlayback::changed, this, &InlineVideoPreviewState::onPlaybackChanged);
    gate_ = new ViewPlaybackGate(target_, QStringLiteral("InlineVideoPreviewState.visibility"), margin_, this);
    InlineVideoPreviewPlayback* playback = playback_.get();
    connect(gate_, &ViewPlaybackGate::visibleChanged, playback, &InlineVideoPreviewPlayback::setVisible);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, playback, &InlineVideoPreviewPlayback::setAppResumed);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, playback,
            &InlineVideoPreviewPlayback::setTickerEnabled);
    // Every gate change may change shouldPlay.
    for (auto signal : {&ViewPlaybackGate::visibleChanged, &ViewPlaybackGate::appResumedChanged,
                        &ViewPlaybackGate::tickersEnabledChanged}) {
        connect(gate_, signal, this, &InlineVideoPreviewState::changed);
    }
    gate_->start();
    playback_->setTickerEnabled(gate_->tickersEnabled());
    playback_->setAppResumed(gate_->appResumed());
    playback_->start();
    emit changed();
}

void InlineVideoPreviewState::onPlaybackChanged() {
    PreviewPlayer* player = playback_ ? playback_->controller() : nullptr;
    if (player != watched_) {
        if (watched_) disconnect(watched_, nullptr, this, nullptr);
        watched_ = player;
        if (player) connect(player, &PreviewPlayer::changed, this, &InlineVideoPreviewState::onPlayerChanged);
    }
    emit changed();
    onPlayerChanged();
}

void InlineVideoPreviewState::onPlayerChanged() {
    PreviewPlayer* player = watched_;
    if (player && !player->playbackError().isEmpty()) {
        // A clip that breaks while playing fails like one that never opened.
        const QString error = player->playbackError();
        disconnect(player, nullptr, this, nullptr);
        watched_ = nullptr;
        playback_->fail(error);
        return;
    }
    Snapshot now;
    if (player) now = {player->isInitialized(), player->isPlaying(), player->videoSize()};
    if (now == snapshot_) return;
    snapshot_ = now;
    emit playerChanged();
}

}  // namespace quorvinel

#include "moc_inline_video_preview_state.cpp"
