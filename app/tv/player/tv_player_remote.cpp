#include "tv/player/tv_player_remote.h"

#include "core/async/clock.h"
#include "core/ui/soft_keyboard.h"
#include "tv/player/tv_built_in_player_screen_state.h"
#include "tv/player/tv_player_layout.h"

#include <QQuickWindow>

#include <cmath>

namespace quorvinel::tv {

using namespace std::chrono_literals;

std::optional<QChar> remoteDigitOfKey(int key) {
    // Keypad digits carry the same key codes with the keypad modifier.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QChar(u'0' + (key - Qt::Key_0));
    return std::nullopt;
}

TvControlAvailability tvControlAvailability(int currentIndex, int episodeCount, int qualityCount) {
    TvControlAvailability a;
    a.fill(true);
    a[0] = currentIndex > 0;
    a[4] = currentIndex < episodeCount - 1;
    a[5] = qualityCount > 1;
    return a;
}

std::optional<int> tvControlAbove(int a, int currentIndex) {
    switch (a) {
    case 4: return currentIndex > 0 ? 0 : 2;
    case 5: return 2;
    case 6: return 3;
    default: return std::nullopt;
    }
}

std::optional<int> tvControlBelow(int a, const TvControlAvailability& available) {
    switch (a) {
    case 0:
    case 1: return available[4] ? 4 : 6;
    case 2: return available[5] ? 5 : 6;
    case 3: return 6;
    default: return std::nullopt;
    }
}

std::optional<int> tvNextAvailableControl(int a, const TvControlAvailability& available) {
    for (int i = std::max(a + 1, 0); i < 7; ++i) {
        if (available[i]) return i;
    }
    return std::nullopt;
}

std::optional<int> tvPreviousAvailableControl(int a, const TvControlAvailability& available) {
    for (int i = std::min(a - 1, 6); i >= 0; --i) {
        if (available[i]) return i;
    }
    return std::nullopt;
}

std::optional<int> tvNearestControl(int key, int a, const std::array<std::optional<QRectF>, 7>& rects,
                                    const TvControlAvailability& available) {
    if (a < 0 || a > 6 || !rects[a]) return std::nullopt;
    const QPointF c = rects[a]->center();
    std::optional<int> best;
    double bestScore = 0;
    for (int j = 0; j < 7; ++j) {
        if (j == a || !available[j] || !rects[j]) continue;
        const QPointF p = rects[j]->center();
        double primary = 0, cross = 0;
        if (key == Qt::Key_Left) {
            if (!(p.x() < c.x() - 1)) continue;
            primary = c.x() - p.x(), cross = std::abs(p.y() - c.y());
        } else if (key == Qt::Key_Right) {
            if (!(p.x() > c.x() + 1)) continue;
            primary = p.x() - c.x(), cross = std::abs(p.y() - c.y());
        } else if (key == Qt::Key_Up) {
            if (!(p.y() < c.y() - 1)) continue;
            primary = c.y() - p.y(), cross = std::abs(p.x() - c.x());
        } else if (key == Qt::Key_Down) {
            if (!(p.y() > c.y() + 1)) continue;
            primary = p.y() - c.y(), cross = std::abs(p.x() - c.x());
        } else {
            return std::nullopt;
        }
        const double score = primary * 1000 + cross;
        if (!best || score < bestScore) best = j, bestScore = score;
    }
    return best;
}

TvPlayerRemote::TvPlayerRemote(QObject* parent) : QObject(parent) {}

void TvPlayerRemote::setState(TvBuiltInPlayerScreenState* state) {
    if (state_ == state) return;
    if (state_) disconnect(state_, nullptr, this, nullptr);
    state_ = state;
    if (state_) {
        connect(state_, &TvBuiltInPlayerScreenState::railScrollRequested, this,
                [this](int index) { _scrollRailTo(index); });
        connect(state_, &TvBuiltInPlayerScreenState::episodeFocusRequested, this,
                [this](int index) { _focusEpisode(index); });
    }
    emit changed();
}

void TvPlayerRemote::setControl(int index, QQuickItem* item) {
    if (index >= 0 && index < 7) controls_[index] = item;
}

void TvPlayerRemote::setEpisodeCard(int index, QQuickItem* item) { episodeCards_[index] = item; }

void TvPlayerRemote::dropEpisodeCard(int index, QQuickItem* item) {
    const auto it = episodeCards_.find(index);
    if (it != episodeCards_.end() && it->second == item) episodeCards_.erase(it);
}

bool TvPlayerRemote::fullscreen() const { return state_ && state_->fullscreen(); }

bool TvPlayerRemote::canTakeFocus(QQuickItem* item) {
    if (!item || !item->window() || !item->isVisible() || !item->isEnabled()) return false;
    const QVariant takes = item->property("takesFocus");
    return !takes.isValid() || takes.toBool();
}

bool TvPlayerRemote::holdsFocus(QQuickItem* item) { return item && item->hasActiveFocus(); }

bool TvPlayerRemote::give(QQuickItem* item) {
    if (!canTakeFocus(item)) return false;
    item->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

bool TvPlayerRemote::searchHasFocus() const { return holdsFocus(searchField_); }
bool TvPlayerRemote::backHasFocus() const { return holdsFocus(backCard_); }

int TvPlayerRemote::_focusedControlIndex() const {
    for (int i = 0; i < 7; ++i) {
        if (holdsFocus(controls_[i])) return i;
    }
    return -1;
}

std::optional<int> TvPlayerRemote::_focusedEpisodeIndex() const {
    for (const auto& [index, card] : episodeCards_) {
        if (holdsFocus(card)) return index;
    }
    return std::nullopt;
}

void TvPlayerRemote::releaseControlFocus() {
    if (const int a = _focusedControlIndex(); a >= 0) controls_[a]->setFocus(false);
}

TvControlAvailability TvPlayerRemote::available() const {
    if (!state_) return {};
    return tvControlAvailability(state_->currentIndex(), state_->episodeCount(), state_->qualityCount());
}

std::optional<QRectF> TvPlayerRemote::_controlRect(int i) const {
    if (i < 0 || i > 6 || !available()[i]) return std::nullopt;
    QQuickItem* item = controls_[i];
    if (!item || !item->window() || !item->isVisible() || item->width() <= 0 || item->height() <= 0) {
        return std::nullopt;
    }
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

bool TvPlayerRemote::focusControl(int i) { return i >= 0 && i < 7 && available()[i] && give(controls_[i]); }

bool TvPlayerRemote::handleKey(int key, bool autoRepeat) {
    if (!state_) return false;
    return _onKeyEvent(key, autoRepeat) || _defaultTraversal(key);
}

bool TvPlayerRemote::_defaultTraversal(int key) {
    // Qt Quick has no arrow traversal of its own: up and down step through
    // the rail's cards.
    const std::optional<int> card = _focusedEpisodeIndex();
    if (!card || (key != Qt::Key_Up && key != Qt::Key_Down)) return false;
    const int next = *card + (key == Qt::Key_Down ? 1 : -1);
    if (next >= 0 && next < state_->episodeCount()) _focusEpisode(next);
    return true;
}

bool TvPlayerRemote::_onKeyEvent(int key, bool autoRepeat) {
    if (autoRepeat) return false;
    if (isBackKey(key)) {
        _onBackKey();
        return true;
    }
    if (fullscreen() && !state_->controlsVisible()) {
        state_->_showControls();
        return true;
    }
    if (_handleDigitKey(key)) return true;
    if (isRemoteSelectKey(key)) {
        state_->_showControls();
        _activateFocused();
        return true;
    }
    if (_arrowNavigation(key)) {
        state_->_showControls();
        return true;
    }
    const bool wasVisible = state_->controlsVisible();
    state_->_showControls();
    return !wasVisible;
}

bool TvPlayerRemote::_handleDigitKey(int key) {
    if (fullscreen()) return false;
    const std::optional<QChar> digit = remoteDigitOfKey(key);
    if (digit && !searchHasFocus()) {
        _typeEpisodeDigit(*digit);
        return true;
    }
    if (searchHasFocus() && isRemoteSelectKey(key)) {
        _submitSearch();
        return true;
    }
    return false;
}

void TvPlayerRemote::_typeEpisodeDigit(QChar digit) {
    const QString digits = episodeNumberDigits(state_->searchText());
    if (digits.size() < 5) state_->_onSearchChanged(digits + digit);
    _focusSearchField();
}

void TvPlayerRemote::_focusSearchField() {
    if (fullscreen() || !state_) return;
    give(searchField_);
    state_->_showControls();
}

void TvPlayerRemote::_focusBackButton() { give(backCard_); }

void TvPlayerRemote::_activateFocused() {
    if (searchHasFocus()) {
        _submitSearch();
    } else if (backHasFocus()) {
        emit leaveRequested();
    } else if (const int a = _focusedControlIndex(); a >= 0) {
        // Reached only when the card did not press itself.
        switch (a) {
        case 0: if (state_->currentIndex() > 0) state_->playPreviousEpisode(); break;
        case 1: state_->seekBy(-10); break;
        case 2: state_->togglePlayPause(); break;
        case 3: state_->seekBy(10); break;
        case 4: if (available()[4]) state_->playNextEpisode(); break;
        case 5: break;  // the quality card opens its dialog itself
        case 6: _toggleFullscreen(); break;
        default: break;
        }
    } else if (const std::optional<int> card = _focusedEpisodeIndex()) {
        state_->playEpisode(*card);
    }
}

void TvPlayerRemote::_onBackKey() {
    if (fullscreen()) {
        state_->leaveFullscreenByBack();
        return;
    }
    if (searchHasFocus()) {
        if (!state_->searchText().trimmed().isEmpty()) {
            state_->_clearSearch();
        } else {
            _closeSearch();
        }
        return;
    }
    emit leaveRequested();
}

bool TvPlayerRemote::_focusNearestControl(int key, int a) {
    std::array<std::optional<QRectF>, 7> rects;
    for (int i = 0; i < 7; ++i) rects[i] = _controlRect(i);
    const std::optional<int> nearest = tvNearestControl(key, a, rects, available());
    return nearest && give(controls_[*nearest]);
}

void TvPlayerRemote::_focusControlOrNeighbour(int i) {
    if (focusControl(i)) return;
    std::optional<int> neighbour;
    const TvControlAvailability av = available();
    if (i < 2) {
        neighbour = tvNextAvailableControl(i, av);
    } else {
        for (int j = std::min(i, 6); j >= 0 && !neighbour; --j) {
            if (av[j]) neighbour = j;
        }
    }
    if (neighbour && focusControl(*neighbour)) return;
    _focusDefaultControl();
}

void TvPlayerRemote::_focusDefaultControl() {
    if (focusControl(2)) return;
    for (int i = 0; i < 7; ++i) {
        if (focusControl(i)) return;
    }
}

bool TvPlayerRemote::_arrowNavigation(int key) {
    if (!isArrowKey(key)) return false;
    const TvControlAvailability av = available();
    const int a = _focusedControlIndex();
    if (fullscreen()) {
        if (a < 0) {
            _focusDefaultControl();
            return true;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            if (!_focusNearestControl(key, a)) {
                const auto other = key == Qt::Key_Left ? tvPreviousAvailableControl(a, av) : tvNextAvailableControl(a, av);
                if (other) focusControl(*other);
            }
        } else if (!_focusNearestControl(key, a) && !_controlRect(a)) {
            const auto other = key == Qt::Key_Down ? tvControlBelow(a, av) : tvControlAbove(a, state_->currentIndex());
            if (other) _focusControlOrNeighbour(*other);
        }
        return true;
    }
    if (searchHasFocus()) {
        if (key == Qt::Key_Down) {
            _focusEpisode(state_->searchResultIndex().value_or(state_->focusedIndex()));
        } else if (key == Qt::Key_Left || key == Qt::Key_Up) {
            _focusBackButton();
        }
        return true;
    }
    if (const std::optional<int> card = _focusedEpisodeIndex()) {
        state_->setFocusedIndex(*card);
        if (key == Qt::Key_Left) {
            _focusControlOrNeighbour(6);
            return true;
        }
        if (key == Qt::Key_Up && *card == 0) {
            _focusSearchField();
            return true;
        }
        // Between the cards the default traversal moves.
        return false;
    }
    if (a >= 0) {
        if (_focusNearestControl(key, a)) return true;
        const bool laidOut = _controlRect(a).has_value();
        switch (key) {
        case Qt::Key_Left:
            if (const auto p = tvPreviousAvailableControl(a, av)) focusControl(*p); else _focusBackButton();
            break;
        case Qt::Key_Right:
            if (const auto n = tvNextAvailableControl(a, av)) focusControl(*n); else _focusEpisode();
            break;
        case Qt::Key_Up:
            if (laidOut) {
                _focusBackButton();
            } else if (const auto up = tvControlAbove(a, state_->currentIndex())) {
                _focusControlOrNeighbour(*up);
            } else {
                _focusBackButton();
            }
            break;
        default:
            if (laidOut) {
                _focusEpisode();
            } else if (const auto down = tvControlBelow(a, av)) {
                _focusControlOrNeighbour(*down);
            } else {
                _focusEpisode();
            }
            break;
        }
        return true;
    }
    if (backHasFocus()) {
        if (key == Qt::Key_Down) {
            _focusDefaultControl();
            return true;
        }
        if (key == Qt::Key_Right) {
            _focusSearchField();
            return true;
        }
        return false;
    }
    _focusDefaultControl();
    return true;
}

void TvPlayerRemote::_scrollRailTo(int index, int attempt) {
    if (!state_) return;
    QPointer<TvPlayerRemote> self(this);
    state_->runAfterNextFrame([self, index, attempt] {
        if (!self || !self->state_ || !self->state_->isMounted() || !self->rail_) return;
        const auto it = self->episodeCards_.find(index);
        if (it != self->episodeCards_.end() && it->second) {
            QMetaObject::invokeMethod(self->rail_, "revealIndex", Q_ARG(QVariant, index));
        } else if (attempt < 3) {
            const double offset = index * self->_measuredRailItemExtent();
            QMetaObject::invokeMethod(self->rail_, "jumpToOffset", Q_ARG(QVariant, offset));
            self->_scrollRailTo(index, attempt + 1);
        }
    });
}

double TvPlayerRemote::_measuredRailItemExtent() const {
    const double gap = rail_ ? rail_->property("spacing").toDouble() : 0;
    for (const auto& [index, card] : episodeCards_) {
        if (card) return card->height() + gap;
    }
    return rail_ ? rail_->property("itemExtent").toDouble() : 0;
}

void TvPlayerRemote::_focusEpisode(int index, int attempt) {
    if (!state_ || state_->episodeCount() == 0) return;
    const int i = std::clamp(index >= 0 ? index : state_->focusedIndex(), 0, state_->episodeCount() - 1);
    state_->setFocusedIndex(i);
    if (attempt == 0) _scrollRailTo(i);
    const auto it = episodeCards_.find(i);
    if (it != episodeCards_.end() && give(it->second)) return;
    if (attempt >= 6) return;
    // The card may not be laid out yet: try again shortly.
    clock::singleShot(120ms + 45ms * attempt, this, [this, i, attempt] {
        if (state_ && state_->isMounted()) _focusEpisode(i, attempt + 1);
    });
}

void TvPlayerRemote::_onSearchFocusChanged(bool focused) {
    if (!state_) return;
    if (focused) {
        state_->_showControls();
    } else {
        hideSoftKeyboard();
    }
}

void TvPlayerRemote::_closeSearch(bool refocus) {
    if (searchField_) searchField_->setFocus(false);
    hideSoftKeyboard();
    if (!refocus || !state_) return;
    QPointer<TvPlayerRemote> self(this);
    state_->runAfterNextFrame([self] {
        if (!self || !self->state_ || !self->state_->isMounted() || self->state_->fullscreen()) return;
        if (self->state_->episodeCount() > 0) {
            self->_focusEpisode(self->state_->searchResultIndex().value_or(self->state_->focusedIndex()));
        } else {
            self->_focusBackButton();
        }
    });
}

void TvPlayerRemote::_submitSearch() {
    if (!state_) return;
    const std::optional<int> found = state_->searchResultIndex();
    if (found) {
        _scrollRailTo(*found);
        _closeSearch(false);
        _focusEpisode(*found);
    }
    state_->submitSearchResult();
}

void TvPlayerRemote::_toggleFullscreen() {
    if (!state_ || !state_->isMounted()) return;
    const bool entered = state_->_toggleFullscreen();
    QPointer<TvPlayerRemote> self(this);
    state_->runAfterNextFrame([self, entered] {
        if (!self || !self->state_ || !self->state_->isMounted()) return;
        if (entered) {
            self->_focusDefaultControl();
        } else if (self->_focusedControlIndex() < 0 && !self->backHasFocus()) {
            self->_focusEpisode(self->state_->focusedIndex());
        }
    });
}

}  // namespace quorvinel::tv

#include "moc_tv_player_remote.cpp"
