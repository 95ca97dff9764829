#pragma once

// The TV player's remote: the key handler of the whole screen and the focus
// moves between the back card, the episode-number field, the control bar's
// seven controls and the episode cards. The views register their items;
// the state does the work the keys ask for.

#include "core/ui/remote_keys.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqml.h>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace quorvinel::tv {

class TvBuiltInPlayerScreenState;

// The digit of a main-row or keypad digit key ("0".."9"), or none.
std::optional<QChar> remoteDigitOfKey(int key);

// Controls: 0 previous, 1 back 10 s, 2 play/pause, 3 forward 10 s, 4 next,
// 5 quality, 6 full screen.
using TvControlAvailability = std::array<bool, 7>;
TvControlAvailability tvControlAvailability(int currentIndex, int episodeCount, int qualityCount);
// The fixed pairs used when a control has no laid-out rectangle.
std::optional<int> tvControlAbove(int a, int currentIndex);
std::optional<int> tvControlBelow(int a, const TvControlAvailability& available);
std::optional<int> tvNextAvailableControl(int a, const TvControlAvailability& available);
std::optional<int> tvPreviousAvailableControl(int a, const TvControlAvailability& available);
// The available control nearest in the key's direction from a's centre:
// primary distance × 1000 + cross offset, the lower index on a tie.
std::optional<int> tvNearestControl(int key, int a, const std::array<std::optional<QRectF>, 7>& rects,
                                    const TvControlAvailability& available);

class TvPlayerRemote : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("tv/player/tv_built_in_player_screen_state.h")
    QML_ELEMENT
    Q_PROPERTY(quorvinel::tv::TvBuiltInPlayerScreenState* state READ state WRITE setState NOTIFY changed)
    Q_PROPERTY(QQuickItem* backCard READ backCard WRITE setBackCard NOTIFY changed)
    Q_PROPERTY(QQuickItem* searchField READ searchField WRITE setSearchField NOTIFY changed)
    Q_PROPERTY(QQuickItem* rail READ rail WRITE setRail NOTIFY changed)

public:
    explicit TvPlayerRemote(QObject* parent = nullptr);

    TvBuiltInPlayerScreenState* state() const { return state_; }
    void setState(TvBuiltInPlayerScreenState* state);
    QQuickItem* backCard() const { return backCard_; }
    void setBackCard(QQuickItem* item) { backCard_ = item; emit changed(); }
    QQuickItem* searchField() const { return searchField_; }
    void setSearchField(QQuickItem* item) { searchField_ = item; emit changed(); }
    QQuickItem* rail() const { return rail_; }
    void setRail(QQuickItem* item) { rail_ = item; emit changed(); }

    Q_INVOKABLE void setControl(int index, QQuickItem* item);
    Q_INVOKABLE void setEpisodeCard(int index, QQuickItem* item);
    Q_INVOKABLE void dropEpisodeCard(int index, QQuickItem* item);

    // _onKeyEvent for a key press that reached the screen: true when handled.
    Q_INVOKABLE bool handleKey(int key, bool autoRepeat);

    Q_INVOKABLE void _focusDefaultControl();
    Q_INVOKABLE void _focusEpisode(int index = -1, int attempt = 0);
    Q_INVOKABLE void _scrollRailTo(int index, int attempt = 0);
    // The first laid-out card's height with the gap, else the rail's fixed extent.
    double _measuredRailItemExtent() const;
    Q_INVOKABLE void _focusSearchField();
    Q_INVOKABLE void _focusBackButton();
    Q_INVOKABLE void _closeSearch(bool refocus = true);
    // The number field took the focus (the controls show) or lost it (the
    // on-screen keyboard goes).
    Q_INVOKABLE void _onSearchFocusChanged(bool focused);
    Q_INVOKABLE void _submitSearch();
    Q_INVOKABLE void _toggleFullscreen();

    int _focusedControlIndex() const;
    // The hidden bar's focused control gives focus back to the screen.
    Q_INVOKABLE void releaseControlFocus();
    std::optional<int> _focusedEpisodeIndex() const;
    bool searchHasFocus() const;
    bool backHasFocus() const;

signals:
    void changed();
    // The back card or key asks to leave the screen.
    void leaveRequested();

private:
    bool _onKeyEvent(int key, bool autoRepeat);
    bool _defaultTraversal(int key);
    bool _handleDigitKey(int key);
    void _typeEpisodeDigit(QChar digit);
    void _activateFocused();
    void _onBackKey();
    bool _arrowNavigation(int key);
    bool _focusNearestControl(int key, int a);
    void _focusControlOrNeighbour(int i);
    bool focusControl(int i);
    TvControlAvailability available() const;
    std::optional<QRectF> _controlRect(int i) const;
    static bool canTakeFocus(QQuickItem* item);
    static bool holdsFocus(QQuickItem* item);
    static bool give(QQuickItem* item);
    bool fullscreen() const;

    QPointer<TvBuiltInPlayerScreenState> state_;
    QPointer<QQuickItem> backCard_;
    QPointer<QQuickItem> searchField_;
    QPointer<QQuickItem> rail_;
    std::array<QPointer<QQuickItem>, 7> controls_;
    std::map<int, QPointer<QQuickItem>> episodeCards_;
};

}  // namespace quorvinel::tv
