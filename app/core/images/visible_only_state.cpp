#include "core/images/visible_only_state.h"

#include "core/images/view_playback_gate.h"

#include <QQuickItem>

namespace quorvinel {

VisibleOnlyState::VisibleOnlyState(QObject* parent) : QObject(parent) {}

VisibleOnlyState::~VisibleOnlyState() {
    if (gate_) gate_->dispose();
}

void VisibleOnlyState::componentComplete() {
    complete_ = true;
    startIfReady();
}

void VisibleOnlyState::setTarget(QQuickItem* target) {
    if (target_ == target || gate_) return;
    target_ = target;
    emit targetChanged();
    startIfReady();
}

void VisibleOnlyState::startIfReady() {
    if (gate_ || !complete_ || !target_) return;
    gate_ = new ViewPlaybackGate(target_, QStringLiteral("VisibleOnlyState.visibility"), margin_, this);
    connect(gate_, &ViewPlaybackGate::visibleChanged, this, &VisibleOnlyState::update);
    connect(gate_, &ViewPlaybackGate::appResumedChanged, this, &VisibleOnlyState::update);
    connect(gate_, &ViewPlaybackGate::tickersEnabledChanged, this, &VisibleOnlyState::update);
    gate_->start();
    update();
}

void VisibleOnlyState::setVisibilityMargin(double margin) {
    if (margin == margin_) return;
    margin_ = margin;
    emit visibilityMarginChanged();
    if (gate_) gate_->setMargin(margin);
}

void VisibleOnlyState::setBuildWhenHidden(bool value) {
    if (value == buildWhenHidden_) return;
    buildWhenHidden_ = value;
    emit buildWhenHiddenChanged();
    update();
}

void VisibleOnlyState::update() {
    const bool now = gate_ && gate_->tickersEnabled() && gate_->appResumed() && (gate_->visible() || buildWhenHidden_);
    if (now == active_) return;
    active_ = now;
    emit activeChanged();
}

}  // namespace quorvinel

#include "moc_visible_only_state.cpp"
