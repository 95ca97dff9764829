import QtQuick
import QtQuick.Controls
import Quorvinel.Core.Ui
import Quorvinel.Rooms

// A row of a room menu: white text on the dark panel, a tint on hover and
// keyboard highlight; an icon font glyph before the text when named.
MenuItem {
    id: entry
    property string iconName
    font.pixelSize: 14
    contentItem: Row {
        spacing: 10
        AppIcon {
            objectName: "watch-room-menu-item-icon"
            visible: entry.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            size: 18
            color: entry.enabled ? WatchRoomDarkTheme.text : WatchRoomDarkTheme.mutedText
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            font: entry.font
            color: entry.enabled ? WatchRoomDarkTheme.text : WatchRoomDarkTheme.mutedText
            verticalAlignment: Text.AlignVCenter
        }
    }
    background: Rectangle {
        implicitWidth: 160
        implicitHeight: 40
        x: 4
        width: entry.width - 8
        radius: 8
        color: entry.down ? Qt.rgba(1, 1, 1, 0.14)
             : entry.highlighted || entry.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
    }
    HoverHandler { cursorShape: entry.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor }
}
