#include "rooms/screen/watch_room_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvinel {
namespace {

double boundedSide(double constraint, double screen, double display) {
    double side = std::isfinite(constraint) ? constraint : screen;
    if (!std::isfinite(side)) side = display;
    if (std::isfinite(display) && display >= 1) side = std::min(side, display);
    return std::isfinite(side) ? std::max(side, 1.0) : 1.0;
}

}  // namespace

double watchRoomSidePanelWidth(double width) {
    if (!std::isfinite(width)) return 260;
    const double share = std::clamp(0.28 * width, 320.0, 430.0);
    const double besidePlayer = std::max(width - std::min(0.58 * width, 560.0), 260.0);
    return std::max(std::min(share, besidePlayer), 260.0);
}

WatchRoomLayout watchRoomLayout(double width, double height, QSizeF screen, QSizeF display, bool chatVisible,
                                bool keyboardOpen) {
    const double w = boundedSide(width, screen.width(), display.width());
    const double h = boundedSide(height, screen.height(), display.height());
    WatchRoomLayout layout;
    layout.size = QSizeF(w, h);
    layout.wide = w >= 1.08 * h;
    if (layout.wide) {
        const double panel = chatVisible ? std::min(watchRoomSidePanelWidth(w), w) : 0;
        layout.player = QRectF(0, 0, w - panel, h);
        if (chatVisible) layout.chat = QRectF(w - panel, 0, panel, h);
        return layout;
    }
    if (!chatVisible) {
        layout.player = QRectF(0, 0, w, h);
        return layout;
    }
    const double playerHeight =
        std::min(keyboardOpen ? std::clamp(h * 0.26, 150.0, 210.0) : std::max(h * 0.48, 260.0), h);
    layout.player = QRectF(0, 0, w, playerHeight);
    layout.chat = QRectF(0, playerHeight, w, h - playerHeight);
    return layout;
}

}  // namespace quorvinel
