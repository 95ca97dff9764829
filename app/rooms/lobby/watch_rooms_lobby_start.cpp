// The title page shows the rooms lobby in its "Комнаты" tab.

#include "core/startup/start_routines.h"
#include "shell/title/title_page_hooks.h"

#include <QUrl>

namespace quorvinel {
namespace {

const StartRoutineRegistration lobbyHooks{
    {QStringLiteral("WatchRoomsLobby.registerTitlePageHook"), StartPhase::BeforeFirstFrame, 0, [] {
         TitlePageHooks::instance().watchRoomsTabSource =
             QUrl(QStringLiteral("qrc:/Quorvinel/Rooms/Lobby/WatchRoomsTab.qml"));
         return Task<void>::ready();
     }}};

}  // namespace
}  // namespace quorvinel
