import QtQuick
import QtQuick.Controls
import Quorvinel.Rooms
import Quorvinel.Rooms.Lobby

// The room screen as a page of the app's navigator, opened from the lobby
// with the room as listed (and the title for a room of the same title) or
// from an invitation with its id alone; the page goes when the room closes.
// Back leaves the room first.
Item {
    id: page
    objectName: "watch-room-lobby-page"
    property string roomId
    property bool autoStart: false
    property var opening: null

    function systemBack() { screen.roomState.goBack() }

    WatchRoomScreen {
        id: screen
        anchors.fill: parent
        roomId: page.roomId
        autoStart: page.autoStart
        joinOnStart: false
        onClosed: if (page.StackView.view) page.StackView.view.pop()
    }
    Component.onCompleted: {
        WatchRoomLobbyHandoff.apply(screen.roomState, page.opening)
        screen.roomState.start()
    }
}
