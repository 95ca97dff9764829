import QtQuick
import QtQuick.Controls
import Quorvinel.Rooms

// A menu of the room in its own dark look, whatever the app theme is.
Menu {
    id: menu
    topPadding: 6
    bottomPadding: 6
    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 40
        color: WatchRoomDarkTheme.panel
        radius: 12
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
}
