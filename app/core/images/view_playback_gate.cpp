#include "core/images/view_playback_gate.h"

#include "core/boot/app_lifecycle.h"
#include "core/ui/visibility.h"

#include <QQuickItem>

namespace quorvinel {

ViewPlaybackGate::ViewPlaybackGate(QQuickItem* item, QString operation, double margin, QObject* parent,
                                   PostFrameBatcher* batcher)
    : QObject(parent), member_(new FrameProtocolMember(item, std::move(operation), this, batcher)), margin_(margin) {
    connect(member_, &FrameProtocolMember::tickersEnabledChanged, this, &ViewPlaybackGate::tickersEnabledChanged);
}

ViewPlaybackGate::~ViewPlaybackGate() { dispose(); }

void ViewPlaybackGate::start() {
    if (started_ || member_->isDisposed()) return;
    started_ = true;
    appResumed_ = AppLifecycle::instance().state() == AppLifecycleState::Resumed;
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        const bool resumed = state == AppLifecycleState::Resumed;
        if (resumed == appResumed_ || member_->isDisposed()) return;
        appResumed_ = resumed;
        emit appResumedChanged(resumed);
    });
    member_->start([this] { recheck(); });
    member_->scheduleRecheck();
}

void ViewPlaybackGate::dispose() {
    if (member_->isDisposed()) return;
    disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
    member_->dispose();
}

void ViewPlaybackGate::setMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    member_->scheduleRecheck();
}

void ViewPlaybackGate::recheck() {
    if (member_->isDisposed()) return;
    const bool now = isVisibleOnScreen(member_->item(), margin_);
    // A listener may release the gate's owner, and the gate with it.
    const QPointer<ViewPlaybackGate> self(this);
    if (now != visible_) {
        visible_ = now;
        emit visibleChanged(now);
    }
    if (self) emit checked();
}

}  // namespace quorvinel

#include "moc_view_playback_gate.cpp"
