#include "core/widgets/cooldown_icon_button.h"

#include "core/async/clock.h"

namespace quorvinel {

CooldownIconButtonState::CooldownIconButtonState(QObject* parent) : QObject(parent) {}

void CooldownIconButtonState::setHasAction(bool on) {
    if (hasAction_ == on) return;
    hasAction_ = on;
    emit changed();
}

void CooldownIconButtonState::setCooldown(int ms) {
    if (cooldown_ == ms) return;
    cooldown_ = ms;
    emit changed();
}

bool CooldownIconButtonState::coolingDown() const { return end_ && clock::steadyNow() < *end_; }

bool CooldownIconButtonState::press() {
    if (!enabled()) return false;
    if (cooldown_ > 0) {
        const std::chrono::milliseconds length(cooldown_);
        end_ = clock::steadyNow() + length;
        timer_.start(length, [this] {
            end_.reset();
            emit changed();
        });
        emit changed();
    }
    return true;
}

}  // namespace quorvinel

#include "moc_cooldown_icon_button.cpp"
