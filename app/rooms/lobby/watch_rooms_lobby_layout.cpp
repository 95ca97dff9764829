#include "rooms/lobby/watch_rooms_lobby_layout.h"

#include "rooms/lobby/watch_rooms_lobby_rules.h"

#include <algorithm>

namespace quorvinel {

QVariantMap WatchRoomsLobbyLayout::tileMetrics(double width, double devicePixelRatio) const {
    return watchRoomTileMetricsMap(watchRoomTileMetrics(width, devicePixelRatio));
}

int WatchRoomsLobbyLayout::columnCount(double width) const { return watchRoomsColumnCount(width); }

double WatchRoomsLobbyLayout::sideMargin(bool tabletDesktopOrTv, bool phone, double width) const {
    return watchRoomsSideMargin(tabletDesktopOrTv, phone, width);
}

bool WatchRoomsLobbyLayout::cardCompact(double width) const { return watchTogetherCardCompact(width); }

bool WatchRoomsLobbyLayout::cardTiny(double width) const { return watchTogetherCardTiny(width); }

QString WatchRoomsLobbyLayout::scopeLabel(int scope) const {
    return watchRoomsScopeLabel(WatchRoomsScope(std::clamp(scope, 0, 2)));
}

}  // namespace quorvinel

#include "moc_watch_rooms_lobby_layout.cpp"
