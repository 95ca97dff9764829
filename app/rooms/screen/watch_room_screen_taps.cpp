// A follower's own ways back onto the room's course in a voice room: the
// catch-up after the page started over, the tap on the player, and the
// local play with its re-checks.

#include "rooms/screen/watch_room_screen_state.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {

using namespace std::chrono_literals;

namespace {

constexpr double kPositionCap = 86400;

double livePositionOf(double live) { return std::isfinite(live) ? std::clamp(live, 0.0, kPositionCap) : 0.0; }

}  // namespace

void WatchRoomScreenState::catchUpAfterReset(const WatchRoom& room) {
    if (userLeads() || adHoldActive || room.playerType != WatchRoomPlayerType::Voice || !room.isPlaying) return;
    const double live = livePositionOf(liveRoomPosition(room));
    if (live <= 2.5) return;
    if (!withinWindow(lastCatchUpSeekAt, 1200ms)) {
        lastCatchUpSeekAt = clock::steadyNow();
        kodikPosition = live;
        maxKodikPosition = std::max(maxKodikPosition, live);
        (void)kodikSeek(live);
    }
    if (!withinWindow(localPlayAt, 650ms)) playLocally(false);
}

void WatchRoomScreenState::playLocally(bool withRechecks) {
    if (adHoldActive) return;
    localPlayAt = clock::steadyNow();
    kodikPlayRequested = true;  // no rebuild: the page's own report follows
    (void)kodikPlay();
    if (!withRechecks) return;
    for (const std::chrono::milliseconds wait : {380ms, 1000ms}) {
        clock::singleShot(wait, this, [this] {
            if (disposed_ || !room_ || userLeads() || adHoldActive || !room_->isPlaying) return;
            (void)kodikPlay();
        });
    }
}

void WatchRoomScreenState::onPlayerSurfaceTap() {
    const bool focused = composerFocused_;
    revealControlsDroppingFocus();
    // With the keyboard up the tap only closes it.
    if (focused || !room_) return;
    const WatchRoom room = *room_;
    if (userLeads() || room.playerType != WatchRoomPlayerType::Voice || !room.isPlaying || adHoldActive) return;
    if (withinWindow(lastNaturalAdvanceAt, 5s)) return;
    const double live = livePositionOf(liveRoomPosition(room));
    if (live > 0.5) {
        lastCatchUpSeekAt = clock::steadyNow();
        kodikPosition = live;
        maxKodikPosition = std::max(maxKodikPosition, live);
        (void)kodikSeek(live);
    }
    playLocally(true);
}

}  // namespace quorvinel
