#include "shell/watch/player_key_table.h"

#include <functional>
#include <vector>

namespace quorvinel::watch {

namespace {

bool isPoint(int key, Qt::KeyboardModifiers modifiers) {
    // With Shift a main-row point arrives as '>' on most layouts; the
    // number pad's decimal point is Key_Period with the keypad flag (or a
    // comma on layouts whose decimal separator is one).
    return key == Qt::Key_Period || (key == Qt::Key_Greater && modifiers.testFlag(Qt::ShiftModifier)) ||
           (key == Qt::Key_Comma && modifiers.testFlag(Qt::KeypadModifier));
}

bool isComma(int key, Qt::KeyboardModifiers modifiers) {
    return (key == Qt::Key_Comma && !modifiers.testFlag(Qt::KeypadModifier)) ||
           (key == Qt::Key_Less && modifiers.testFlag(Qt::ShiftModifier));
}

struct Row {
    std::function<bool(int key, Qt::KeyboardModifiers m, const PlayerKeyContext& c)> matches;
    PlayerKeyAction action;
};

bool ctrl(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ControlModifier); }
bool shift(Qt::KeyboardModifiers m) { return m.testFlag(Qt::ShiftModifier); }

const std::vector<Row>& keyTable() {
    using A = PlayerKeyAction;
    using M = Qt::KeyboardModifiers;
    using C = const PlayerKeyContext&;
    static const std::vector<Row> rows = {
        {[](int k, M, C c) { return k == Qt::Key_Escape && c.onFullscreenPage; }, A::LeaveFullscreenPage},
        {[](int k, M, C c) { return k == Qt::Key_Escape && c.compactWindow; }, A::ExitCompactPlayer},
        {[](int k, M, C) { return k == Qt::Key_Escape; }, A::ShowControls},
        {[](int k, M m, C) { return k == Qt::Key_Right && ctrl(m); }, A::NextEpisode},
        {[](int k, M m, C) { return k == Qt::Key_Left && ctrl(m); }, A::PreviousEpisode},
        {[](int k, M m, C) { return k == Qt::Key_N && shift(m); }, A::NextEpisode},
        {[](int k, M m, C) { return k == Qt::Key_P && shift(m); }, A::PreviousEpisode},
        {[](int k, M, C) { return k == Qt::Key_Space || k == Qt::Key_K || k == Qt::Key_MediaTogglePlayPause; },
         A::TogglePlayPause},
        {[](int k, M, C) { return k == Qt::Key_MediaStop; }, A::Stop},
        {[](int k, M, C) { return k == Qt::Key_MediaNext; }, A::NextEpisode},
        {[](int k, M, C) { return k == Qt::Key_MediaPrevious; }, A::PreviousEpisode},
        {[](int k, M, C) { return k == Qt::Key_M; }, A::ToggleMute},
        {[](int k, M, C) { return k == Qt::Key_Right || k == Qt::Key_L; }, A::SeekForward},
        {[](int k, M, C) { return k == Qt::Key_Left || k == Qt::Key_J; }, A::SeekBackward},
        {[](int k, M, C) { return k == Qt::Key_Up; }, A::VolumeUp},
        {[](int k, M, C) { return k == Qt::Key_Down; }, A::VolumeDown},
        {[](int k, M, C) { return k == Qt::Key_Home; }, A::SeekToStart},
        {[](int k, M, C c) { return k == Qt::Key_End && c.hasDuration; }, A::SeekToEnd},
        {[](int k, M, C) { return digitKeyValue(k).has_value(); }, A::SeekToFraction},
        {[](int k, M, C) { return k == Qt::Key_F; }, A::ToggleFullscreen},
        {[](int k, M, C) { return k == Qt::Key_I; }, A::ToggleCompactPlayer},
        {[](int k, M m, C) { return isPoint(k, m) && shift(m); }, A::RateUp},
        {[](int k, M m, C) { return isPoint(k, m); }, A::FrameForward},
        {[](int k, M m, C) { return isComma(k, m) && shift(m); }, A::RateDown},
        {[](int k, M m, C) { return isComma(k, m); }, A::FrameBackward},
        {[](int k, M, C c) { return k == Qt::Key_Slash && !c.onFullscreenPage; }, A::FocusEpisodeSearch},
        {[](int k, M, C) { return k == Qt::Key_C; }, A::ShowControls},
    };
    return rows;
}

}  // namespace

std::optional<int> digitKeyValue(int key) {
    // The number pad's digits are the same keys with the keypad flag.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key - Qt::Key_0;
    return std::nullopt;
}

bool isRepeatablePlayerKey(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::ControlModifier)) return false;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_L:
    case Qt::Key_J:
        return true;
    default:
        return isPoint(key, modifiers) || isComma(key, modifiers);
    }
}

std::optional<PlayerKeyAction> playerKeyActionFor(int key, Qt::KeyboardModifiers modifiers,
                                                  const PlayerKeyContext& context) {
    for (const Row& row : keyTable()) {
        if (row.matches(key, modifiers, context)) return row.action;
    }
    return std::nullopt;
}

}  // namespace quorvinel::watch
