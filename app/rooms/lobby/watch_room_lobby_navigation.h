#pragma once

// Where the rooms lobby goes: the room screen pushed on the app's navigator
// (with the room as listed and, for the same title, the title record), and
// the creation sheet over the tab's window.

#include "core/async/task.h"
#include "core/titles/anime_details.h"
#include "rooms/lobby/watch_rooms_tab_state.h"
#include "rooms/watch_room_results.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvinel {

// Completes when the room's page has gone; at once without a navigator.
Task<void> pushWatchRoomScreen(WatchRoomOpening opening);
// The created room, or none when the sheet closed without one.
Task<std::optional<WatchRoomCreateResult>> showWatchRoomCreateSheet(QPointer<QQuickItem> view, AnimeDetails title,
                                                                    qint64 userId);

// Hands the opening's room and title to the room screen's state before it joins.
class WatchRoomLobbyHandoff : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE void apply(QObject* roomState, const QVariant& opening) const;
};

}  // namespace quorvinel

Q_DECLARE_METATYPE(quorvinel::WatchRoomOpening)
