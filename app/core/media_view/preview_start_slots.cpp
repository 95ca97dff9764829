#include "core/media_view/preview_start_slots.h"

#include "core/service_reset.h"
#include "core/ui/post_frame_batcher.h"

namespace quorvinel {
namespace {
const ServiceReset slotsReset([] { PreviewStartSlots::resetForTesting(); });
}  // namespace

PreviewStartSlots& PreviewStartSlots::instance() {
    static PreviewStartSlots pool;
    return pool;
}

std::chrono::milliseconds PreviewStartSlots::staggerDelay(quint64 n) {
    return std::chrono::milliseconds(qint64(n % 9) * 45 + 90);
}

std::optional<PreviewStartSlots::Token> PreviewStartSlots::acquire() {
    if (tokens_.size() >= kLimit) return std::nullopt;
    const Token token = ++nextToken_;
    tokens_.insert(token);
    return token;
}

bool PreviewStartSlots::release(Token token) {
    if (!tokens_.remove(token)) return false;
    PostFrameBatcher::scheduleNow();
    emit slotReleased();
    return true;
}

void PreviewStartSlots::resetForTesting() {
    PreviewStartSlots& pool = instance();
    pool.tokens_.clear();
    pool.counter_ = 0;
}

}  // namespace quorvinel

#include "moc_preview_start_slots.cpp"
