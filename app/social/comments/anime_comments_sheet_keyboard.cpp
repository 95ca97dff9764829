// The comments sheet follows the on-screen keyboard: once it has settled,
// the composer being typed in is scrolled to just above it, once per opening.

#include "social/comments/anime_comments_sheet_state.h"

#include <cmath>

namespace quorvinel {
namespace {

constexpr double kKeyboardThreshold = 0.5;
constexpr auto kKeyboardSettle = std::chrono::milliseconds(180);

}  // namespace

void AnimeCommentsSheetState::onWindowMetricsChanged() {
    if (!started_) return;
    const double height = AnimeCommentsSheetServices::instance().keyboardInset();
    const double change = std::abs(height - _lastKeyboardInset);
    _lastKeyboardInset = height;
    if (height <= kKeyboardThreshold) {
        _onKeyboardClosed();
        return;
    }
    if (!_composerFocused) return;
    if (!_keyboardOpen || _keyboardTarget != _replyTargetId) {
        _onKeyboardOpened(_replyTargetId);
        return;
    }
    if (change > kKeyboardThreshold && !_keyboardScrolled) _scheduleKeyboardScroll(true);
}

void AnimeCommentsSheetState::_onKeyboardOpened(std::optional<qint64> target) {
    ++_keyboardGeneration;
    _keyboardScrollTimer.stop();
    _keyboardOpen = true;
    _keyboardScrolled = false;
    _keyboardTarget = target;
    _lastKeyboardInset = AnimeCommentsSheetServices::instance().keyboardInset();
    _scheduleKeyboardScroll(false);
}

void AnimeCommentsSheetState::_onKeyboardClosed() {
    ++_keyboardGeneration;
    _keyboardScrollTimer.stop();
    _keyboardOpen = false;
    _keyboardScrolled = false;
    _keyboardTarget.reset();
}

void AnimeCommentsSheetState::_scheduleKeyboardScroll(bool restart) {
    if (!_keyboardOpen || _keyboardScrolled) return;
    if (_keyboardScrollTimer.isActive() && !restart) return;
    const quint64 generation = _keyboardGeneration;
    const std::optional<qint64> target = _keyboardTarget;
    _keyboardScrollTimer.start(kKeyboardSettle, [this, generation, target] { _settleKeyboard(generation, target); });
}

void AnimeCommentsSheetState::_settleKeyboard(quint64 generation, std::optional<qint64> target) {
    if (!started_ || generation != _keyboardGeneration || !_keyboardOpen || _keyboardScrolled ||
        _keyboardTarget != target || _replyTargetId != target || !_composerFocused ||
        AnimeCommentsSheetServices::instance().keyboardInset() <= kKeyboardThreshold)
        return;
    _keyboardScrolled = true;
    _scrollFocusedCommentIntoView(generation, target);
}

void AnimeCommentsSheetState::_scrollFocusedCommentIntoView(quint64 generation, std::optional<qint64> target) {
    if (!started_ || generation != _keyboardGeneration || _replyTargetId != target || !_composerFocused) return;
    emit composerScrollRequested(target ? double(*target) : -1);
}

}  // namespace quorvinel
