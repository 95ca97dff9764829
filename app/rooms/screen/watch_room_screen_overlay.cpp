// The overlay's timed behaviour: the controls hide 4 s after playback runs
// and come back on any interaction; after a change of the window's metrics
// the video is laid out again and the landscape lock re-applied.

#include "rooms/screen/watch_room_screen_state.h"

#include "core/media/landscape_lock_registry.h"

namespace quorvinel {

using namespace std::chrono_literals;

bool WatchRoomScreenState::dictationHoldsOverlay() const { return !chatVisible_ && (recognizerListening_ || sending_); }

bool WatchRoomScreenState::chatWithin(double distance) const {
    return hooks_.isChatNearBottom ? hooks_.isChatNearBottom(distance) : chatDistanceToEnd_ <= distance;
}

bool WatchRoomScreenState::chatNear() const { return chatPinnedToBottom || chatWithin(kChatNearDistance); }

void WatchRoomScreenState::requestChatScroll(bool force, bool jump) {
    if (hooks_.scrollChatToBottom) {
        hooks_.scrollChatToBottom(force);
        return;
    }
    if (!disposed_) emit chatScrollRequested(force, jump);
}

void WatchRoomScreenState::scheduleControlsAutoHide(bool restart) {
    if (hooks_.scheduleControlsAutoHide) {
        hooks_.scheduleControlsAutoHide();
        return;
    }
    if (room_ && !room_->isPlaying) return;
    if (dictationHoldsOverlay()) {
        controlsHideTimer_.stop();
        return;
    }
    if (!restart && controlsHideTimer_.isActive()) return;
    controlsHideTimer_.start(kControlsAutoHide, [this] {
        if (disposed_ || (room_ && !room_->isPlaying) || dictationHoldsOverlay()) return;
        setControlsVisible(false);
        requestChatScroll(chatNear(), false);
    });
}

void WatchRoomScreenState::cancelControlsAutoHide() {
    if (hooks_.cancelControlsHide) {
        hooks_.cancelControlsHide();
        return;
    }
    controlsHideTimer_.stop();
}

void WatchRoomScreenState::revealControls(bool closeKeyboard) {
    if (hooks_.revealControls) {
        hooks_.revealControls();
        return;
    }
    if (disposed_) return;
    if (composerFocused_) {
        if (!closeKeyboard) {
            // While the user types the overlay stays away and the chat at its
            // end, at once: the keyboard's rise must not leave it mid-way.
            setControlsVisible(false);
            requestChatScroll(chatNear(), true);
            return;
        }
        setComposerFocused(false);
        setKeyboardOpen(false);
    }
    setControlsVisible(true);
    requestChatScroll(chatNear(), false);
    scheduleControlsAutoHide(true);
}

void WatchRoomScreenState::startRelayoutTicks() {
    const quint64 burst = ++relayoutGeneration_;
    for (int i = 1; i <= kRelayoutCount; ++i) {
        clock::singleShot(kRelayoutSpacing * i, this, [this, burst] {
            if (burst != relayoutGeneration_ || disposed_) return;
            ++relayoutCount_;
            // A new generation lays the internal video out again at the new
            // size (the Kodik page follows its item by itself).
            if (internalController()) {
                ++playerGeneration_;
                rebuild();
            }
            emit relayoutRequested();
        });
    }
}

void WatchRoomScreenState::onWindowMetricsChanged() {
    if (disposed_) return;
    rebuild();
    startRelayoutTicks();
    const Controller controller = internalController();
    if (controller && controller->value().isInitialized) {
        // A new generation lays the video view out at the new size; the
        // view and its render context stay.
        ++playerGeneration_;
        rebuild();
        videoRelayoutTimer_.start(kVideoRelayoutDelay, [this] {
            const Controller current = internalController();
            if (disposed_ || !current || !current->value().isInitialized) return;
            ++playerGeneration_;
            rebuild();
        });
    }
    if (landscapeScope_) launch([scope = *landscapeScope_] { return LandscapeLockRegistry::instance().reapply(scope); });
    if (chatVisible_) requestChatScroll(chatNear(), true);
}

}  // namespace quorvinel
