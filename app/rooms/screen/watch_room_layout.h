#pragma once

// Where the room screen puts its player and its chat for a given size.

#include <QRectF>
#include <QSizeF>

namespace quorvinel {

struct WatchRoomLayout {
    bool wide = false;
    QSizeF size;       // the whole room, exactly this size
    QRectF player;
    QRectF chat;       // empty while the chat is hidden
};

// The chat panel's width beside the player in the wide layout.
double watchRoomSidePanelWidth(double width);

// `width` × `height` are the layout's constraints (non-finite: the screen's
// size), capped at `display` and at least 1. Wide from width ≥ 1.08 × height.
WatchRoomLayout watchRoomLayout(double width, double height, QSizeF screen, QSizeF display, bool chatVisible,
                                bool keyboardOpen);

}  // namespace quorvinel
