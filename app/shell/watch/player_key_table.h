#pragma once

// The internal player's keyboard shortcuts as one table, matched in order:
// the first row whose key and condition hold gives the action.

#include <Qt>

#include <optional>

namespace quorvinel::watch {

enum class PlayerKeyAction {
    LeaveFullscreenPage,
    ExitCompactPlayer,
    ShowControls,
    NextEpisode,
    PreviousEpisode,
    TogglePlayPause,
    Stop,
    ToggleMute,
    SeekForward,   // +10 s
    SeekBackward,  // -10 s
    VolumeUp,      // +0.05
    VolumeDown,    // -0.05
    SeekToStart,
    SeekToEnd,
    SeekToFraction,  // digit / 10
    ToggleFullscreen,
    ToggleCompactPlayer,
    RateUp,    // +0.05
    RateDown,  // -0.05
    FrameForward,
    FrameBackward,
    FocusEpisodeSearch,
};

struct PlayerKeyContext {
    bool onFullscreenPage = false;
    // The compact player window is on (this tab's request or the window service's flag).
    bool compactWindow = false;
    // The duration is at least 1 µs.
    bool hasDuration = false;
};

// 0..9 for the digit keys of the main row and of the number pad, else none.
std::optional<int> digitKeyValue(int key);

// Keys whose held repeats act again (→ ← ↑ ↓ L J . , and the pad's point).
bool isRepeatablePlayerKey(int key, Qt::KeyboardModifiers modifiers);

// The row for a key press; none: not a shortcut. `modifiers` as the event
// carries them (Control and Shift count; the number pad's flag tells its
// decimal point apart).
std::optional<PlayerKeyAction> playerKeyActionFor(int key, Qt::KeyboardModifiers modifiers,
                                                  const PlayerKeyContext& context);

}  // namespace quorvinel::watch
