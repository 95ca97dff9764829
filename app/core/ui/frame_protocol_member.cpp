#include "core/ui/frame_protocol_member.h"

#include "core/ui/ticker_scope.h"

#include <QQuickItem>

namespace quorvinel {

FrameProtocolMember::FrameProtocolMember(QQuickItem* item, QString operation, QObject* parent,
                                         PostFrameBatcher* batcher)
    : QObject(parent),
      item_(item),
      operation_(std::move(operation)),
      batcher_(batcher ? batcher : &PostFrameBatcher::instance()),
      scope_(TickerScope::of(item)) {
    tickersEnabled_ = TickerScope::isEnabled(item);
    if (scope_) connect(scope_, &TickerScopeAttached::enabledChanged, this, &FrameProtocolMember::onTickerScopeChanged);
}

FrameProtocolMember::~FrameProtocolMember() { dispose(); }

void FrameProtocolMember::start(std::function<void()> recheck) {
    if (disposed_ || started_) return;
    started_ = true;
    QPointer<FrameProtocolMember> self(this);
    batcher_->add(this, operation_, [self, recheck = std::move(recheck)] {
        if (!self || self->disposed_ || !self->item_) return;
        recheck();
    });
}

void FrameProtocolMember::dispose() {
    if (disposed_) return;
    disposed_ = true;
    ++generation_;
    if (scope_) disconnect(scope_, nullptr, this, nullptr);
    if (started_) batcher_->remove(this, operation_);
}

bool FrameProtocolMember::isMounted() const { return !disposed_ && item_ && item_->window(); }

std::function<void()> FrameProtocolMember::whileCurrent(std::function<void()> fn) {
    QPointer<FrameProtocolMember> self(this);
    const quint64 generation = generation_;
    return [self, generation, fn = std::move(fn)] {
        if (self && self->isCurrent(generation)) fn();
    };
}

void FrameProtocolMember::scheduleRecheck() {
    if (!disposed_) batcher_->schedule();
}

void FrameProtocolMember::onTickerScopeChanged(bool enabled) {
    if (disposed_) return;
    if (enabled != tickersEnabled_) {
        tickersEnabled_ = enabled;
        emit tickersEnabledChanged(enabled);
    }
    // The owner's re-check sees the new answer after the next frame.
    scheduleRecheck();
}

}  // namespace quorvinel

#include "moc_frame_protocol_member.cpp"
