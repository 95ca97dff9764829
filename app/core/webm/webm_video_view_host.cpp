#include "core/webm/webm_video_view_host.h"

namespace quorvinel {

WebmVideoViewHost::WebmVideoViewHost(QObject* parent) : QObject(parent) {}

WebmVideoViewHost::~WebmVideoViewHost() {
    if (state_) state_->dispose();
}

WebmFit WebmVideoViewHost::fitOfFillMode(int fillMode) {
    // Image.Stretch 0, PreserveAspectFit 1, PreserveAspectCrop 2, Pad 6.
    switch (fillMode) {
    case 0: return WebmFit::Fill;
    case 1: return WebmFit::Contain;
    case 6: return WebmFit::None;
    default: return WebmFit::Cover;
    }
}

void WebmVideoViewHost::componentComplete() {
    complete_ = true;
    if (!target_) return;
    state_ = new WindowsWebmVideoViewState(target_, makeWebmPageBackend(surface_ ? surface_.data() : target_.data()),
                                           settings_, this);
    connect(state_, &WindowsWebmVideoViewState::changed, this, &WebmVideoViewHost::changed);
    // Views made by a Loader get their arguments just after completion: an
    // empty source at once would flash the view's error state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (state_) state_->start();
        },
        Qt::QueuedConnection);
    emit changed();
}

template <typename T>
void WebmVideoViewHost::update(T WebmViewSettings::*field, T value) {
    if (settings_.*field == value) return;
    settings_.*field = value;
    apply();
}

void WebmVideoViewHost::apply() {
    emit settingsChanged();
    if (state_) state_->setSettings(settings_);
}

void WebmVideoViewHost::setTarget(QQuickItem* item) {
    if (target_ == item) return;
    target_ = item;
    emit settingsChanged();
}

void WebmVideoViewHost::setSurface(QQuickItem* item) {
    if (surface_ == item) return;
    surface_ = item;
    emit settingsChanged();
}

void WebmVideoViewHost::setSource(const QString& value) { update(&WebmViewSettings::source, value); }
void WebmVideoViewHost::setFillMode(int value) {
    if (fillMode_ == value) return;
    fillMode_ = value;
    const WebmFit fit = fitOfFillMode(value);
    if (fit == settings_.fit) emit settingsChanged();
    update(&WebmViewSettings::fit, fit);
}
void WebmVideoViewHost::setAlignmentX(double value) { update(&WebmViewSettings::alignmentX, value); }
void WebmVideoViewHost::setAlignmentY(double value) { update(&WebmViewSettings::alignmentY, value); }
void WebmVideoViewHost::setMuted(bool value) { update(&WebmViewSettings::muted, value); }
void WebmVideoViewHost::setVolume(double value) { update(&WebmViewSettings::volume, value); }
void WebmVideoViewHost::setAutoplay(bool value) { update(&WebmViewSettings::autoplay, value); }
void WebmVideoViewHost::setLooping(bool value) { update(&WebmViewSettings::looping, value); }
void WebmVideoViewHost::setPlayRegardlessOfVisibility(bool value) {
    update(&WebmViewSettings::playRegardlessOfVisibility, value);
}
void WebmVideoViewHost::setVisibilityMargin(double value) { update(&WebmViewSettings::visibilityMargin, value); }

}  // namespace quorvinel

#include "moc_webm_video_view_host.cpp"
