#include "rooms/lobby/watch_room_lobby_navigation.h"

#include "core/ui/awaited_dialog.h"
#include "rooms/screen/watch_room_screen_state.h"
#include "shell/title/title_opener.h"

#include <QUrl>

namespace quorvinel {
namespace {

const QUrl kRoomPage(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomLobbyRoomPage.qml"));
const QUrl kCreateSheet(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomCreateSheet.qml"));

}  // namespace

Task<void> pushWatchRoomScreen(WatchRoomOpening opening) {
    const QVariantMap properties{
        {QStringLiteral("roomId"), opening.roomId},
        {QStringLiteral("autoStart"), opening.justCreated},
        {QStringLiteral("opening"), QVariant::fromValue(opening)},
    };
    co_await pushPageUntilClosed(kRoomPage, properties);
}

Task<std::optional<WatchRoomCreateResult>> showWatchRoomCreateSheet(QPointer<QQuickItem> view, AnimeDetails title,
                                                                    qint64 userId) {
    const QVariantMap properties{{QStringLiteral("anime"), QVariant::fromValue(title)},
                                 {QStringLiteral("userId"), userId}};
    const QVariant answer = co_await runAwaitedDialog(view, kCreateSheet, properties);
    if (!answer.canConvert<WatchRoomCreateResult>()) co_return std::nullopt;
    co_return answer.value<WatchRoomCreateResult>();
}

void WatchRoomLobbyHandoff::apply(QObject* roomState, const QVariant& opening) const {
    auto* state = qobject_cast<WatchRoomScreenState*>(roomState);
    if (!state || !opening.canConvert<WatchRoomOpening>()) return;
    const auto handed = opening.value<WatchRoomOpening>();
    state->setInitialRoom(handed.room);
    if (handed.title && state->internalPlayer()) state->internalPlayer()->setTitleRecord(handed.title);
}

}  // namespace quorvinel

#include "moc_watch_room_lobby_navigation.cpp"
